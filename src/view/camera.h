// The camera: world-to-camera transform, perspective projection, camera moves.
#pragma once

#include <cstdint>

#include "base/angles.h"
#include "core/game.h"

namespace vx {

struct ScreenPoint16 {
    int16_t x = 0, y = 0;
    bool operator==(const ScreenPoint16&) const = default;
};

Point16 cameraTransform(const Game& g, int16_t x, int16_t y, int16_t z);
// The camera's turn (pitch, yaw), read once for many points of one frame.
Rotation cameraRotation(const Game& g);
// cameraTransform with the camera's turn read already: view = cameraRotation(g).
Point16 cameraTransform(const Game& g, const Rotation& view, int16_t x, int16_t y, int16_t z);
// Projection with a 32-bit or a 16-bit result. Callers keep d away from 0; a d of 0
// is taken as 1 so that no division by zero can happen.
ScreenPos projectPoint32(int32_t vx, int32_t vy, int32_t d, int32_t scale);
ScreenPoint16 projectPoint16(int32_t vx, int32_t vy, int32_t d, int32_t scale);
void moveCamera(Game& g, int16_t d);
void turnCameraPitch(Game& g, int16_t a);
void turnCameraYaw(Game& g, int16_t a);

}  // namespace vx
