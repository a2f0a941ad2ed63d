// The camera: world-to-camera transform, perspective projection, camera moves.
#include "view/camera.h"

#include "base/numbers.h"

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

Rotation cameraRotation(const Game& g) { return rotationOf(g.cosTable, g.cameraPitch, g.cameraYaw, 0); }

Point16 cameraTransform(const Game& g, const Rotation& view, int16_t x, int16_t y, int16_t z) {
    // Offsets are 32-bit; the sums keep their low 16 bits, so far-off points wrap.
    int16_t tx = wrap16(int64_t{x} + g.viewOffsetX);
    int16_t ty = wrap16(int64_t{y} + g.viewOffsetY);
    int16_t tz = wrap16(int64_t{z} + g.viewOffsetZ);
    return rotatePoint(view, {tx, ty, tz});
}

Point16 cameraTransform(const Game& g, int16_t x, int16_t y, int16_t z) {
    return cameraTransform(g, cameraRotation(g), x, y, z);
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
    Point16 r = rotatePoint(g.cosTable, 0, 0, d, g.cameraPitch, 0, 0);
    Point16 s = rotatePoint(g.cosTable, r, 0, g.cameraYaw, 0);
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

}  // namespace vx
