// The star sky: single white pixels that turn with the camera but never move
// with its offset, so they read as a sky at a fixed distance.
#include "view/stars.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/angles.h"
#include "base/numbers.h"
#include "base/turn_lanes.h"
#include "core/game.h"
#include "platform/raster.h"
#include "view/projection.h"

namespace vx {

namespace {
constexpr int kStarColour = 255;  // every star, whatever its own colour field says

// The sky keeps each star as the 8 bytes of its record; only x, y and z count.
static_assert(sizeof(Star) == sizeof(uint64_t) && std::is_trivially_copyable_v<Star>);
uint64_t placeBits() {
    const Star place{-1, -1, -1, 0};
    uint64_t bits;
    std::memcpy(&bits, &place, sizeof bits);
    return bits;
}

// Whether stars 1..count (all inside the table) hold the places the sky was made
// from. No early exit: a plain pass over both arrays that the compiler vectorises.
bool sameStars(const StarSkyCache& sky, const Game& g, int count) {
    const size_t n = static_cast<size_t>(std::max(count, 0));
    if (sky.stars.size() != n) return false;
    if (n == 0) return true;
    const uint64_t place = placeBits();
    const Star* stars = &g.stars(1);
    uint64_t diff = 0;
    for (size_t i = 0; i < n; ++i) {
        uint64_t now;
        std::memcpy(&now, stars + i, sizeof now);
        diff |= (now ^ sky.stars[i]) & place;
    }
    return diff == 0;
}

// Stars are turned and projected a block at a time: first every star of the
// block into arrays (no branch, so the compiler vectorises it), then the pixels
// in star order.
constexpr int kBlock = 256;

// Turns and projects stars[0..n) and appends the layer offsets of those that land
// on the layer to out, in star order; returns how many it appended.
int projectBlock(const Star* stars, int n, const Rotation& q, int32_t scale, uint16_t* out) {
    std::array<int16_t, kBlock> rx, ry, rz;
    for (int k = 0; k < n; ++k) {
        // Stars sit around (0, 0, 100): turned about that point, not about the viewer.
        rx[k] = stars[k].x;
        ry[k] = stars[k].y;
        rz[k] = sub16(stars[k].z, 100);
    }
    turnPoints(q, rx.data(), ry.data(), rz.data(), n);
    std::array<uint16_t, kBlock> offset;
    std::array<uint8_t, kBlock> lands;
    for (int k = 0; k < n; ++k) {
        const int32_t depth = add16(rz[k], 100);
        const int32_t front = depth >= 1;
        // A star behind the viewer is divided by 1 and then dropped: no lane ever
        // divides by zero. The sky's centre is added after the rounding, in 16 bits.
        const int32_t d = std::max(depth, 1);
        const int32_t sx = add16(wrap16(projectCoordinate(rx[k], scale, d, 0.0)), 160);
        const int32_t sy = add16(wrap16(projectCoordinate(ry[k], scale, d, 0.0)), 100);
        lands[k] = static_cast<uint8_t>(front & (static_cast<uint32_t>(sx) < kScreenWidth) &
                                        (static_cast<uint32_t>(sy) < kScreenHeight));
        offset[k] = static_cast<uint16_t>(sy * kScreenWidth + sx);
    }
    int m = 0;
    for (int k = 0; k < n; ++k) {
        out[m] = offset[k];
        m += lands[k];
    }
    return m;
}

}  // namespace

void drawStars(Game& g) {
    Layer& layer = g.screen.back;
    // Start-up makes the table of exactly starCount stars; the checked read of
    // the last one keeps every read below inside it.
    const int count = std::max<int>(g.starCount, 0);
    if (count > 0) (void)g.stars(count);
    StarSkyCache& sky = g.starSky;
    // The sky turns with the camera angles alone (and its scale): while those and
    // the stars are as they were, its pixels are the same.
    if (sky.valid && sky.cameraPitch == g.cameraPitch && sky.cameraYaw == g.cameraYaw &&
        sky.viewScale == g.viewScale && sameStars(sky, g, count)) {
        for (uint16_t p : sky.pixels) layer[p] = kStarColour;
        return;
    }
    sky.valid = false;
    sky.pixels.clear();

    const int32_t scale = add32(g.viewScale, 50);
    const Rotation view = rotationOf(g.cosTable, g.cameraPitch, g.cameraYaw, 0);
    std::array<uint16_t, kBlock> landed;
    for (int first = 1; first <= count; first += kBlock) {
        const int n = std::min(kBlock, count - first + 1);
        const int m = projectBlock(&g.stars(first), n, view, scale, landed.data());
        for (int k = 0; k < m; ++k) layer[landed[k]] = kStarColour;
        sky.pixels.insert(sky.pixels.end(), landed.begin(), landed.begin() + m);
    }

    sky.valid = true;
    sky.cameraPitch = g.cameraPitch;
    sky.cameraYaw = g.cameraYaw;
    sky.viewScale = g.viewScale;
    sky.stars.resize(static_cast<size_t>(count));
    if (count > 0) std::memcpy(sky.stars.data(), &g.stars(1), sizeof(Star) * static_cast<size_t>(count));
}

}  // namespace vx
