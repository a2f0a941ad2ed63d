// The star sky: single white pixels that turn with the camera but never move
// with its offset, so they read as a sky at a fixed distance.
#include "view/stars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/angles.h"
#include "base/numbers.h"
#include "core/game.h"
#include "platform/raster.h"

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
// on the layer to out, in star order; returns how many it appended. Coef holds
// the rotation's table entries: int16_t when they all fit (the game's are at
// most 1024), so the products are 16 x 16 bits, which plain x86-64 multiplies
// eight at a time; uint32_t otherwise. Both give rotatePoint's wrapping 32-bit
// sums exactly.
template <class Coef>
int projectBlock(const Star* stars, int n, const Rotation& q, int32_t scale, uint16_t* out) {
    std::array<int16_t, kBlock> ox, oy, oz;
    for (int k = 0; k < n; ++k) {
        ox[k] = stars[k].x;
        oy[k] = stars[k].y;
        oz[k] = stars[k].z;
    }
    const Coef ca = static_cast<Coef>(q.ca), na = static_cast<Coef>(q.na);
    const Coef cb = static_cast<Coef>(q.cb), nb = static_cast<Coef>(q.nb);
    const Coef cc = static_cast<Coef>(q.cc), nc = static_cast<Coef>(q.nc);
    // a * c as the wrapping 32-bit product: a is a 16-bit value.
    auto mul = [](int16_t a, Coef c) -> uint32_t {
        if constexpr (sizeof(Coef) == 2)
            return static_cast<uint32_t>(int32_t{a} * int32_t{c});  // at most 2^30
        else
            return static_cast<uint32_t>(int32_t{a}) * c;
    };
    // The truncating /1024 of a sum kept to its low 16 bits, as rotatePoint does.
    auto scaled = [](uint32_t sum) -> int16_t {
        const int32_t v = static_cast<int32_t>(sum);
        const int32_t bias = static_cast<int32_t>(static_cast<uint32_t>(v >> 31) & 1023u);
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>((v + bias) >> 10) & 0xFFFFu));
    };
    // Round half to even as roundHalfEven does: |v| < 2^31 here, and for v = 0
    // the sum gives 0 as well.
    auto roundEven = [](double v) -> int32_t {
        const double k = std::copysign(4503599627370496.0, v);
        return static_cast<int32_t>((v + k) - k);
    };
    const uint32_t s = static_cast<uint32_t>(scale);
    std::array<uint16_t, kBlock> offset;
    std::array<uint8_t, kBlock> lands;
    for (int k = 0; k < n; ++k) {
        const int16_t x = ox[k], y = oy[k];
        // Stars sit around (0, 0, 100): turned about that point, not about the viewer.
        const int16_t z = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(oz[k]) - 100u));
        // x * cb + (-z) * nb and so on: the same sums modulo 2^32 as a difference.
        const int16_t x1 = scaled(mul(x, cb) - mul(z, nb));
        const int16_t z1 = scaled(mul(x, nb) + mul(z, cb));
        const int16_t rz = scaled(mul(z1, ca) - mul(y, na));
        const int16_t z2 = scaled(mul(z1, na) + mul(y, ca));
        const int16_t rx = scaled(mul(x1, cc) + mul(z2, nc));
        const int16_t ry = scaled(mul(z2, cc) - mul(x1, nc));
        const int32_t depth = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(rz) + 100u));
        const int32_t front = depth >= 1;
        // A star behind the viewer is divided by 1 and then dropped: no lane ever
        // divides by zero or makes a value that does not convert.
        const double d = static_cast<double>(std::max(depth, 1));
        const double px = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(int32_t{rx}) * s)) / d;
        const double py = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(int32_t{ry}) * s)) / d;
        const int32_t sx = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(roundEven(px)) + 160u));
        const int32_t sy = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(roundEven(py)) + 100u));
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

bool fits16(int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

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
    const bool narrow = fits16(view.ca) && fits16(view.na) && fits16(view.cb) && fits16(view.nb) &&
                        fits16(view.cc) && fits16(view.nc);
    std::array<uint16_t, kBlock> landed;
    for (int first = 1; first <= direct; first += kBlock) {
        const int n = std::min(kBlock, direct - first + 1);
        const int m = narrow ? projectBlock<int16_t>(&g.stars(first), n, view, scale, landed.data())
                             : projectBlock<uint32_t>(&g.stars(first), n, view, scale, landed.data());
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
