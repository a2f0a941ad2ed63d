// Each model's distinct vertices, and one ship's vertices turned and projected
// in loops the compiler can run several vertices at a time.
#include "view/model_vertices.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/turn_lanes.h"
#include "base/stop.h"
#include "platform/raster.h"
#include "base/vector_path.h"
#include "view/projection.h"
#include "view/textures.h"

namespace vx {

namespace {

constexpr int paddedCount(int n) { return (n + kVertexLanes - 1) / kVertexLanes * kVertexLanes; }

}  // namespace

void buildModelVertices(const Game& g, int16_t model, int faceCount, ModelVertices& out) {
    out.model = model;
    out.faceCount = faceCount;
    out.count = 0;
    out.normSquared = 0;
    out.x.fill(0);
    out.y.fill(0);
    out.z.fill(0);
    // Open addressing on the packed coordinates; at most 90 keys in 256 slots.
    constexpr uint32_t kSlots = 256;
    std::array<uint8_t, kSlots> slot;
    slot.fill(0xFF);
    std::array<uint64_t, kSlots> key;
    for (int f = 1; f <= faceCount; ++f) {
        const ModelFace& face = g.modelFaces(model, f);
        if (f > kMaxFaces) stopProgram(kSubscriptOutOfRange);
        for (int k = 0; k < 3; ++k) {
            const int16_t x = face.vertexX[k + 1], y = face.vertexY[k + 1], z = face.vertexZ[k + 1];
            const uint64_t packed = (uint64_t{static_cast<uint16_t>(x)} << 32) |
                                    (uint64_t{static_cast<uint16_t>(y)} << 16) | static_cast<uint16_t>(z);
            uint32_t h = static_cast<uint32_t>((packed * 0x9E3779B97F4A7C15ull) >> 56);
            while (slot[h] != 0xFF && key[h] != packed) h = (h + 1) & (kSlots - 1);
            if (slot[h] == 0xFF) {
                const int n = out.count++;
                slot[h] = static_cast<uint8_t>(n);
                key[h] = packed;
                out.x[n] = x;
                out.y[n] = y;
                out.z[n] = z;
            }
            out.vertexOf[f][k] = slot[h];
        }
    }
    // Over the padded lanes (zero beyond count), in 32 bits: each sum is below 3 * 2^30.
    uint32_t most = 0;
    for (int i = 0; i < paddedCount(out.count); ++i) {
        const int32_t x = out.x[i], y = out.y[i], z = out.z[i];
        const uint32_t lengthSquared =
            static_cast<uint32_t>(x * x) + static_cast<uint32_t>(y * y) + static_cast<uint32_t>(z * z);
        most = std::max(most, lengthSquared);
    }
    out.normSquared = most;
}

void turnVertices(const ModelVertices& m, const Rotation& byPitch, const Rotation& byHeading,
                  const Rotation& byCamera, ShipVertices& out) {
    // Pitch, then heading, then camera: each turn over the whole column.
    const int n = paddedCount(m.count);
    std::copy_n(m.x.begin(), n, out.wx.begin());
    std::copy_n(m.y.begin(), n, out.wy.begin());
    std::copy_n(m.z.begin(), n, out.wz.begin());
    for (const Rotation& q : {byPitch, byHeading, byCamera}) turnPoints(q, out.wx.data(), out.wy.data(), out.wz.data(), n);
}

// Each step of rotatePoint turns one pair of coordinates by a matrix
// [[c, -s], [s, c]] / 1024 (c and s two table entries, signs aside), which
// multiplies the pair's length by exactly sqrt(c^2 + s^2) / 1024, and then
// truncates each coordinate toward zero, which only shortens it. So across the
// nine steps of three turns a vertex's length grows at most by the product of
// max(1, that factor); while that bound stays below 2^15, so does every length
// on the way, each step's 32-bit sum stays below 2^25 and each result inside 16
// bits: no step wraps. The squares are held in doubles, each rounding covered
// by a small margin.
int32_t turnedReach(const ModelVertices& m, const Rotation& byPitch, const Rotation& byHeading,
                    const Rotation& byCamera) {
    constexpr double kLimit = 32767.0 * 32767.0, kMargin = 1.0 + 0x1p-40;
    auto growth = [](int32_t c, int32_t s) {
        const double f = (static_cast<double>(c) * c + static_cast<double>(s) * s) * 0x1p-20 * kMargin;
        return f > 1.0 ? f : 1.0;
    };
    auto turn = [&](const Rotation& q) { return growth(q.cb, q.nb) * growth(q.ca, q.na) * growth(q.cc, q.nc); };
    const double lengthSquared =
        static_cast<double>(m.normSquared) * kMargin * turn(byPitch) * turn(byHeading) * turn(byCamera) * kMargin;
    if (!(lengthSquared < kLimit)) return -1;
    return static_cast<int32_t>(std::sqrt(lengthSquared) * kMargin) + 1;
}

// projectVertices puts a vertex at x * scale / d + 160 rounded (and y likewise
// about 100), with x, y, z the centre plus the vertex and d = max(z, 10); with
// every vertex within reach and no 16-bit sum wrapping, x * scale lies between
// the products at the two ends of the centre's x range, and d between 10 and
// dMost. Where even the nearest end of that range is beyond an edge by a whole
// pixel more than rounding needs, every vertex is beyond it. The products are
// kept under 2^31 - 2^12, so neither the 32-bit product nor the rounded
// coordinate can wrap.
bool wholeShipLeftOut(Point16 v, int32_t reach, int32_t scale, int16_t nearDepth) {
    auto within16 = [](int64_t lo, int64_t hi) { return lo >= -32768 && hi <= 32767; };
    const int64_t zLo = int64_t{v.z} - reach, zHi = int64_t{v.z} + reach;
    if (!within16(zLo, zHi)) return false;
    if (zHi < nearDepth) return true;
    const int64_t dMost = std::max<int64_t>(zHi, kMinProjectDepth);
    constexpr int64_t kProductLimit = (int64_t{1} << 31) - (int64_t{1} << 12);
    // Every vertex beyond one end of an axis whose screen centre is at middle (160
    // or 100): its unrounded coordinate below -1, or above 2 middle + 1 (321 or
    // 201, past the last pixel 319 or 199), a clear margin over rounding.
    auto beyond = [&](int16_t coordinate, int64_t middle) {
        const int64_t lo = int64_t{coordinate} - reach, hi = int64_t{coordinate} + reach;
        if (!within16(lo, hi)) return false;
        const int64_t a = lo * scale, b = hi * scale;
        const int64_t least = std::min(a, b), most = std::max(a, b);
        if (least < -kProductLimit || most > kProductLimit) return false;
        return most < -(middle + 1) * dMost || least > (middle + 1) * dMost;
    };
    return beyond(v.x, 160) || beyond(v.y, 100);
}

namespace {

// projectVertices' loop, built twice: for any x86-64 and for AVX2 (four
// divisions at a time). Both make the same correctly rounded divisions and
// roundings (AVX2 alone has no fused multiply-add to change a sum).
[[gnu::always_inline]] inline void projectEach(int count, Point16 v, int32_t scale, int16_t nearDepth,
                                               ShipVertices& out) {
    const int n = paddedCount(count);
    for (int i = 0; i < n; ++i) {
        const int16_t x = add16(v.x, out.wx[i]), y = add16(v.y, out.wy[i]), z = add16(v.z, out.wz[i]);
        const int32_t depth = atLeastMinDepth(z);
        const int32_t px = projectCoordinate(x, scale, depth, kCentreX);
        const int32_t py = projectCoordinate(y, scale, depth, kCentreY);
        out.sx[i] = wrap16(px);
        out.sy[i] = wrap16(py);
        out.outside[i] = static_cast<uint8_t>((z < nearDepth ? kNearerThanNear : 0) | (px < 0 ? kLeftOfScreen : 0) |
                                              (px > kScreenRight ? kRightOfScreen : 0) |
                                              (py < 0 ? kAboveScreen : 0) | (py > kScreenBottom ? kBelowScreen : 0));
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] void projectEachAvx2(int count, Point16 v, int32_t scale, int16_t nearDepth,
                                             ShipVertices& out) {
    projectEach(count, v, scale, nearDepth, out);
}
#endif

}  // namespace

void projectVertices(int count, Point16 v, int32_t scale, int16_t nearDepth, ShipVertices& out) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (vectorPath() == VectorPath::Avx2) return projectEachAvx2(count, v, scale, nearDepth, out);
#endif
    projectEach(count, v, scale, nearDepth, out);
}

}  // namespace vx
