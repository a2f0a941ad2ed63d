// The star sky: single white pixels that turn with the camera but never move
// with its offset, so they read as a sky at a fixed distance.
#include "view/stars.h"

#include <vector>

#include "base/angles.h"
#include "core/game.h"
#include "base/numbers.h"
#include "platform/host.h"
#include "platform/raster.h"

namespace vx {

namespace {
constexpr int kStarColour = 255;  // every star, whatever its own colour field says

// Whether stars 1..count hold the places the sky was made from.
bool sameStars(const StarSkyCache& sky, const Game& g, int count) {
    if (sky.starXyz.size() != static_cast<size_t>(count < 0 ? 0 : count) * 3) return false;
    const int16_t* p = sky.starXyz.data();
    for (int i = 1; i <= count; ++i, p += 3) {
        const Star& s = g.stars(i);
        if (s.x != p[0] || s.y != p[1] || s.z != p[2]) return false;
    }
    return true;
}

}  // namespace

void drawStars(Game& g) {
    Layer& layer = g.screen.back;
    const int16_t count = g.starCount;
    // A count beyond the table stops at its first star outside, after drawing the
    // ones before it: the plain walk below does just that, so no sky is kept then.
    const bool inTable = count <= g.stars.upper();
    StarSkyCache& sky = g.starSky;
    // The sky turns with the camera angles alone (and its scale): while those and
    // the stars are as they were, its pixels are the same.
    if (inTable && sky.valid && sky.cameraPitch == g.cameraPitch && sky.cameraYaw == g.cameraYaw &&
        sky.viewScale == g.viewScale && sameStars(sky, g, count)) {
        for (uint16_t p : sky.pixels) layer[p] = kStarColour;
        return;
    }
    sky.valid = false;
    sky.pixels.clear();

    const int32_t scale = add32(g.viewScale, 50);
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
        const int x = add16(px, 160), y = add16(py, 100);
        setPixel(layer, x, y, kStarColour);
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
            sky.pixels.push_back(static_cast<uint16_t>(y * kScreenWidth + x));
    }
    if (inTable) {
        sky.valid = true;
        sky.cameraPitch = g.cameraPitch;
        sky.cameraYaw = g.cameraYaw;
        sky.viewScale = g.viewScale;
        sky.starXyz.clear();
        for (int i = 1; i <= count; ++i) {
            const Star& s = g.stars(i);
            sky.starXyz.insert(sky.starXyz.end(), {s.x, s.y, s.z});
        }
    }
}

}  // namespace vx
