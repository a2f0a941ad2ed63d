// A game played with the battle's sounds: they only read the game after each
// frame, and play on its host.
#pragma once

namespace vx {

struct Game;

// Runs the game's program (as runProgram) with the battle's sounds watching it.
int playWithBattleSounds(Game& g);

}  // namespace vx
