// The explosion: a quad around the ship in textures 10, 11, 12, 11.
#include "view/explosion.h"

#include "base/numbers.h"
#include "core/game.h"
#include "platform/raster.h"
#include "view/camera.h"
#include "view/textures.h"

namespace vx {

namespace {

// Returns 0 for a frame outside 1..4, which makes drawExplosion draw nothing and
// advanceExplosionClock count no tick.
int16_t stepTexture(int16_t explosionFrame) {
    switch (explosionFrame) {
        case 1: return 10;
        case 2: return 11;
        case 3: return 12;
        case 4: return 11;
        default: return 0;
    }
}

}  // namespace

void drawExplosion(Game& g, Ship& ship) {
    Point16 v = cameraTransform(g, ship.posX, ship.posY, ship.posZ);
    int16_t d = atLeastMinDepth(v.z);
    const ModelExtent& e = g.modelExtent(ship.classIndex);
    // Half sizes are twice the model's extents: an extentX of 50 gives a quad from v.x - 100 to
    // v.x + 100.
    int16_t hw = mul16(2, e.extentX);
    int16_t hh = mul16(2, e.extentY);
    // Both corners use the centre's clamped depth, so the quad is an upright rectangle that does
    // not turn with the ship.
    ScreenPoint16 lt = projectPoint16(sub16(v.x, hw), sub16(v.y, hh), d, g.viewScale);
    ScreenPoint16 rb = projectPoint16(add16(v.x, hw), add16(v.y, hh), d, g.viewScale);

    const int16_t texture = stepTexture(ship.explosionFrame);
    if (texture != 0) {
        if (const Sprite* image = loadedTexture(g, texture)) {
            Layer& layer = g.screen.back;
            // The second triangle's texture corners are not a mirror of the first's;
            // the picture depends on exactly these.
            drawTexturedTriangle(layer, {lt.x, lt.y, 0, 0}, {rb.x, lt.y, 60, 0}, {rb.x, rb.y, 60, 60}, *image);
            drawTexturedTriangle(layer, {lt.x, lt.y, 0, 60}, {rb.x, rb.y, 60, 0}, {lt.x, rb.y, 60, 60}, *image);
        }
    }
    advanceExplosionClock(ship);
}

void advanceExplosionClock(Ship& ship) {
    if (stepTexture(ship.explosionFrame) != 0) ship.explosionTicks = add16(ship.explosionTicks, 1);
    // Ticks run 1, 2, 3 within a step; the third moves to the next frame and restarts the count.
    if (ship.explosionTicks > 2) {
        ship.explosionFrame = add16(ship.explosionFrame, 1);
        ship.explosionTicks = 0;
    }
    // Frame 5 becomes 0 in the same call, so drawing never meets it.
    if (ship.explosionFrame > 4) ship.explosionFrame = 0;
}

}  // namespace vx
