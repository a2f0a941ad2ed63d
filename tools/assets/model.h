// Ship models: read from the readable model text files, written as the game's
// geometry files, and drawn for icons and the title picture.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/raster.h"

namespace vx {
struct Game;
}

namespace vxa {

struct Vec3 {
    int x = 0, y = 0, z = 0;
};

struct Face {
    std::array<Vec3, 3> v;
    std::array<int, 3> u{}, t{};  // texture column and row of each vertex
    int texture = 0;
};

struct Model {
    std::string name;
    std::vector<Face> faces;
};

// Reads a model text file; throws std::runtime_error naming the file and line on a fault.
Model readModel(const std::string& path);
// The geometry file: the face count, then one line of 17 items per face.
std::string geometryText(const Model& m);

// How a model is seen: turned by heading (about y), then pitch (about x) with
// the game's rotation, at `distance` in front of the eye, projected with
// `scale` around the screen point (cx, cy).
struct View {
    int heading = 0, pitch = 0;
    int distance = 400;
    int scale = 400;
    int cx = 160, cy = 100;
};

// Draws the model onto the layer farthest face first, as the game does.
void drawModel(const vx::Game& g, vx::Layer& layer, const Model& m, const std::vector<vx::Sprite>& textures,
               const View& view);

}  // namespace vxa
