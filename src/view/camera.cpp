// The camera: world-to-camera transform, perspective projection, camera moves
// and the marker squares drawn around selected ships.
#include "view/camera.h"

#include <array>

#include "core/numbers.h"
#include "platform/host.h"
#include "platform/raster.h"

namespace vx {

namespace {

// Screen centre, added as reals before rounding.
constexpr double kCentreX = 160.0;
constexpr double kCentreY = 100.0;

// The projection in double precision: the product vx * scale is a 32-bit product
// (it wraps like one), the division and the centre offset are done as reals.
// A depth of 0 is projected as depth 1 so that no division by zero can happen;
// every game caller keeps away from 0 itself (see drawMarkerSquare).
inline void projectReal(int32_t vx, int32_t vy, int32_t d, int32_t scale, double& sx, double& sy) {
    double depth = d == 0 ? 1.0 : static_cast<double>(d);
    sx = static_cast<double>(mul32(vx, scale)) / depth + kCentreX;
    sy = static_cast<double>(mul32(vy, scale)) / depth + kCentreY;
}

}  // namespace

Point16 cameraTransform(const Game& g, int16_t x, int16_t y, int16_t z) {
    // Offsets are 32-bit; the sums keep their low 16 bits, so far-off points wrap.
    int16_t tx = wrap16(int64_t{x} + g.viewOffsetX);
    int16_t ty = wrap16(int64_t{y} + g.viewOffsetY);
    int16_t tz = wrap16(int64_t{z} + g.viewOffsetZ);
    return rotatePoint(g, tx, ty, tz, g.cameraPitch, g.cameraYaw, 0);
}

ScreenPos projectPoint32(int32_t vx, int32_t vy, int32_t d, int32_t scale) {
    double sx, sy;
    projectReal(vx, vy, d, scale, sx, sy);
    return {round32(sx), round32(sy)};
}

ScreenPoint16 projectPoint16(int32_t vx, int32_t vy, int32_t d, int32_t scale) {
    double sx, sy;
    projectReal(vx, vy, d, scale, sx, sy);
    return {round16(sx), round16(sy)};
}

void moveCamera(Game& g, int16_t d) {
    Point16 r = rotatePoint(g, 0, 0, d, g.cameraPitch, 0, 0);
    Point16 s = rotatePoint(g, r, 0, g.cameraYaw, 0);
    g.viewOffsetX = add32(g.viewOffsetX, s.x);
    g.viewOffsetY = add32(g.viewOffsetY, s.y);
    // The offset is the negative of the camera position: forward lowers z.
    g.viewOffsetZ = sub32(g.viewOffsetZ, s.z);
}

void turnCameraPitch(Game& g, int16_t a) {
    g.cameraPitch = normalizeAngle(int32_t{g.cameraPitch} + a);
}

void turnCameraYaw(Game& g, int16_t a) {
    // Remainder only: a negative yaw stays negative until the frame start lifts it.
    g.cameraYaw = wrap16(truncRem(int32_t{g.cameraYaw} + a, 360));
}

MarkerCorners markerCorners(const Game& g, int16_t r, int16_t pa, int16_t pb) {
    // In this order: (-r, 0, r), (r, 0, r), (r, 0, -r), (-r, 0, -r).
    const std::array<Point16, 4> square{{{neg16(r), 0, r}, {r, 0, r}, {r, 0, neg16(r)}, {neg16(r), 0, neg16(r)}}};
    MarkerCorners m;
    for (int i = 0; i < 4; ++i) m.corner[i] = rotatePoint(g, square[i], pa, pb, 0);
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
        const ScreenPoint16& a = p[i];
        const ScreenPoint16& b = p[(i + 1) % 4];
        drawLine(layer, a.x, a.y, b.x, b.y, colour);
    }
    return centre;
}

ScreenPoint16 drawMarkerSquare(Game& g, int16_t vx, int16_t vy, int16_t vz, int16_t r, int colour,
                               int16_t pa, int16_t pb) {
    return drawMarkerSquare(g, vx, vy, vz, markerCorners(g, r, pa, pb), colour);
}

}  // namespace vx
