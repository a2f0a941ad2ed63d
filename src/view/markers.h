// The markers of selected ships: squares turned with the camera, around the
// ship and where the move box would send it.
#pragma once

#include <array>
#include <cstdint>

#include "base/angles.h"
#include "view/camera.h"

namespace vx {

struct Game;
struct Ship;

// A square of half side r turned by pa, pb around camera-space (vx, vy, vz), in
// colour on the back layer; returns the projected centre.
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

// Three squares and two lines for a selected ship whose centre is v in camera
// space; view is the camera's turn, cameraRotation(g).
void drawMoveMarker(Game& g, const Ship& ship, Point16 v, const Rotation& view, const MarkerCorners& corners);

}  // namespace vx
