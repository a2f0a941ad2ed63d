// Steering and movement: turns towards the targets, routes and move orders, speed.
#pragma once

#include <cstdint>

#include "base/angles.h"

namespace vx {

struct Game;

void steerShips(Game& g);
void updateShips(Game& g);
int16_t turnDirection(int16_t current, int16_t target);
// Displacement of one frame; shotForm takes y from the second turn as well.
Point16 forwardStep(const Game& g, int16_t speed, int16_t pitch, int16_t heading, bool shotForm = false);

}  // namespace vx
