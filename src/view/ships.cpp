// The ships: farthest first, each model's farthest face first, textured on the
// back layer and painted in the ship's number on the pick layer. There is no
// depth buffer and no back-face test: drawing order alone decides what is seen.
#include "view/ships.h"

#include <array>
#include <utility>

#include "base/angles.h"
#include "base/numbers.h"
#include "base/stop.h"
#include "core/game.h"
#include "platform/raster.h"
#include "view/camera.h"
#include "view/explosion.h"
#include "view/markers.h"
#include "view/textures.h"

namespace vx {

namespace {

// Farthest (largest depth) first; equal depths keep their table order. That
// order is part of the picture and of the pick layer: it is the order of a
// bubble sort with every pass run, swapping only when a depth is smaller than
// the next one.
//
// The sort runs on keys (entries 1..count) that pack the depth above the
// complement of the entry's original position, so every key is distinct and
// larger keys are farther, or as far and earlier. The bubble sort's passes end
// in the one descending order of these keys; an insertion sort reaches the same
// table with far fewer compares.
inline uint32_t sortKey(int16_t depth, int position) {
    return (uint32_t{static_cast<uint16_t>(depth ^ 0x8000)} << 16) | (0xFFFFu - static_cast<uint32_t>(position));
}
inline int keyPosition(uint32_t key) { return static_cast<int>(0xFFFFu - (key & 0xFFFFu)); }

// s / 3 rounded to the nearest whole number, as the real quotient rounds: a
// third is never a half, so the remainder alone decides (2 of 3 rounds away).
inline int16_t nearestThird(int16_t s) {
    const int q = s / 3, r = s % 3;
    return static_cast<int16_t>(r == 2 ? q + 1 : r == -2 ? q - 1 : q);
}

template <std::size_t N>
void sortFarthestFirst(std::array<uint32_t, N>& keys, int count) {
    for (int i = 2; i <= count; ++i) {
        const uint32_t key = keys[i];
        int j = i - 1;
        while (j >= 1 && keys[j] < key) {
            keys[j + 1] = keys[j];
            --j;
        }
        keys[j + 1] = key;
    }
}

// Per-ship memo of the model vertices already turned into camera axes and
// projected. Faces share vertices, and for one ship the result depends on the
// vertex alone, so each distinct vertex is turned and projected once. A ship
// uses at most 90 vertices, well under the slot count, so a free slot is always
// found. Stamps mark the slots of the current ship; no clearing between ships.
class VertexMemo {
public:
    struct Slot {
        uint64_t key = 0;
        uint32_t stamp = 0;
        bool projected = false;
        Point16 w;     // offset from the ship centre in camera axes
        ScreenPos p;   // projected with the ship centre added
    };
    void nextShip() { ++stamp_; }
    // The slot of vertex (x, y, z), and whether it was already filled for this ship.
    Slot& find(int16_t x, int16_t y, int16_t z, bool& found) {
        const uint64_t key = (uint64_t{static_cast<uint16_t>(x)} << 32) |
                             (uint64_t{static_cast<uint16_t>(y)} << 16) | static_cast<uint16_t>(z);
        uint32_t h = static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 56);
        for (;; h = (h + 1) & (kSlots - 1)) {
            Slot& slot = slots_[h];
            if (slot.stamp != stamp_) {
                slot.key = key;
                slot.stamp = stamp_;
                slot.projected = false;
                found = false;
                return slot;
            }
            if (slot.key == key) {
                found = true;
                return slot;
            }
        }
    }

private:
    static constexpr uint32_t kSlots = 256;
    std::array<Slot, kSlots> slots_{};
    uint32_t stamp_ = 0;
};

// The ship's model, face by face; v is the ship centre in camera space.
void drawModel(Game& g, int s, const Ship& ship, Point16 v, VertexMemo& memo) {
    const int16_t model = ship.classIndex;
    // Orientation: the ship's pitch, then its heading with the camera yaw, then the
    // camera pitch. The yaw sum is formed as a real and rounded once.
    const int16_t ap = round16(ship.pitch);
    const int16_t ay = round16(static_cast<double>(g.cameraYaw) + ship.heading);
    const int faceCount = g.modelFaceCount(model);
    memo.nextShip();
    const Rotation byPitch = rotationOf(g.cosTable, ap, 0, 0);
    const Rotation byHeading = rotationOf(g.cosTable, 0, ay, 0);
    const Rotation byCamera = rotationOf(g.cosTable, g.cameraPitch, 0, 0);

    std::array<FaceListEntry, kMaxFaces + 1> faces;
    std::array<std::array<VertexMemo::Slot*, 3>, kMaxFaces + 1> slots;
    for (int f = 1; f <= faceCount; ++f) {
        const ModelFace& face = g.modelFaces(model, f);
        if (f > kMaxFaces) stopProgram(kSubscriptOutOfRange);
        std::array<Point16, 3> w;
        for (int k = 0; k < 3; ++k) {
            bool found;
            VertexMemo::Slot& slot = memo.find(face.vertexX[k + 1], face.vertexY[k + 1], face.vertexZ[k + 1], found);
            if (!found) {
                const Point16 p{face.vertexX[k + 1], face.vertexY[k + 1], face.vertexZ[k + 1]};
                slot.w = rotatePoint(byCamera, rotatePoint(byHeading, rotatePoint(byPitch, p)));
            }
            w[k] = slot.w;
            slots[f][k] = &slot;
        }
        FaceListEntry& e = faces[f];
        e.x1 = w[0].x, e.y1 = w[0].y, e.z1 = w[0].z;
        e.x2 = w[1].x, e.y2 = w[1].y, e.z2 = w[1].z;
        e.x3 = w[2].x, e.y3 = w[2].y, e.z3 = w[2].z;
        // The average offset only: the ship's own depth is the same for every face.
        e.depth = nearestThird(add16(add16(e.z1, e.z2), e.z3));
        e.faceNumber = static_cast<int16_t>(f);
    }
    std::array<uint32_t, kMaxFaces + 1> keys;
    for (int f = 1; f <= faceCount; ++f) keys[f] = sortKey(faces[f].depth, f);
    sortFarthestFirst(keys, faceCount);
    for (int i = 1; i <= faceCount; ++i) g.faceList(i) = faces[keyPosition(keys[i])];

    Layer& back = g.screen.back;
    Layer& pick = g.screen.pick;
    for (int i = 1; i <= faceCount; ++i) {
        const FaceListEntry& e = faces[keyPosition(keys[i])];
        const std::array<int16_t, 3> z{add16(v.z, e.z1), add16(v.z, e.z2), add16(v.z, e.z3)};
        if (z[0] < g.nearDepth && z[1] < g.nearDepth && z[2] < g.nearDepth) continue;

        std::array<ScreenPos, 3> p;
        for (int k = 0; k < 3; ++k) {
            VertexMemo::Slot& slot = *slots[e.faceNumber][k];
            if (!slot.projected) {
                slot.p = projectPoint32(add16(v.x, slot.w.x), add16(v.y, slot.w.y), atLeastMinDepth(z[k]),
                                        g.viewScale);
                slot.projected = true;
            }
            p[k] = slot.p;
        }
        // Off-screen only when all three vertices lie beyond the same edge.
        if ((p[0].x < 0 && p[1].x < 0 && p[2].x < 0) || (p[0].x > kScreenRight && p[1].x > kScreenRight && p[2].x > kScreenRight) ||
            (p[0].y < 0 && p[1].y < 0 && p[2].y < 0) || (p[0].y > kScreenBottom && p[1].y > kScreenBottom && p[2].y > kScreenBottom))
            continue;

        // The triangles take the low 16 bits of each coordinate.
        const std::array<int16_t, 3> sx{wrap16(p[0].x), wrap16(p[1].x), wrap16(p[2].x)};
        const std::array<int16_t, 3> sy{wrap16(p[0].y), wrap16(p[1].y), wrap16(p[2].y)};
        const ModelFace& face = g.modelFaces(model, e.faceNumber);
        // Texture 13 is drawn with texture 1. A number naming no loaded image draws
        // no picture, but the face still goes into the pick layer.
        const int16_t t = face.texture == 13 ? int16_t{1} : face.texture;
        if (const Sprite* image = loadedTexture(g, t))
            drawTexturedAndFlatTriangle(back, {sx[0], sy[0], face.texU[1], face.texV[1]},
                                        {sx[1], sy[1], face.texU[2], face.texV[2]},
                                        {sx[2], sy[2], face.texU[3], face.texV[3]}, *image, pick, s);
        else
            drawFlatTriangle(pick, sx[0], sy[0], sx[1], sy[1], sx[2], sy[2], s);
    }
}

}  // namespace

void drawShips(Game& g) {
    const int count = g.shipCount;
    const Rotation view = cameraRotation(g);
    std::array<uint32_t, kMaxShips + 1> order;
    for (int i = 1; i <= count; ++i) {
        const Ship& ship = g.ships(i);
        if (i > kMaxShips) stopProgram(kSubscriptOutOfRange);
        order[i] = sortKey(cameraTransform(g, view, ship.posX, ship.posY, ship.posZ).z, i);
    }
    sortFarthestFirst(order, count);
    for (int k = 1; k <= count; ++k)
        g.drawOrder(k) = {wrap16((order[k] >> 16) ^ 0x8000), static_cast<int16_t>(keyPosition(order[k]))};

    VertexMemo memo;
    // Every marker square is of half side 100 turned by the camera angles.
    const MarkerCorners corners = markerCorners(g, 100, g.cameraPitch, g.cameraYaw);
    for (int k = 1; k <= count; ++k) {
        const int s = keyPosition(order[k]);
        Ship& ship = g.ships(s);
        if (ship.explosionFrame > 0) drawExplosion(g, ship);
        // A destroyed ship keeps its last screen position and leaves no pick colour.
        if (ship.destroyed != 0) continue;

        Point16 v = cameraTransform(g, view, ship.posX, ship.posY, ship.posZ);
        g.screenPos(s) = projectPoint32(v.x, v.y, atLeastMinDepth(v.z), g.viewScale);
        drawModel(g, s, ship, v, memo);
        if (g.selectedFlags(s) == 1) drawMoveMarker(g, ship, v, corners);
    }
}

}  // namespace vx
