// Shots drawn: the triangles of the shots the frame's shot pass moved.
#pragma once

#include <array>

#include "core/game.h"

namespace vx {

// A shot is left out only when all three corners lie beyond one screen edge.
// Its bottom edge is one row lower than the ships' (row 200, not kScreenBottom):
// a shot with every corner on row 200 is drawn, and clipped away entirely.
constexpr int32_t kShotCullBottom = 200;
bool shotOffScreen(const std::array<ScreenPos, 3>& corners);

// Draws every entry of g.shotsToDraw into the back layer, in order, where the
// shot was before this frame's flight.
void drawShotsInFlight(Game& g);

}  // namespace vx
