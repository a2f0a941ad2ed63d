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
#include "view/projection_lanes.h"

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
// on the layer to out, in star order; returns how many it appended. With the
// rotation in 16-bit factors (q16, when the entries fit) the turn runs in 16-bit
// lanes; otherwise through rotatePoint. Both give rotatePoint's result exactly.
int projectBlock(const Star* stars, int n, const Rotation& q, const Rotation16* q16, int32_t scale, uint16_t* out) {
    std::array<int16_t, kBlock> rx, ry, rz;
    for (int k = 0; k < n; ++k) {
        // Stars sit around (0, 0, 100): turned about that point, not about the viewer.
        rx[k] = stars[k].x;
        ry[k] = stars[k].y;
        rz[k] = sub16(stars[k].z, 100);
    }
    if (q16 != nullptr) {
        turnPoints16(*q16, rx.data(), ry.data(), rz.data(), n);
    } else {
        for (int k = 0; k < n; ++k) {
            const Point16 r = rotatePoint(q, {rx[k], ry[k], rz[k]});
            rx[k] = r.x, ry[k] = r.y, rz[k] = r.z;
        }
    }
    const uint32_t s = static_cast<uint32_t>(scale);
    std::array<uint16_t, kBlock> offset;
    std::array<uint8_t, kBlock> lands;
    for (int k = 0; k < n; ++k) {
        const int32_t depth = add16(rz[k], 100);
        const int32_t front = depth >= 1;
        // A star behind the viewer is divided by 1 and then dropped: no lane ever
        // divides by zero or makes a value that does not convert. The quotients
        // stay within 32 bits, inside roundedLow32's bound.
        const double d = static_cast<double>(std::max(depth, 1));
        const double px = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(int32_t{rx[k]}) * s)) / d;
        const double py = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(int32_t{ry[k]}) * s)) / d;
        const int32_t sx = add16(wrap16(roundedLow32(px)), 160);
        const int32_t sy = add16(wrap16(roundedLow32(py)), 100);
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
    const int16_t count = g.starCount;
    // A count beyond the table stops at its first star outside, after drawing the
    // ones before it; no sky is kept then.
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

    // Stars read straight from the table: 1..direct.
    const int direct = std::max(0, std::min<int>(count, g.stars.upper()));
    const int32_t scale = add32(g.viewScale, 50);
    const Rotation view = rotationOf(g.cosTable, g.cameraPitch, g.cameraYaw, 0);
    const Rotation16 view16 = rotation16(view);
    const Rotation16* narrow = fitsRotation16(view) ? &view16 : nullptr;
    std::array<uint16_t, kBlock> landed;
    for (int first = 1; first <= direct; first += kBlock) {
        const int n = std::min(kBlock, direct - first + 1);
        const int m = projectBlock(&g.stars(first), n, view, narrow, scale, landed.data());
        for (int k = 0; k < m; ++k) layer[landed[k]] = kStarColour;
        sky.pixels.insert(sky.pixels.end(), landed.begin(), landed.begin() + m);
    }
    // The first star past the table stops the program here, as the checked read does.
    if (!inTable) {
        (void)g.stars(direct + 1);
        return;
    }

    sky.valid = true;
    sky.cameraPitch = g.cameraPitch;
    sky.cameraYaw = g.cameraYaw;
    sky.viewScale = g.viewScale;
    sky.stars.resize(static_cast<size_t>(direct));
    if (direct > 0) std::memcpy(sky.stars.data(), &g.stars(1), sizeof(Star) * static_cast<size_t>(direct));
}

}  // namespace vx
