// The whole game state as JSON: what vantorix-replay --state and
// vantorix --state write, and what tests outside the project read.
#pragma once

#include <nlohmann/json.hpp>

namespace vx {

struct Game;

// Every global under its own name, the ships, selection, screen positions,
// loaded files, the class tables, tactics, stars and the active shots.
nlohmann::json stateJson(const Game& g);

}  // namespace vx
