// The star sky: single white pixels that turn with the camera but never move
// with its offset, so they read as a sky at a fixed distance.
#include "view/stars.h"

#include "base/angles.h"
#include "core/game.h"
#include "base/numbers.h"
#include "platform/host.h"
#include "platform/raster.h"

namespace vx {

namespace {
constexpr int kStarColour = 255;  // every star, whatever its own colour field says
}

void drawStars(Game& g) {
    Layer& layer = g.screen.back;
    const int32_t scale = add32(g.viewScale, 50);
    const int16_t count = g.starCount;
    const Rotation view = rotationOf(g.cosTable, g.cameraPitch, g.cameraYaw, 0);
    for (int i = 1; i <= count; ++i) {
        const Star& s = g.stars(i);
        // Stars sit around (0, 0, 100): turn them about that point, not about the viewer.
        const Point16 r = rotatePoint(view, {s.x, s.y, sub16(s.z, 100)});
        int16_t depth = add16(r.z, 100);
        if (depth < 1) continue;
        int16_t px = round16(static_cast<double>(mul32(r.x, scale)) / depth);
        int16_t py = round16(static_cast<double>(mul32(r.y, scale)) / depth);
        // The pixel operation skips anything off the layer; no other bounds test.
        setPixel(layer, add16(px, 160), add16(py, 100), kStarColour);
    }
}

}  // namespace vx
