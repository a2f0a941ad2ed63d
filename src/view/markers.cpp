// The markers of selected ships: squares turned with the camera, around the
// ship and where the move box would send it, and the lines between them.
#include "view/markers.h"

#include <array>
#include <cstddef>

#include "base/numbers.h"
#include "core/fixed_extents.h"
#include "core/game.h"
#include "platform/raster.h"
#include "view/projection.h"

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

// The centre and the four corners of up to three squares, five points a square,
// projected (16-bit results) before any of their lines is drawn: projecting
// changes nothing, and the fifteen go through the division a few at a time.
struct SquarePoints {
    static constexpr std::size_t kPoints = 16;  // 15 and one of padding
    std::array<int16_t, kPoints> x{}, y{};
};

// projectPoint16 of each square's centre v and of v plus each corner. Depths are
// used as they are, negative ones included (the square is drawn where the formula
// puts it). A depth of exactly 0 is clamped to 1, for the centre and for each
// corner alone; the square is still drawn.
template <std::size_t N>
void projectSquares(const Game& g, const std::array<Point16, N>& centres, const MarkerCorners& corners,
                    SquarePoints& out) {
    static_assert((5 * N + 1) / 2 * 2 <= SquarePoints::kPoints);
    // Whole pairs of points, for divisions two at a time; the padding is (0, 0, 1).
    constexpr std::size_t kLanes = (5 * N + 1) / 2 * 2;
    std::array<int32_t, kLanes> px{}, py{}, pd{};
    pd.fill(1);
    for (std::size_t s = 0; s < N; ++s) {
        const Point16& v = centres[s];
        px[5 * s] = v.x, py[5 * s] = v.y, pd[5 * s] = v.z;
        for (int i = 0; i < 4; ++i) {
            const Point16& c = corners.corner[i];
            px[5 * s + 1 + i] = add16(v.x, c.x);
            py[5 * s + 1 + i] = add16(v.y, c.y);
            pd[5 * s + 1 + i] = add16(v.z, c.z);
        }
    }
    // projectPoint16, a few divisions at a time.
    for (std::size_t i = 0; i < kLanes; ++i) {
        const int32_t d = pd[i] + (pd[i] == 0 ? 1 : 0);
        out.x[i] = wrap16(projectCoordinate(px[i], g.viewScale, d, kCentreX));
        out.y[i] = wrap16(projectCoordinate(py[i], g.viewScale, d, kCentreY));
    }
}

// The four sides of square s, corner 1 to 2, 2 to 3, 3 to 4, 4 to 1.
void drawSquare(Layer& layer, const SquarePoints& p, int s, int colour) {
    for (int i = 0; i < 4; ++i) {
        const int a = 5 * s + 1 + i, b = 5 * s + 1 + (i + 1) % 4;
        drawLineUnlessOutside(layer, {p.x[a], p.y[a]}, {p.x[b], p.y[b]}, colour);
    }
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
    SquarePoints p;
    projectSquares(g, std::array<Point16, 1>{Point16{vx, vy, vz}}, corners, p);
    drawSquare(g.screen.back, p, 0, colour);
    return {p.x[0], p.y[0]};
}

ScreenPoint16 drawMarkerSquare(Game& g, int16_t vx, int16_t vy, int16_t vz, int16_t r, int colour,
                               int16_t pa, int16_t pb) {
    return drawMarkerSquare(g, vx, vy, vz, markerCorners(g, r, pa, pb), colour);
}

// Three squares and two lines showing where the move box would send the ship:
// around the ship, around the move-box point, and around the point below or
// above it at the ship's height.
void drawMoveMarker(Game& g, const Ship& ship, Point16 v, const Rotation& view, const MarkerCorners& corners) {
    resetFixedExtents(g);

    const int16_t bx = add16(ship.posX, g.moveBoxX);
    const int16_t bz = add16(ship.posZ, g.moveBoxZ);
    const Point16 t = cameraTransform(g, view, bx, add16(ship.posY, g.moveBoxY), bz);
    const Point16 h = cameraTransform(g, view, bx, ship.posY, bz);

    // Around the ship in colour 15, the move-box point in 14, the point at the
    // ship's height in 4; then the lines from the ship's square to the third and
    // on to the second.
    SquarePoints p;
    projectSquares(g, std::array<Point16, 3>{v, t, h}, corners, p);
    Layer& back = g.screen.back;
    drawSquare(back, p, 0, 15);
    drawSquare(back, p, 1, 14);
    drawSquare(back, p, 2, 4);
    const ScreenPoint16 c1{p.x[0], p.y[0]}, c2{p.x[5], p.y[5]}, c3{p.x[10], p.y[10]};
    drawLineUnlessOutside(back, c1, c3, 2);
    drawLineUnlessOutside(back, c3, c2, 2);
}

}  // namespace vx
