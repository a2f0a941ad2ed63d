/*
 * Prepares a scene for the ship renderer and reads its result back from the screen layers. Each
 * texture has one colour of its own, so counting a colour tells how much of a face was drawn.
 * Models are lists of triangles, and ships refer to them by class number. A test sets the models,
 * adds ships, draws, and then counts or reads pixels.
 */
#include "support/view_scene.h"

#include "platform/raster.h"

namespace vx::test {

ViewScene::ViewScene() {
    sizeTables(g, 4);
    g.textureCount = 13;
    g.textureImages.size(13);
    for (int t = 1; t <= 13; ++t) {
        Sprite& s = g.textureImages(t);
        s.width = 64;
        s.height = 64;
        s.pixels.assign(64 * 64, static_cast<uint8_t>(textureColour(t)));
    }
    for (int m = 1; m <= 4; ++m) g.modelExtent(m) = {20, 10, 30};
}

void ViewScene::setModel(int m, std::initializer_list<FaceSpec> faces) {
    int f = 0;
    for (const FaceSpec& given : faces) {
        ModelFace& face = g.modelFaces(m, ++f);
        face = ModelFace{};
        // Slot 0 is left empty because the vertices of a face are numbered 1 to 3.
        const Point16 v[4] = {{}, given.a, given.b, given.c};
        for (int k = 1; k <= 3; ++k) {
            face.vertexX[k] = v[k].x;
            face.vertexY[k] = v[k].y;
            face.vertexZ[k] = v[k].z;
        }
        face.texture = given.texture;
        // Vertices 1, 2 and 3 take the texture corners (0, 0), (63, 0) and (63, 63).
        face.texU = {0, 0, 63, 63};
        face.texV = {0, 0, 0, 63};
    }
    g.modelFaceCount(m) = static_cast<int16_t>(f);
}

void ViewScene::setSquareModel(int m, int16_t h, int16_t texture, int16_t z) {
    const int16_t n = static_cast<int16_t>(-h);
    // The two triangles share the diagonal from (-h, -h) to (h, h), so together they cover the
    // square.
    setModel(m, {{{n, n, z}, {h, n, z}, {h, h, z}, texture}, {{n, n, z}, {h, h, z}, {n, h, z}, texture}});
}

int ViewScene::addShip(int m, int16_t x, int16_t y, int16_t z) {
    int s = ++g.shipCount;
    Ship& ship = g.ships(s);
    ship = Ship{};
    ship.classIndex = static_cast<int16_t>(m);
    ship.posX = x;
    ship.posY = y;
    ship.posZ = z;
    ship.life = 100;
    return s;
}

namespace {

const Layer& layerNumbered(const Screen& s, int n) {
    switch (n) {
        case 0: return s.visible;
        case 1: return s.back;
        case 2: return s.spare;
        default: return s.pick;
    }
}

}  // namespace

int ViewScene::count(int layer, int colour) const {
    int n = 0;
    // A negative colour counts each pixel that is not 0.
    for (uint8_t p : layerNumbered(g.screen, layer)) n += colour < 0 ? (p != 0) : (p == colour);
    return n;
}

int ViewScene::pixel(int layer, int x, int y) const { return readPixel(layerNumbered(g.screen, layer), x, y); }

void ViewScene::clearLayers() {
    for (Layer* l : {&g.screen.visible, &g.screen.back, &g.screen.spare, &g.screen.pick}) clearLayer(*l);
}

}  // namespace vx::test
