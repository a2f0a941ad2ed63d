// The ships: farthest first, each model's farthest face first, textured on the
// back layer and painted in the ship's number on the pick layer. There is no
// depth buffer and no back-face test: drawing order alone decides what is seen.
#include "view/ships.h"

#include <array>
#include <deque>
#include <optional>

#include "base/angles.h"
#include "base/numbers.h"
#include "base/stop.h"
#include "core/game.h"
#include "platform/raster.h"
#include "view/camera.h"
#include "view/depth_order.h"
#include "view/explosion.h"
#include "view/markers.h"
#include "view/model_vertices.h"
#include "view/textures.h"

namespace vx {

namespace {

// What drawing a face reads beside its vertices: the image it is textured with
// (none when its number names no loaded image) and its three texture corners.
struct FaceLook {
    const Sprite* image = nullptr;
    std::array<int, 3> u{}, v{};
};

// A model's distinct vertices and the looks of its faces 1..faceCount.
struct ModelTable {
    ModelVertices vertices;
    std::array<FaceLook, kMaxFaces + 1> looks;
};

// The tables of the models drawn in one drawShips call, each model read once, on
// the first ship of its class. Neither the faces nor the textures change during
// the call, so the tables stay true for it; they are not kept beyond it.
class ModelTables {
public:
    // The table of model, built now when it is the first ship of that class; the
    // faces are read where drawing the ship read them, so a stop stays in place.
    const ModelTable& of(const Game& g, int16_t model, int faceCount) {
        for (const ModelTable& m : tables_)
            if (m.vertices.model == model && m.vertices.faceCount == faceCount) return m;
        ModelTable& m = tables_.emplace_back();
        buildModelVertices(g, model, faceCount, m.vertices);
        // Faces 1..faceCount (at most kMaxFaces) were just read without a stop.
        for (int f = 1; f <= faceCount; ++f) {
            const ModelFace& face = g.modelFaces(model, f);
            // Texture 13 is drawn with texture 1.
            const int16_t t = face.texture == 13 ? int16_t{1} : face.texture;
            m.looks[f] = {loadedTexture(g, t),
                          {face.texU[1], face.texU[2], face.texU[3]},
                          {face.texV[1], face.texV[2], face.texV[3]}};
        }
        return m;
    }

private:
    std::deque<ModelTable> tables_;
};

// What one drawShips call keeps from ship to ship.
struct ShipDrawing {
    ModelTables tables;
    ShipVertices vertices;
    // The turn by the camera pitch, the same for every ship: read where the first
    // model drawn reads it (the table lookup could stop) and kept for the rest.
    std::optional<Rotation> byCamera;
};

// The face list entry of face f, whose vertices are k in w.
FaceListEntry faceEntry(const ShipVertices& w, std::array<uint8_t, 3> k, int f, int16_t depth) {
    const int a = k[0], b = k[1], c = k[2];
    return {w.wx[a], w.wy[a], w.wz[a], w.wx[b], w.wy[b], w.wz[b], w.wx[c], w.wy[c], w.wz[c], depth,
            static_cast<int16_t>(f)};
}

// The ship's model, face by face; v is the ship centre in camera space.
void drawModel(Game& g, int s, const Ship& ship, Point16 v, ShipDrawing& d) {
    const int16_t model = ship.classIndex;
    // Orientation: the ship's pitch, then its heading with the camera yaw, then the
    // camera pitch. The yaw sum is formed as a real and rounded once.
    const int16_t ap = round16(ship.pitch);
    const int16_t ay = round16(static_cast<double>(g.cameraYaw) + ship.heading);
    const int faceCount = g.modelFaceCount(model);
    const ModelTable& table = d.tables.of(g, model, faceCount);
    const ModelVertices& m = table.vertices;
    const Rotation byPitch = rotationOf(g.cosTable, ap, 0, 0);
    const Rotation byHeading = rotationOf(g.cosTable, 0, ay, 0);
    if (!d.byCamera) d.byCamera = rotationOf(g.cosTable, g.cameraPitch, 0, 0);
    // Every vertex, drawn or not, is turned and projected: both are pure, so the
    // vertices of faces left out change nothing.
    ShipVertices& w = d.vertices;
    turnVertices(m, byPitch, byHeading, *d.byCamera, w);
    projectVertices(m.count, v, g.viewScale, g.nearDepth, w);

    std::array<uint32_t, kMaxFaces + 1> keys;
    for (int f = 1; f <= faceCount; ++f) {
        const std::array<uint8_t, 3> k = m.vertexOf[f];
        // The average offset only: the ship's own depth is the same for every face.
        const int16_t depth = nearestThird(add16(add16(w.wz[k[0]], w.wz[k[1]]), w.wz[k[2]]));
        keys[f] = sortKey(depth, f);
    }
    sortFarthestFirst(keys, faceCount);

    // The face list is written in full before any face is drawn. A list too short
    // for the faces stops at its first missing entry, the entries before it written
    // and nothing of this ship drawn; when it does not stop, there was no face.
    if (!g.faceList.inRange(faceCount)) {
        for (int i = 1; i <= faceCount; ++i) {
            const int f = keyPosition(keys[i]);
            g.faceList(i) = faceEntry(w, m.vertexOf[f], f, keyDepth(keys[i]));
        }
        return;
    }
    // Entries 0..faceCount are there: nothing below can stop, and drawing reads
    // no entry, so each entry is written in the same pass that draws its face.
    FaceListEntry* const list = &g.faceList(0);
    Layer& back = g.screen.back;
    Layer& pick = g.screen.pick;
    for (int i = 1; i <= faceCount; ++i) {
        const int f = keyPosition(keys[i]);
        const std::array<uint8_t, 3> k = m.vertexOf[f];
        list[i] = faceEntry(w, k, f, keyDepth(keys[i]));
        // Left out when all three vertices are nearer than the near depth, or all
        // three lie beyond the same screen edge.
        if ((w.outside[k[0]] & w.outside[k[1]] & w.outside[k[2]]) != 0) continue;

        // The triangles take the low 16 bits of each coordinate. A face whose
        // number names no loaded image draws no picture, but still goes into the
        // pick layer.
        const int x0 = w.sx[k[0]], x1 = w.sx[k[1]], x2 = w.sx[k[2]];
        const int y0 = w.sy[k[0]], y1 = w.sy[k[1]], y2 = w.sy[k[2]];
        const FaceLook& look = table.looks[f];
        if (look.image)
            drawTexturedAndFlatTriangle(back, {x0, y0, look.u[0], look.v[0]}, {x1, y1, look.u[1], look.v[1]},
                                        {x2, y2, look.u[2], look.v[2]}, *look.image, pick, s);
        else
            drawFlatTriangle(pick, x0, y0, x1, y1, x2, y2, s);
    }
}

}  // namespace

void drawShips(Game& g) {
    const int count = g.shipCount;
    const Rotation view = cameraRotation(g);
    // Each ship's centre in camera space, found once for the order and kept for
    // the drawing: nothing drawn in between moves a ship or the camera.
    std::array<Point16, kMaxShips + 1> centres;
    std::array<uint32_t, kMaxShips + 1> order;
    for (int i = 1; i <= count; ++i) {
        const Ship& ship = g.ships(i);
        if (i > kMaxShips) stopProgram(kSubscriptOutOfRange);
        centres[i] = cameraTransform(g, view, ship.posX, ship.posY, ship.posZ);
        order[i] = sortKey(centres[i].z, i);
    }
    sortFarthestFirst(order, count);
    for (int k = 1; k <= count; ++k)
        g.drawOrder(k) = {keyDepth(order[k]), static_cast<int16_t>(keyPosition(order[k]))};

    ShipDrawing drawing;
    // Every marker square is of half side 100 turned by the camera angles.
    const MarkerCorners corners = markerCorners(g, 100, g.cameraPitch, g.cameraYaw);
    for (int k = 1; k <= count; ++k) {
        const int s = keyPosition(order[k]);
        Ship& ship = g.ships(s);
        if (ship.explosionFrame > 0) drawExplosion(g, ship);
        // A destroyed ship keeps its last screen position and leaves no pick colour.
        if (ship.destroyed != 0) continue;

        const Point16 v = centres[s];
        g.screenPos(s) = projectPoint32(v.x, v.y, atLeastMinDepth(v.z), g.viewScale);
        drawModel(g, s, ship, v, drawing);
        if (g.selectedFlags(s) == 1) drawMoveMarker(g, ship, v, view, corners);
    }
}

}  // namespace vx
