// The markers of selected ships: squares turned with the camera, around the
// ship and where the move box would send it, and the lines between them.
#include "view/markers.h"

#include <array>

#include "base/numbers.h"
#include "core/fixed_extents.h"
#include "core/game.h"
#include "platform/raster.h"

namespace vx {

namespace {

// A line between a and b, left undrawn when both ends lie beyond the same edge
// of the layer: drawLine plots only points inside the box of its two ends, so
// such a line has no pixel on the layer (but would still be walked).
void drawLineUnlessOutside(Layer& layer, ScreenPoint16 a, ScreenPoint16 b, int colour) {
    if ((a.x < 0 && b.x < 0) || (a.x > kScreenRight && b.x > kScreenRight) || (a.y < 0 && b.y < 0) ||
        (a.y > kScreenBottom && b.y > kScreenBottom))
        return;
    drawLine(layer, a.x, a.y, b.x, b.y, colour);
}

}  // namespace

MarkerCorners markerCorners(const Game& g, int16_t r, int16_t pa, int16_t pb) {
    // In this order: (-r, 0, r), (r, 0, r), (r, 0, -r), (-r, 0, -r).
    const std::array<Point16, 4> square{{{neg16(r), 0, r}, {r, 0, r}, {r, 0, neg16(r)}, {neg16(r), 0, neg16(r)}}};
    MarkerCorners m;
    for (int i = 0; i < 4; ++i) m.corner[i] = rotatePoint(g.cosTable, square[i], pa, pb, 0);
    return m;
}

ScreenPoint16 drawMarkerSquare(Game& g, int16_t vx, int16_t vy, int16_t vz, const MarkerCorners& corners,
                               int colour) {
    // Depths are used as they are, negative ones included (the square is drawn
    // where the formula puts it). A depth of exactly 0 is clamped to 1, for the
    // centre and for each corner alone; the square is still drawn.
    auto clampZero = [](int16_t d) -> int32_t { return d == 0 ? 1 : d; };

    ScreenPoint16 centre = projectPoint16(vx, vy, clampZero(vz), g.viewScale);
    std::array<ScreenPoint16, 4> p;
    for (int i = 0; i < 4; ++i) {
        const Point16& c = corners.corner[i];
        p[i] = projectPoint16(add16(vx, c.x), add16(vy, c.y), clampZero(add16(vz, c.z)), g.viewScale);
    }
    Layer& layer = g.screen.back;
    for (int i = 0; i < 4; ++i) {
        drawLineUnlessOutside(layer, p[i], p[(i + 1) % 4], colour);
    }
    return centre;
}

ScreenPoint16 drawMarkerSquare(Game& g, int16_t vx, int16_t vy, int16_t vz, int16_t r, int colour,
                               int16_t pa, int16_t pb) {
    return drawMarkerSquare(g, vx, vy, vz, markerCorners(g, r, pa, pb), colour);
}

// Three squares and two lines showing where the move box would send the ship:
// around the ship, around the move-box point, and around the point below or
// above it at the ship's height.
void drawMoveMarker(Game& g, const Ship& ship, Point16 v, const MarkerCorners& corners) {
    resetFixedExtents(g);

    const int16_t bx = add16(ship.posX, g.moveBoxX);
    const int16_t bz = add16(ship.posZ, g.moveBoxZ);
    Point16 t = cameraTransform(g, bx, add16(ship.posY, g.moveBoxY), bz);
    Point16 h = cameraTransform(g, bx, ship.posY, bz);

    ScreenPoint16 c1 = drawMarkerSquare(g, v.x, v.y, v.z, corners, 15);
    ScreenPoint16 c2 = drawMarkerSquare(g, t.x, t.y, t.z, corners, 14);
    ScreenPoint16 c3 = drawMarkerSquare(g, h.x, h.y, h.z, corners, 4);
    Layer& back = g.screen.back;
    drawLineUnlessOutside(back, c1, c3, 2);
    drawLineUnlessOutside(back, c3, c2, 2);
}

}  // namespace vx
