// The ships: farthest first, each model's farthest face first, textured on the
// back layer and painted in the ship's number on the pick layer. There is no
// depth buffer and no back-face test: drawing order alone decides what is seen.
#include <array>
#include <utility>

#include "core/angles.h"
#include "core/game.h"
#include "core/numbers.h"
#include "platform/host.h"
#include "platform/raster.h"
#include "view/camera.h"
#include "view/renderer.h"

namespace vx {

namespace {

constexpr int kBackLayer = 1;
constexpr int kPickLayer = 3;
// Ship centres and face vertices nearer than this are projected as if at this depth.
constexpr int16_t kMinProjectDepth = 10;

int16_t atLeastMinDepth(int16_t d) { return d < kMinProjectDepth ? kMinProjectDepth : d; }

// The loaded texture of number t, or none when t names no loaded image.
const Sprite* textureFor(const Game& g, int16_t t) {
    if (t < 1 || t > g.textureCount || !g.textureImages.inRange(t)) return nullptr;
    return &g.textureImages(t);
}

// Bubble sort, farthest (largest depth) first, every pass run in full. Equal
// depths never swap, so they keep their table order; that order is part of the
// picture and of the pick layer, which is why no other sort is used.
template <class Entry>
void sortFarthestFirst(Table<Entry>& t, int count) {
    for (int pass = 1; pass <= count; ++pass)
        for (int j = 1; j <= count - 1; ++j)
            if (t(j).depth < t(j + 1).depth) std::swap(t(j), t(j + 1));
}

// The four-step explosion: a quad around the ship in textures 10, 11, 12, 11,
// each step held for three frames. Runs for destroyed ships too.
void drawExplosion(Game& g, Ship& ship) {
    Point16 v = cameraTransform(g, ship.posX, ship.posY, ship.posZ);
    int16_t d = atLeastMinDepth(v.z);
    const ModelExtent& e = g.modelExtent(ship.classIndex);
    int16_t hw = mul16(2, e.extentX);
    int16_t hh = mul16(2, e.extentY);
    ScreenPoint16 lt = projectPoint16(sub16(v.x, hw), sub16(v.y, hh), d, g.viewScale);
    ScreenPoint16 rb = projectPoint16(add16(v.x, hw), add16(v.y, hh), d, g.viewScale);

    int16_t texture = 0;
    switch (ship.explosionFrame) {
        case 1: texture = 10; break;
        case 2: texture = 11; break;
        case 3: texture = 12; break;
        case 4: texture = 11; break;
        default: break;
    }
    if (texture != 0) {
        if (const Sprite* image = textureFor(g, texture)) {
            Layer& layer = g.host->layers[kBackLayer];
            // The second triangle's texture corners are not a mirror of the first's;
            // the picture depends on exactly these.
            drawTexturedTriangle(layer, {lt.x, lt.y, 0, 0}, {rb.x, lt.y, 60, 0}, {rb.x, rb.y, 60, 60}, *image);
            drawTexturedTriangle(layer, {lt.x, lt.y, 0, 60}, {rb.x, rb.y, 60, 0}, {lt.x, rb.y, 60, 60}, *image);
        }
        // The animation keeps time even when the texture is missing.
        ship.explosionTicks = add16(ship.explosionTicks, 1);
    }
    if (ship.explosionTicks > 2) {
        ship.explosionFrame = add16(ship.explosionFrame, 1);
        ship.explosionTicks = 0;
    }
    if (ship.explosionFrame > 4) ship.explosionFrame = 0;
}

// The ship's model, face by face; v is the ship centre in camera space.
void drawModel(Game& g, int s, const Ship& ship, Point16 v) {
    const int16_t model = ship.classIndex;
    // Orientation: the ship's pitch, then its heading with the camera yaw, then the
    // camera pitch. The yaw sum is formed as a real and rounded once.
    const int16_t ap = round16(ship.pitch);
    const int16_t ay = round16(static_cast<double>(g.cameraYaw) + ship.heading);
    const int faceCount = g.modelFaceCount(model);

    for (int f = 1; f <= faceCount; ++f) {
        const ModelFace& face = g.modelFaces(model, f);
        std::array<Point16, 4> w;
        for (int k = 1; k <= 3; ++k) {
            Point16 p = rotatePoint(g, face.vertexX[k], face.vertexY[k], face.vertexZ[k], ap, 0, 0);
            p = rotatePoint(g, p, 0, ay, 0);
            w[k] = rotatePoint(g, p, g.cameraPitch, 0, 0);
        }
        FaceListEntry& e = g.faceList(f);
        e.x1 = w[1].x, e.y1 = w[1].y, e.z1 = w[1].z;
        e.x2 = w[2].x, e.y2 = w[2].y, e.z2 = w[2].z;
        e.x3 = w[3].x, e.y3 = w[3].y, e.z3 = w[3].z;
        // The average offset only: the ship's own depth is the same for every face.
        e.depth = round16(add16(add16(e.z1, e.z2), e.z3) / 3.0);
        e.faceNumber = static_cast<int16_t>(f);
    }
    sortFarthestFirst(g.faceList, faceCount);

    Layer& back = g.host->layers[kBackLayer];
    Layer& pick = g.host->layers[kPickLayer];
    for (int i = 1; i <= faceCount; ++i) {
        const FaceListEntry& e = g.faceList(i);
        const std::array<int16_t, 3> ox{e.x1, e.x2, e.x3};
        const std::array<int16_t, 3> oy{e.y1, e.y2, e.y3};
        std::array<int16_t, 3> z{add16(v.z, e.z1), add16(v.z, e.z2), add16(v.z, e.z3)};
        if (z[0] < g.nearDepth && z[1] < g.nearDepth && z[2] < g.nearDepth) continue;

        std::array<ScreenPos, 3> p;
        for (int k = 0; k < 3; ++k)
            p[k] = projectPoint32(add16(v.x, ox[k]), add16(v.y, oy[k]), atLeastMinDepth(z[k]), g.viewScale);
        // Off-screen only when all three vertices lie beyond the same edge.
        if ((p[0].x < 0 && p[1].x < 0 && p[2].x < 0) || (p[0].x > 319 && p[1].x > 319 && p[2].x > 319) ||
            (p[0].y < 0 && p[1].y < 0 && p[2].y < 0) || (p[0].y > 199 && p[1].y > 199 && p[2].y > 199))
            continue;

        // The triangles take the low 16 bits of each coordinate.
        std::array<int16_t, 3> sx{wrap16(p[0].x), wrap16(p[1].x), wrap16(p[2].x)};
        std::array<int16_t, 3> sy{wrap16(p[0].y), wrap16(p[1].y), wrap16(p[2].y)};
        const ModelFace& face = g.modelFaces(model, e.faceNumber);
        // Texture 13 is drawn with texture 1. A number naming no loaded image draws
        // no picture, but the face still goes into the pick layer.
        int16_t t = face.texture == 13 ? int16_t{1} : face.texture;
        if (const Sprite* image = textureFor(g, t))
            drawTexturedTriangle(back, {sx[0], sy[0], face.texU[1], face.texV[1]},
                                 {sx[1], sy[1], face.texU[2], face.texV[2]},
                                 {sx[2], sy[2], face.texU[3], face.texV[3]}, *image);
        drawFlatTriangle(pick, sx[0], sy[0], sx[1], sy[1], sx[2], sy[2], s);
    }
}

// Three squares and two lines showing where the move box would send the ship:
// around the ship, around the move-box point, and around the point below or
// above it at the ship's height.
void drawMarker(Game& g, const Ship& ship, Point16 v) {
    // Every drawn selected ship resets the extents of models 1 to 4, whatever its
    // class; other readers of the extents see these values from then on.
    g.modelExtent(1) = {20, 10, 30};
    g.modelExtent(2) = {80, 80, 120};
    g.modelExtent(3) = {20, 10, 30};
    g.modelExtent(4) = {80, 80, 120};

    const int16_t bx = add16(ship.posX, g.moveBoxX);
    const int16_t bz = add16(ship.posZ, g.moveBoxZ);
    Point16 t = cameraTransform(g, bx, add16(ship.posY, g.moveBoxY), bz);
    Point16 h = cameraTransform(g, bx, ship.posY, bz);

    ScreenPoint16 c1 = drawMarkerSquare(g, v.x, v.y, v.z, 100, 15, g.cameraPitch, g.cameraYaw);
    ScreenPoint16 c2 = drawMarkerSquare(g, t.x, t.y, t.z, 100, 14, g.cameraPitch, g.cameraYaw);
    ScreenPoint16 c3 = drawMarkerSquare(g, h.x, h.y, h.z, 100, 4, g.cameraPitch, g.cameraYaw);
    Layer& back = g.host->layers[kBackLayer];
    drawLine(back, c1.x, c1.y, c3.x, c3.y, 2);
    drawLine(back, c3.x, c3.y, c2.x, c2.y, 2);
}

}  // namespace

void drawShips(Game& g) {
    const int count = g.shipCount;
    for (int i = 1; i <= count; ++i) {
        const Ship& ship = g.ships(i);
        g.drawOrder(i) = {cameraTransform(g, ship.posX, ship.posY, ship.posZ).z, static_cast<int16_t>(i)};
    }
    sortFarthestFirst(g.drawOrder, count);

    for (int k = 1; k <= count; ++k) {
        const int s = g.drawOrder(k).shipIndex;
        Ship& ship = g.ships(s);
        if (ship.explosionFrame > 0) drawExplosion(g, ship);
        // A destroyed ship keeps its last screen position and leaves no pick colour.
        if (ship.destroyed != 0) continue;

        Point16 v = cameraTransform(g, ship.posX, ship.posY, ship.posZ);
        g.screenPos(s) = projectPoint32(v.x, v.y, atLeastMinDepth(v.z), g.viewScale);
        drawModel(g, s, ship, v);
        if (g.selectedFlags(s) == 1) drawMarker(g, ship, v);
    }
}

}  // namespace vx
