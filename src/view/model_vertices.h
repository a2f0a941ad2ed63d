// The ship geometry ahead of the fill: each model's distinct vertices, found once
// per drawShips call, then turned into camera axes and projected a ship at a time,
// many vertices per loop step.
#pragma once

#include <array>
#include <cstdint>

#include "base/angles.h"
#include "core/game.h"

namespace vx {

// Reads the model's faces 1..faceCount in order, stopping with "Subscript out of
// range" exactly where reading them one by one does (a face the table does not
// hold, or a face number past kMaxFaces).
void buildModelVertices(const Game& g, int16_t model, int faceCount, ModelVertices& out);

// One ship's vertices: offsets from the ship centre in camera axes, and the
// projected screen points with the centre added.
struct ShipVertices {
    VertexColumn wx, wy, wz;
    // Low 16 bits of the projected coordinates, as the triangles take them.
    VertexColumn sx, sy;
    // Reasons to leave a face out, one bit each; a face goes when all three of its
    // vertices share one: nearer than the near depth, left, right, above, below.
    std::array<uint8_t, kVertexCapacity> outside;
};
constexpr uint8_t kNearerThanNear = 1, kLeftOfScreen = 2, kRightOfScreen = 4, kAboveScreen = 8,
                  kBelowScreen = 16;

// Turns every vertex of m by pitch, then heading, then camera (rotatePoint each,
// each step truncating) into out's wx, wy, wz.
void turnVertices(const ModelVertices& m, const Rotation& byPitch, const Rotation& byHeading,
                  const Rotation& byCamera, ShipVertices& out);
// A bound on every coordinate turnVertices can give m's vertices for these turns,
// when no step of the turns can wrap; -1 otherwise.
int32_t turnedReach(const ModelVertices& m, const Rotation& byPitch, const Rotation& byHeading,
                    const Rotation& byCamera);
// Whether every vertex within reach of the centre v on each axis (reach from
// turnedReach, 0 or more) is sure to share one reason to be left out once
// projected by projectVertices: then every face of the ship is left out.
bool wholeShipLeftOut(Point16 v, int32_t reach, int32_t scale, int16_t nearDepth);

// Projects vertices 0..count-1 of out as projectPoint32 does, at depth at least
// kMinProjectDepth, around the ship centre v, and marks where they lie.
void projectVertices(int count, Point16 v, int32_t scale, int16_t nearDepth, ShipVertices& out);

}  // namespace vx
