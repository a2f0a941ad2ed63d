// The attack manoeuvres: ten routes of five steps.
#pragma once

namespace vx {

struct Game;

void loadTactics(Game& g);

}  // namespace vx
