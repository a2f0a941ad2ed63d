// The camera: world-to-camera transform, perspective projection, camera moves
// and the marker squares around selected ships.
#pragma once

#include <array>
#include <cstdint>

#include "core/angles.h"
#include "core/game.h"

namespace vx {

struct ScreenPoint16 {
    int16_t x = 0, y = 0;
    bool operator==(const ScreenPoint16&) const = default;
};

Point16 cameraTransform(const Game& g, int16_t x, int16_t y, int16_t z);
// Projection with a 32-bit or a 16-bit result. Callers keep d away from 0; a d of 0
// is taken as 1 so that no division by zero can happen.
ScreenPos projectPoint32(int32_t vx, int32_t vy, int32_t d, int32_t scale);
ScreenPoint16 projectPoint16(int32_t vx, int32_t vy, int32_t d, int32_t scale);
void moveCamera(Game& g, int16_t d);
void turnCameraPitch(Game& g, int16_t a);
void turnCameraYaw(Game& g, int16_t a);
ScreenPoint16 drawMarkerSquare(Game& g, int16_t vx, int16_t vy, int16_t vz, int16_t r, int colour,
                               int16_t pa, int16_t pb);

// The four corners of a marker square of half side r turned by pa, pb: the same for
// every square drawn with those values, so a caller drawing many can turn them once.
struct MarkerCorners {
    std::array<Point16, 4> corner;
};
MarkerCorners markerCorners(const Game& g, int16_t r, int16_t pa, int16_t pb);
// drawMarkerSquare with the corners already turned.
ScreenPoint16 drawMarkerSquare(Game& g, int16_t vx, int16_t vy, int16_t vz, const MarkerCorners& corners,
                               int colour);

}  // namespace vx
