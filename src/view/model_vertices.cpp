// Each model's distinct vertices, and one ship's vertices turned and projected
// in loops the compiler can run several vertices at a time.
#include "view/model_vertices.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/turn_lanes.h"
#include "base/stop.h"
#include "platform/raster.h"
#include "view/projection_lanes.h"
#include "view/textures.h"

namespace vx {

namespace {

constexpr int paddedCount(int n) { return (n + kVertexLanes - 1) / kVertexLanes * kVertexLanes; }

}  // namespace

void buildModelVertices(const Game& g, int16_t model, int faceCount, ModelVertices& out) {
    out.model = model;
    out.faceCount = faceCount;
    out.count = 0;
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
}

void turnVertices(const ModelVertices& m, const Rotation& byPitch, const Rotation& byHeading,
                  const Rotation& byCamera, ShipVertices& out) {
    const int n = paddedCount(m.count);
    if (fitsRotation16(byPitch) && fitsRotation16(byHeading) && fitsRotation16(byCamera)) {
        // Pitch, then heading, then camera: each turn over the whole column.
        std::copy_n(m.x.begin(), n, out.wx.begin());
        std::copy_n(m.y.begin(), n, out.wy.begin());
        std::copy_n(m.z.begin(), n, out.wz.begin());
        for (const Rotation& q : {byPitch, byHeading, byCamera})
            turnPoints16(rotation16(q), out.wx.data(), out.wy.data(), out.wz.data(), n);
    } else {
        // Table entries beyond 16 bits (never the game's own table): the plain turns.
        for (int i = 0; i < n; ++i) {
            const Point16 w = rotatePoint(
                byCamera, rotatePoint(byHeading, rotatePoint(byPitch, Point16{m.x[i], m.y[i], m.z[i]})));
            out.wx[i] = w.x;
            out.wy[i] = w.y;
            out.wz[i] = w.z;
        }
    }
}

// Built twice where the compiler can (GCC on x86-64): for AVX2, four divisions at
// a time, and for any x86-64; the one the processor runs is chosen as the program
// starts. Both make the same correctly rounded divisions and roundings (AVX2
// alone has no fused multiply-add to change a sum).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VX_PROJECTION_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VX_PROJECTION_CLONES
#endif

VX_PROJECTION_CLONES void projectVertices(int count, Point16 v, int32_t scale, int16_t nearDepth, ShipVertices& out) {
    const int n = paddedCount(count);
    // projectPoint32(add16(v.x, w.x), add16(v.y, w.y), atLeastMinDepth(add16(v.z, w.z)), scale):
    // the same 32-bit products, the same real division and centre sum, the same rounding.
    const uint32_t uscale = static_cast<uint32_t>(scale);
    for (int i = 0; i < n; ++i) {
        const int16_t x = add16(v.x, out.wx[i]), y = add16(v.y, out.wy[i]), z = add16(v.z, out.wz[i]);
        const int32_t mx = static_cast<int32_t>(static_cast<uint32_t>(int32_t{x}) * uscale);
        const int32_t my = static_cast<int32_t>(static_cast<uint32_t>(int32_t{y}) * uscale);
        const double d = static_cast<double>(atLeastMinDepth(z));
        const int32_t px = roundedLow32(static_cast<double>(mx) / d + 160.0);
        const int32_t py = roundedLow32(static_cast<double>(my) / d + 100.0);
        out.sx[i] = wrap16(px);
        out.sy[i] = wrap16(py);
        out.outside[i] = static_cast<uint8_t>((z < nearDepth ? kNearerThanNear : 0) | (px < 0 ? kLeftOfScreen : 0) |
                                              (px > kScreenRight ? kRightOfScreen : 0) |
                                              (py < 0 ? kAboveScreen : 0) | (py > kScreenBottom ? kBelowScreen : 0));
    }
}

}  // namespace vx
