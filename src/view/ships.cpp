// The ships: farthest first, each model's farthest face first, textured on the
// back layer and painted in the ship's number on the pick layer. There is no
// depth buffer and no back-face test: drawing order alone decides what is seen.
#include "view/ships.h"

#include <array>
#include <deque>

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

// The distinct vertices of the models drawn in one drawShips call, each model
// read once, on the first ship of its class. The faces do not change during the
// call, so the tables stay true for it; they are not kept beyond it.
class ModelVertexTables {
public:
    // The table of model, built now when it is the first ship of that class; the
    // faces are read where drawing the ship read them, so a stop stays in place.
    const ModelVertices& of(const Game& g, int16_t model, int faceCount) {
        for (const ModelVertices& m : tables_)
            if (m.model == model && m.faceCount == faceCount) return m;
        tables_.emplace_back();
        buildModelVertices(g, model, faceCount, tables_.back());
        return tables_.back();
    }

private:
    std::deque<ModelVertices> tables_;
};

// The ship's model, face by face; v is the ship centre in camera space.
void drawModel(Game& g, int s, const Ship& ship, Point16 v, ModelVertexTables& tables, ShipVertices& w) {
    const int16_t model = ship.classIndex;
    // Orientation: the ship's pitch, then its heading with the camera yaw, then the
    // camera pitch. The yaw sum is formed as a real and rounded once.
    const int16_t ap = round16(ship.pitch);
    const int16_t ay = round16(static_cast<double>(g.cameraYaw) + ship.heading);
    const int faceCount = g.modelFaceCount(model);
    const ModelVertices& m = tables.of(g, model, faceCount);
    const Rotation byPitch = rotationOf(g.cosTable, ap, 0, 0);
    const Rotation byHeading = rotationOf(g.cosTable, 0, ay, 0);
    const Rotation byCamera = rotationOf(g.cosTable, g.cameraPitch, 0, 0);
    // Every vertex, drawn or not, is turned and projected: both are pure, so the
    // vertices of faces left out change nothing.
    turnVertices(m, byPitch, byHeading, byCamera, w);
    projectVertices(m.count, v, g.viewScale, g.nearDepth, w);

    std::array<uint32_t, kMaxFaces + 1> keys;
    for (int f = 1; f <= faceCount; ++f) {
        const std::array<uint8_t, 3>& k = m.vertexOf[f];
        // The average offset only: the ship's own depth is the same for every face.
        const int16_t depth = nearestThird(add16(add16(w.wz[k[0]], w.wz[k[1]]), w.wz[k[2]]));
        keys[f] = sortKey(depth, f);
    }
    sortFarthestFirst(keys, faceCount);
    for (int i = 1; i <= faceCount; ++i) {
        const int f = keyPosition(keys[i]);
        const std::array<uint8_t, 3>& k = m.vertexOf[f];
        FaceListEntry& e = g.faceList(i);
        e.x1 = w.wx[k[0]], e.y1 = w.wy[k[0]], e.z1 = w.wz[k[0]];
        e.x2 = w.wx[k[1]], e.y2 = w.wy[k[1]], e.z2 = w.wz[k[1]];
        e.x3 = w.wx[k[2]], e.y3 = w.wy[k[2]], e.z3 = w.wz[k[2]];
        e.depth = keyDepth(keys[i]);
        e.faceNumber = static_cast<int16_t>(f);
    }

    Layer& back = g.screen.back;
    Layer& pick = g.screen.pick;
    for (int i = 1; i <= faceCount; ++i) {
        const int f = keyPosition(keys[i]);
        const std::array<uint8_t, 3>& k = m.vertexOf[f];
        // Left out when all three vertices are nearer than the near depth, or all
        // three lie beyond the same screen edge.
        if ((w.outside[k[0]] & w.outside[k[1]] & w.outside[k[2]]) != 0) continue;

        // The triangles take the low 16 bits of each coordinate.
        const std::array<int16_t, 3> sx{w.sx[k[0]], w.sx[k[1]], w.sx[k[2]]};
        const std::array<int16_t, 3> sy{w.sy[k[0]], w.sy[k[1]], w.sy[k[2]]};
        const ModelFace& face = g.modelFaces(model, f);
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
        g.drawOrder(k) = {keyDepth(order[k]), static_cast<int16_t>(keyPosition(order[k]))};

    ModelVertexTables tables;
    ShipVertices vertices;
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
        drawModel(g, s, ship, v, tables, vertices);
        if (g.selectedFlags(s) == 1) drawMoveMarker(g, ship, v, corners);
    }
}

}  // namespace vx
