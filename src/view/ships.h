// The ships: textured on the back layer, their numbers on the pick layer, the
// explosions and the markers of selected ships.
#pragma once

namespace vx {

struct Game;

void drawShips(Game& g);

}  // namespace vx
