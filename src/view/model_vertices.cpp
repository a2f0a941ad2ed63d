// Each model's distinct vertices, and one ship's vertices turned and projected
// in loops the compiler can run several vertices at a time.
#include "view/model_vertices.h"

#include "base/numbers.h"
#include "base/stop.h"
#include "platform/raster.h"
#include "view/projection_lanes.h"
#include "view/textures.h"

namespace vx {

namespace {

constexpr int paddedCount(int n) { return (n + kVertexLanes - 1) / kVertexLanes * kVertexLanes; }

// The entries of one rotation as 16-bit factors, with the negations rotatePoint
// applies to a coordinate moved onto the factor: (-p) * f and p * (-f) agree
// modulo 2^32, and -f fits 16 bits where -p (for p = -32768) would not.
struct Factors16 {
    int16_t cb, nb, negNb, ca, na, negNa, cc, nc, negNc;
};

bool fits16(int32_t f) { return f >= -32767 && f <= 32767; }

bool fitsFactors16(const Rotation& q) {
    return fits16(q.ca) && fits16(q.na) && fits16(q.cb) && fits16(q.nb) && fits16(q.cc) && fits16(q.nc);
}

Factors16 factors16(const Rotation& q) {
    auto s = [](int32_t f) { return static_cast<int16_t>(f); };
    return {s(q.cb), s(q.nb), s(-q.nb), s(q.ca), s(q.na), s(-q.na), s(q.cc), s(q.nc), s(-q.nc)};
}

// a * b + c * d for 16-bit values, the products exact in 32 bits and the sum
// wrapping as detail::sum32's does.
inline uint32_t dot16(int16_t a, int16_t b, int16_t c, int16_t d) {
    return static_cast<uint32_t>(int32_t{a} * b) + static_cast<uint32_t>(int32_t{c} * d);
}

inline int16_t scaled16(uint32_t sum) { return detail::scaled(static_cast<int32_t>(sum)); }

// rotatePoint(q, p) for factors f of q.
inline void turn16(const Factors16& f, int16_t& x, int16_t& y, int16_t& z) {
    const int16_t x1 = scaled16(dot16(x, f.cb, z, f.negNb));
    const int16_t z1 = scaled16(dot16(x, f.nb, z, f.cb));
    const int16_t rz = scaled16(dot16(z1, f.ca, y, f.negNa));
    const int16_t z2 = scaled16(dot16(z1, f.na, y, f.ca));
    x = scaled16(dot16(x1, f.cc, z2, f.nc));
    y = scaled16(dot16(z2, f.cc, x1, f.negNc));
    z = rz;
}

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
    if (fitsFactors16(byPitch) && fitsFactors16(byHeading) && fitsFactors16(byCamera)) {
        const Factors16 p = factors16(byPitch), h = factors16(byHeading), c = factors16(byCamera);
        for (int i = 0; i < n; ++i) {
            int16_t x = m.x[i], y = m.y[i], z = m.z[i];
            turn16(p, x, y, z);
            turn16(h, x, y, z);
            turn16(c, x, y, z);
            out.wx[i] = x;
            out.wy[i] = y;
            out.wz[i] = z;
        }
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

void projectVertices(int count, Point16 v, int32_t scale, int16_t nearDepth, ShipVertices& out) {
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
