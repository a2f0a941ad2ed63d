// The star field: random stars drawn from the game's random source.
#pragma once

namespace vx {

struct Game;

void generateStars(Game& g);

}  // namespace vx
