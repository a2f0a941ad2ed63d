// The scenario file: the ships that start the game.
#pragma once

namespace vx {

struct Game;

void loadScenario(Game& g);

}  // namespace vx
