// Small battlefields for the simulation tests: ships placed by hand and the
// simulation steps of one frame run in the frame loop's order.
#pragma once

#include <cstdint>

#include "core/game.h"

namespace vx::test {

// Appends a living ship (life 100, every other field cleared) and returns its index.
int addShip(Game& g, int side, int classIndex, int x, int y, int z);

// A class-1 shooter: four mounts of two barrels, mount 1 with damage 10 and
// speed 5, and the small fixed box (half sizes 80, 40, 120).
void armClassOne(Game& g);
// Puts an active, new shot of ship i, mount m, barrel 1 at (x, y, z), pitch and
// heading 0 (flying along +z), and returns it.
Shot& placeShot(Game& g, int i, int m, int x, int y, int z);

// The simulation part of one frame: steering, ship update with production,
// targeting, the shot loop, then ships with no life left marked destroyed.
void simFrame(Game& g);

// The generator state whose next draw is k / 16777216.
uint32_t stateBeforeDraw(uint32_t k);

}  // namespace vx::test
