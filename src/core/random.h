// The game's single random source: a 24-bit linear congruential generator that
// starts at 327680 and is never reseeded.
#pragma once

namespace vx {

struct Game;

// Advances the state and returns state / 16777216, a value in [0, 1).
double nextRandom(Game& g);

}  // namespace vx
