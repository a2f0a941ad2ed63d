// The ships: farthest first, each model's farthest face first, textured on the
// back layer and painted in the ship's number on the pick layer. There is no
// depth buffer and no back-face test: drawing order alone decides what is seen.
#include "view/ships.h"

#include <array>
#include <algorithm>
#include <vector>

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

// The table of model among those of this drawShips call, or none.
const ModelTable* tableOf(const std::vector<ModelTable>& tables, int16_t model) {
    for (const ModelTable& m : tables)
        if (m.vertices.model == model) return &m;
    return nullptr;
}

// Builds the table of model from its face count and faces, read where drawing
// the first ship of that class reads them (they may stop the program). Neither
// the faces nor the textures change during the call, so the table stays true
// for it; it is not kept beyond it.
void buildTable(const Game& g, int16_t model, ModelTable& m) {
    // A negative face count draws and writes no face, as a count of 0.
    const int faceCount = std::max<int>(g.modelFaceCount(model), 0);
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
}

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
// call or at a stop. So the entries of the last ship are owed: written when the
// next ship covers only part of them, when the call ends, and before a read
// that can stop the program. Only two can: a model's face count and faces, read
// on the first ship of its class, and an exploding ship's extents; every other
// table drawing reads is one start-up sizes for every ship.
struct ShipDrawing {
    std::vector<ModelTable>& tables;
    Rotation byCamera;  // the camera pitch's turn, the same for every ship
    ShipFaces faces;    // the owed ship's, until the next ship takes them
    bool owed = false;

    void writeOwed(Game& g) {
        if (owed) writeFaceList(g, faces, 1, faces.faceCount);
        owed = false;
    }
    // The next ship, of faceCount faces, takes faces: the owed entries past
    // that count stay as the owed ship left them, so they are written now.
    ShipFaces& take(Game& g, int faceCount) {
        if (owed && faces.faceCount > faceCount) writeFaceList(g, faces, faceCount + 1, faces.faceCount);
        owed = true;
        return faces;
    }
};

// The ship's model, face by face; v is the ship centre in camera space, centre
// where it is projected.
void drawModel(Game& g, int s, const Ship& ship, Point16 v, ScreenPos centre, ShipDrawing& d) {
    const int16_t model = ship.classIndex;
    // Orientation: the ship's pitch, then its heading with the camera yaw, then the
    // camera pitch. The yaw sum is formed as a real and rounded once.
    const int16_t ap = round16(ship.pitch);
    const int16_t ay = round16(static_cast<double>(g.cameraYaw) + ship.heading);
    const ModelTable* found = tableOf(d.tables, model);
    if (found == nullptr) {
        d.writeOwed(g);
        buildTable(g, model, d.tables.emplace_back());
        found = &d.tables.back();
    }
    const ModelTable& table = *found;
    const ModelVertices& m = table.vertices;
    const int faceCount = m.faceCount;
    const AngleTurn zero = angleTurn(g.cosTable, 0);
    const Rotation byPitch = rotationFrom(angleTurn(g.cosTable, ap), zero, zero);
    const Rotation byHeading = rotationFrom(zero, angleTurn(g.cosTable, ay), zero);
    // Turning, projecting and sorting are pure: a ship with no face to draw goes
    // without them, and is turned and sorted only if its face list entries are
    // written (writeFaceList).
    ShipFaces& faces = d.take(g, faceCount);
    faces.model = &m;
    faces.faceCount = faceCount;
    faces.byPitch = byPitch;
    faces.byHeading = byHeading;
    faces.byCamera = d.byCamera;
    faces.turned = faces.sorted = false;
    // A ship whose vertices all lie beyond one edge, or nearer than the near
    // depth, has no face to draw; only one whose centre does can be sure of it
    // before the turn.
    if (v.z < g.nearDepth || centre.x < 0 || centre.x > kScreenRight || centre.y < 0 || centre.y > kScreenBottom) {
        const int32_t reach = turnedReach(m, byPitch, byHeading, d.byCamera);
        if (reach >= 0 && wholeShipLeftOut(v, reach, g.viewScale, g.nearDepth)) return;
    }
    turn(faces);
    ShipVertices& w = faces.vertices;
    projectVertices(m.count, v, g.viewScale, g.nearDepth, w);
    // Nor has one whose vertices all share a reason to be left out.
    uint8_t shared = 0xFF;
    for (int i = 0; i < m.count; ++i) shared &= w.outside[i];
    if (shared != 0) return;
    turnAndSort(faces);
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

    // The face list holds every face of a model (start-up sizes it so).
    (void)g.faceList(kMaxFaces);
    // Room for a table a ship, made once.
    if (g.shipModels.capacity() < kMaxShips) g.shipModels.reserve(kMaxShips);
    g.shipModels.clear();
    ShipDrawing drawing{g.shipModels, rotationOf(g.cosTable, g.cameraPitch, 0, 0), {}};
    // Every marker square is of half side 100 turned by the camera angles.
    const MarkerCorners corners = markerCorners(g, 100, g.cameraPitch, g.cameraYaw);
    for (int k = 1; k <= count; ++k) {
        const int s = keyPosition(order[k]);
        Ship& ship = g.ships(s);
        if (ship.explosionFrame > 0) {
            if (!g.modelExtent.inRange(ship.classIndex)) drawing.writeOwed(g);
            drawExplosion(g, ship);
        }
        // A destroyed ship keeps its last screen position and leaves no pick colour.
        if (ship.destroyed != 0) continue;

        const Point16 v = centres[s];
        const ScreenPos centre = projectPoint32(v.x, v.y, atLeastMinDepth(v.z), g.viewScale);
        g.screenPos(s) = centre;
        drawModel(g, s, ship, v, centre, drawing);
        if (g.selectedFlags(s) == 1) drawMoveMarker(g, ship, v, view, corners);
    }
    drawing.writeOwed(g);
}

}  // namespace vx
