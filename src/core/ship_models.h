// What drawing the ships reads of each model, in the form the renderer turns and
// projects: kept in the game's records so that drawing a frame allocates nothing.
#pragma once

#include <array>
#include <cstdint>

#include "platform/raster.h"

namespace vx {

constexpr int kMaxFaces = 30;

// Vertex columns are padded to a whole number of eight-lane steps, so the loops
// over them need no tail; the padding lanes are computed and never read.
constexpr int kVertexLanes = 8;
constexpr int kMaxModelVertices = 3 * kMaxFaces;
constexpr int kVertexCapacity = (kMaxModelVertices + kVertexLanes - 1) / kVertexLanes * kVertexLanes;

using VertexColumn = std::array<int16_t, kVertexCapacity>;

// The distinct vertices of a model's faces 1..faceCount and, per face, the
// numbers of its three vertices among them.
struct ModelVertices {
    int16_t model = 0;
    int faceCount = 0;
    int count = 0;  // distinct vertices; lanes count..kVertexCapacity-1 are zero
    VertexColumn x{}, y{}, z{};
    std::array<std::array<uint8_t, 3>, kMaxFaces + 1> vertexOf{};
    // The largest x^2 + y^2 + z^2 of the distinct vertices.
    int64_t normSquared = 0;
};

// What drawing a face reads beside its vertices: the image it is textured with
// (none when its number names no loaded image) and its three corners' texture
// coordinates (their x and y stay 0: each ship gives its own screen points).
struct FaceLook {
    const Sprite* image = nullptr;
    std::array<TexVertex, 3> corner{};
};

// A model's distinct vertices and the looks of its faces 1..faceCount.
struct ModelTable {
    ModelVertices vertices;
    std::array<FaceLook, kMaxFaces + 1> looks;
};

}  // namespace vx
