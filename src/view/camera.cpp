// The camera: world-to-camera transform, perspective projection, camera moves.
#include "view/camera.h"

#include "base/numbers.h"
#include "view/projection.h"

namespace vx {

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
    // A depth of 0 is projected as depth 1 so that no division by zero can
    // happen; every game caller keeps away from 0 itself.
    const int32_t depth = d == 0 ? 1 : d;
    return {projectCoordinate(vx, scale, depth, kCentreX), projectCoordinate(vy, scale, depth, kCentreY)};
}

ScreenPoint16 projectPoint16(int32_t vx, int32_t vy, int32_t d, int32_t scale) {
    const ScreenPos p = projectPoint32(vx, vy, d, scale);
    return {wrap16(p.x), wrap16(p.y)};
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
