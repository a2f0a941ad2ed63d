// A small scene for the ship renderer: solid-colour textures, one-face and
// two-face models, ships placed in front of a camera at rest.
#pragma once

#include <initializer_list>

#include "base/angles.h"
#include "support/game_fixture.h"

namespace vx::test {

// Texture t (1..13) is a 64x64 sprite filled with colour textureColour(t).
constexpr int textureColour(int t) { return 100 + t; }

struct FaceSpec {
    Point16 a, b, c;
    int16_t texture = 1;
};

struct ViewScene : TestGame {
    // Tables sized for four classes, thirteen textures loaded, camera angles and
    // offsets 0, viewScale 800, nearDepth 80, no ships.
    ViewScene();
    // Replaces model m's faces.
    void setModel(int m, std::initializer_list<FaceSpec> faces);
    // A square of half side h facing the camera at depth offset z, as two faces.
    void setSquareModel(int m, int16_t h, int16_t texture, int16_t z = 0);
    // Appends a live ship of class m at the given position; returns its number.
    int addShip(int m, int16_t x, int16_t y, int16_t z);
    // Counts pixels of the given colour on a layer (any non-zero colour for -1).
    int count(int layer, int colour = -1) const;
    int pixel(int layer, int x, int y) const;
    void clearLayers();
};

}  // namespace vx::test
