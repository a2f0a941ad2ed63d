// Placeholders for view operations not written yet; each is replaced by its real file.
#include "view/camera.h"
#include "view/renderer.h"

namespace vx {

Point16 cameraTransform(const Game&, int16_t x, int16_t y, int16_t z) { return {x, y, z}; }
ScreenPos projectPoint32(int32_t, int32_t, int32_t, int32_t) { return {}; }
ScreenPoint16 projectPoint16(int32_t, int32_t, int32_t, int32_t) { return {}; }
void moveCamera(Game&, int16_t) {}
void turnCameraPitch(Game&, int16_t) {}
void turnCameraYaw(Game&, int16_t) {}
ScreenPoint16 drawMarkerSquare(Game&, int16_t, int16_t, int16_t, int16_t, int, int16_t, int16_t) {
    return {};
}
void drawStars(Game&) {}
void drawShips(Game&) {}

}  // namespace vx
