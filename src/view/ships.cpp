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
            FaceLook& look = m.looks[f];
            look.image = loadedTexture(g, t);
            for (int k = 0; k < 3; ++k) look.corner[k] = {0, 0, face.texU[k + 1], face.texV[k + 1]};
        }
        return m;
    }

private:
    std::deque<ModelTable> tables_;
};

// One ship's vertices and its faces 1..faceCount, farthest first. A ship with no
// face to draw keeps only its turns: its vertices are turned and its faces sorted
// when its face list entries are written.
struct ShipFaces {
    ShipVertices vertices;
    std::array<uint32_t, kMaxFaces + 1> keys;
    const ModelVertices* model = nullptr;
    int faceCount = 0;
    bool turned = false, sorted = false;
    Rotation byPitch, byHeading, byCamera;
};

void turn(ShipFaces& faces) {
    turnVertices(*faces.model, faces.byPitch, faces.byHeading, faces.byCamera, faces.vertices);
    faces.turned = true;
}

// Turns the vertices when not yet turned and sorts the faces, farthest first.
void turnAndSort(ShipFaces& faces) {
    if (!faces.turned) turn(faces);
    const ModelVertices& m = *faces.model;
    const ShipVertices& w = faces.vertices;
    std::array<uint32_t, kMaxFaces + 1>& keys = faces.keys;
    for (int f = 1; f <= faces.faceCount; ++f) {
        const std::array<uint8_t, 3> k = m.vertexOf[f];
        // The average offset only: the ship's own depth is the same for every face.
        const int16_t depth = nearestThird(add16(add16(w.wz[k[0]], w.wz[k[1]]), w.wz[k[2]]));
        keys[f] = sortKey(depth, f);
    }
    sortFarthestFirst(keys, faces.faceCount);
    faces.sorted = true;
}

// Face list entry i of faces: the face's vertices in camera axes around the
// ship centre, its depth and its number.
FaceListEntry faceListEntry(const ShipFaces& faces, int i) {
    const ShipVertices& w = faces.vertices;
    const int f = keyPosition(faces.keys[i]);
    const std::array<uint8_t, 3> k = faces.model->vertexOf[f];
    const int a = k[0], b = k[1], c = k[2];
    return {w.wx[a], w.wy[a], w.wz[a], w.wx[b], w.wy[b], w.wz[b], w.wx[c], w.wy[c], w.wz[c],
            keyDepth(faces.keys[i]), static_cast<int16_t>(f)};
}

// Writes face list entries first..last of faces, all of them within the list.
void writeFaceList(Game& g, ShipFaces& faces, int first, int last) {
    if (!faces.sorted) turnAndSort(faces);
    FaceListEntry* const list = g.faceList.raw().data();
    for (int i = first; i <= last; ++i) list[i] = faceListEntry(faces, i);
}

// What one drawShips call keeps from ship to ship.
//
// Each ship drawn writes its faces into the face list, and the next ship drawn
// writes over them: only the last writer of each entry shows, at the end of the
// call or at a stop. So the list of the last ship is kept owed, in its own
// buffer, and written when a later ship would not cover all of it, when the call
// ends, and before a stop leaves the call.
class ShipDrawing {
public:
    ModelTables tables;
    // The turn by the camera pitch, the same for every ship: read where the first
    // model drawn reads it (the table lookup could stop) and kept for the rest.
    std::optional<Rotation> byCamera;

    // The buffer for the next ship: not the one whose list is owed.
    ShipFaces& next() { return ships_[owed_ == 0 ? 1 : 0]; }
    // faces (from next(), its count within the list) now owes its entries, in
    // place of the ship owing before; that ship's entries past faces' count stay
    // as it left them, so they are written now.
    void owe(Game& g, const ShipFaces& faces) {
        if (owed_ >= 0 && ships_[owed_].faceCount > faces.faceCount)
            writeFaceList(g, ships_[owed_], faces.faceCount + 1, ships_[owed_].faceCount);
        owed_ = &faces == &ships_[0] ? 0 : 1;
    }
    void writeOwed(Game& g) {
        if (owed_ >= 0) writeFaceList(g, ships_[owed_], 1, ships_[owed_].faceCount);
        owed_ = -1;
    }

private:
    std::array<ShipFaces, 2> ships_;
    int owed_ = -1;
};

// The ship's model, face by face; v is the ship centre in camera space, centre
// where it is projected.
void drawModel(Game& g, int s, const Ship& ship, Point16 v, ScreenPos centre, ShipDrawing& d) {
    const int16_t model = ship.classIndex;
    // Orientation: the ship's pitch, then its heading with the camera yaw, then the
    // camera pitch. The yaw sum is formed as a real and rounded once.
    const int16_t ap = round16(ship.pitch);
    const int16_t ay = round16(static_cast<double>(g.cameraYaw) + ship.heading);
    const int faceCount = g.modelFaceCount(model);
    const ModelTable& table = d.tables.of(g, model, faceCount);
    const ModelVertices& m = table.vertices;
    // The pitch's and the heading's table entries and those of angle 0, which each
    // of the two turns takes for its other axes, read in one go. Nothing is written
    // between these reads, so a stop among them leaves the same state wherever it falls.
    const Rotation both = rotationOf(g.cosTable, ap, ay, 0);
    const Rotation byPitch{both.ca, both.na, both.cc, both.nc, both.cc, both.nc};
    const Rotation byHeading{both.cc, both.nc, both.cb, both.nb, both.cc, both.nc};
    if (!d.byCamera) d.byCamera = rotationOf(g.cosTable, g.cameraPitch, 0, 0);
    // Turning, projecting and sorting are pure: a ship with no face to draw goes
    // without them, and is turned and sorted only if its face list entries are
    // written (writeFaceList).
    ShipFaces& faces = d.next();
    faces.model = &m;
    faces.faceCount = faceCount;
    faces.byPitch = byPitch;
    faces.byHeading = byHeading;
    faces.byCamera = *d.byCamera;
    faces.turned = faces.sorted = false;
    // The face list takes every face before any is drawn. A list too short for
    // the faces stops at its first missing entry, the entries before it written
    // and nothing of this ship drawn; when it does not stop, there was no face.
    if (!g.faceList.inRange(faceCount)) {
        turnAndSort(faces);
        d.writeOwed(g);
        for (int i = 1; i <= faceCount; ++i) g.faceList(i) = faceListEntry(faces, i);
        return;
    }
    // A ship whose vertices all lie beyond one edge, or nearer than the near
    // depth, has no face to draw; only one whose centre does can be sure of it
    // before the turn.
    if (v.z < g.nearDepth || centre.x < 0 || centre.x > kScreenRight || centre.y < 0 || centre.y > kScreenBottom) {
        const int32_t reach = turnedReach(m, byPitch, byHeading, *d.byCamera);
        if (reach >= 0 && wholeShipLeftOut(v, reach, g.viewScale, g.nearDepth)) {
            d.owe(g, faces);
            return;
        }
    }
    turn(faces);
    ShipVertices& w = faces.vertices;
    projectVertices(m.count, v, g.viewScale, g.nearDepth, w);
    // Nor has one whose vertices all share a reason to be left out.
    uint8_t shared = 0xFF;
    for (int i = 0; i < m.count; ++i) shared &= w.outside[i];
    if (shared != 0) {
        d.owe(g, faces);
        return;
    }
    turnAndSort(faces);
    d.owe(g, faces);
    const std::array<uint32_t, kMaxFaces + 1>& keys = faces.keys;

    Layer& back = g.screen.back;
    Layer& pick = g.screen.pick;
    for (int i = 1; i <= faceCount; ++i) {
        const int f = keyPosition(keys[i]);
        const std::array<uint8_t, 3> k = m.vertexOf[f];
        // Left out when all three vertices are nearer than the near depth, or all
        // three lie beyond the same screen edge.
        if ((w.outside[k[0]] & w.outside[k[1]] & w.outside[k[2]]) != 0) continue;

        // The triangles take the low 16 bits of each coordinate. A face whose
        // number names no loaded image draws no picture, but still goes into the
        // pick layer.
        const FaceLook& look = table.looks[f];
        const int x0 = w.sx[k[0]], x1 = w.sx[k[1]], x2 = w.sx[k[2]];
        const int y0 = w.sy[k[0]], y1 = w.sy[k[1]], y2 = w.sy[k[2]];
        if (look.image) {
            const std::array<TexVertex, 3>& c = look.corner;
            drawTexturedAndFlatTriangle(back, {x0, y0, c[0].u, c[0].v}, {x1, y1, c[1].u, c[1].v},
                                        {x2, y2, c[2].u, c[2].v}, *look.image, pick, s);
        } else {
            drawFlatTriangle(pick, x0, y0, x1, y1, x2, y2, s);
        }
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
    try {
        for (int k = 1; k <= count; ++k) {
            const int s = keyPosition(order[k]);
            Ship& ship = g.ships(s);
            if (ship.explosionFrame > 0) drawExplosion(g, ship);
            // A destroyed ship keeps its last screen position and leaves no pick colour.
            if (ship.destroyed != 0) continue;

            const Point16 v = centres[s];
            const ScreenPos centre = projectPoint32(v.x, v.y, atLeastMinDepth(v.z), g.viewScale);
            g.screenPos(s) = centre;
            drawModel(g, s, ship, v, centre, drawing);
            if (g.selectedFlags(s) == 1) drawMoveMarker(g, ship, v, view, corners);
        }
    } catch (...) {
        // A stop leaves the face list as writing it entry by entry would have.
        drawing.writeOwed(g);
        throw;
    }
    drawing.writeOwed(g);
}

}  // namespace vx
