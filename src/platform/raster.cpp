// Raster primitives on 320x200 one-byte layers.
//
// Triangle coverage rule (shared by the flat and the textured triangle, so the
// pick layer matches the picture pixel for pixel): a pixel is covered when its
// centre (x + 0.5, y + 0.5) lies inside the triangle; a centre exactly on an
// edge belongs to the triangle when that edge is a left edge (the triangle lies
// to its right). With whole-number vertices no centre can lie on a horizontal
// edge, so two triangles sharing an edge cover each pixel along it exactly once.
// Vertex and texture coordinates are 16-bit values, as the game passes them;
// all edge arithmetic is done in 64 bits, so no input can overflow, and rows
// and spans are cut to the layer before any pixel is visited.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "base/numbers.h"
#include "platform/fill_sums.h"
#include "platform/raster.h"

namespace vx {

namespace {

bool inside(int64_t x, int64_t y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

using Point = EdgePoint;

// Walks the two parts of a triangle, the rows above its middle vertex and the rows
// from it down, cut to the layer's rows: rows(left, right, from, to) with the
// edges at row from, for every part with rows. The points hold 16-bit values
// (EdgeColumns relies on it).
template <typename Rows>
void forEachPart(Point a, Point b, Point c, Rows&& rows) {
    if (a.y > b.y) std::swap(a, b);
    if (b.y > c.y) std::swap(b, c);
    if (a.y > b.y) std::swap(a, b);
    int64_t cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (cross == 0) return;  // no area, no pixel centre strictly inside
    const bool longEdgeLeft = cross > 0;
    const int64_t yTop = std::max<int64_t>(a.y, 0);
    const int64_t yEnd = std::min<int64_t>(c.y - 1, kScreenHeight - 1);
    if (yTop > yEnd) return;
    EdgeColumns longEdge(a, c, yTop);
    // Rows whose centre y + 0.5 lies above b (y < b.y) meet the short edge a-b,
    // the others b-c; the long edge a-c runs on through both.
    auto part = [&](Point p0, Point p1, int64_t from, int64_t to) {
        if (from > to) return;
        EdgeColumns shortEdge(p0, p1, from);
        if (longEdgeLeft)
            rows(longEdge, shortEdge, from, to);
        else
            rows(shortEdge, longEdge, from, to);
    };
    part(a, b, yTop, std::min<int64_t>(b.y - 1, yEnd));
    part(b, c, std::max<int64_t>(b.y, yTop), yEnd);
}

// Walks the rows of a triangle and hands each clipped span [xl, xr] to span(y, xl, xr).
template <typename Span>
void forEachSpan(Point a, Point b, Point c, Span&& span) {
    forEachPart(a, b, c, [&span](EdgeColumns& left, EdgeColumns& right, int64_t from, int64_t to) {
        for (int64_t y = from; y <= to; ++y) {
            const int64_t xl = std::max<int64_t>(left.column(), 0);
            const int64_t xr = std::min<int64_t>(right.column() - 1, kScreenRight);
            if (xl <= xr) span(static_cast<int>(y), static_cast<int>(xl), static_cast<int>(xr));
            left.nextRow();
            right.nextRow();
        }
    });
}

Point point16(int x, int y) { return {wrap16(x), wrap16(y)}; }

// Texel (u AND 63, v AND 63) of a 64x64 image. A texture of any other shape is
// read as a 64x64 image padded with colour 0, never outside its pixels.
const uint8_t* texelsOf(const Sprite& texture, std::array<uint8_t, 64 * 64>& padded) {
    if (texture.width == 64 && texture.height == 64 && texture.pixels.size() >= 64 * 64) return texture.pixels.data();
    padded.fill(0);
    int w = std::clamp<int>(texture.width, 0, 64), h = std::clamp<int>(texture.height, 0, 64);
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) {
            size_t i = static_cast<size_t>(v) * texture.width + u;
            if (i < texture.pixels.size()) padded[v * 64 + u] = texture.pixels[i];
        }
    return padded.data();
}

// ceil(n 2^58 / den) modulo 2^64, exactly, for |n|, den < 2^53 and den > 0:
// floor(n / den) shifted up, plus the remainder's share, an integer division of
// 128-bit values.
uint64_t exactSum(int64_t n, int64_t den) {
    const int64_t whole = floorDivDouble(n, den);
    const unsigned __int128 rem = static_cast<uint64_t>(n - whole * den), d = static_cast<uint64_t>(den);
    return (static_cast<uint64_t>(whole) << 58) + static_cast<uint64_t>(((rem << 58) + d - 1) / d);
}

// The sums of the texel walk. Each texture coordinate t (u or v) is the plane
// through the vertices: t(x, y) = ta + floor(N / den), N = du (2(x - a.x) + 1) +
// dv (2(y - a.y) + 1), den = 2 |d|, d the doubled signed area (slopes()).
//
// The walk holds N / den in units of 2^-58 modulo 2^64 (the top 6 bits are t's
// low 6 bits) from the corner (x0, y0) of the triangle's box cut to the layer,
// adding a growth per column and per row. Each of the three is above its true
// value by less than E units, so i <= 319 columns and j <= 199 rows on the sum is
// above N 2^58 / den by less than 519 E, under the 2^58 / den units between a
// non-whole N / den and the next whole number: the top 6 bits are exact.
struct TexelSums {
    uint64_t u0, v0, uCol, vCol, uRow, vRow;  // at the corner, per column, per row
    int64_t x0, y0;

    // du and dv of the coordinate t taking ta, tb, tc at a, b, c.
    static void slopes(int64_t d, Point a, Point b, Point c, int64_t ta, int64_t tb, int64_t tc, int64_t& du,
                       int64_t& dv) {
        du = (tb - ta) * (c.y - a.y) - (tc - ta) * (b.y - a.y);
        dv = (b.x - a.x) * (tc - ta) - (c.x - a.x) * (tb - ta);
        if (d < 0) {
            du = -du;
            dv = -dv;
        }
    }
    static bool small(int64_t n) { return n > -kOneDivisionLimit && n < kOneDivisionLimit; }

    // The sums of the corner numerators of u and v, and of the growths of u and v
    // per column and per row, n = {nu, nv, uCol, uRow, vCol, vRow}, through sum().
    template <typename Sum>
    void take(int64_t tu, int64_t tv, const int64_t (&n)[6], Sum sum) {
        u0 = (static_cast<uint64_t>(tu) << 58) + sum(n[0]);
        v0 = (static_cast<uint64_t>(tv) << 58) + sum(n[1]);
        uCol = sum(n[2]);
        uRow = sum(n[3]);
        vCol = sum(n[4]);
        vRow = sum(n[5]);
    }
    [[gnu::cold]] void takeExact(int64_t tu, int64_t tv, const int64_t (&n)[6], int64_t den) {
        take(tu, tv, n, [den](int64_t k) { return exactSum(k, den); });
    }

    // The vertices hold 16-bit values: |du|, |dv| < 2^33, every numerator below
    // 2^52 in size and den < 2^35.
    [[gnu::always_inline]] TexelSums(int64_t d, Point a, Point b, Point c, const TexVertex& ta, const TexVertex& tb,
                                     const TexVertex& tc) {
        int64_t du, dv, eu, ev;
        slopes(d, a, b, c, wrap16(ta.u), wrap16(tb.u), wrap16(tc.u), du, dv);
        slopes(d, a, b, c, wrap16(ta.v), wrap16(tb.v), wrap16(tc.v), eu, ev);
        const int64_t den = 2 * (d < 0 ? -d : d);
        x0 = std::max<int64_t>(std::min({a.x, b.x, c.x}), 0);
        y0 = std::max<int64_t>(std::min({a.y, b.y, c.y}), 0);
        const int64_t cx = 2 * (x0 - a.x) + 1, cy = 2 * (y0 - a.y) + 1;
        const int64_t n[6] = {du * cx + dv * cy, eu * cx + ev * cy, 2 * du, 2 * dv, 2 * eu, 2 * ev};
        // Every triangle of on-screen size: sumAbove, E = 6 2^26, with 519 E
        // under 2^58 / den for den <= kEstimatedDenLimit. Any other: E = 1.
        if (den <= kEstimatedDenLimit && small(n[0]) && small(n[1]) && small(n[2]) && small(n[3]) && small(n[4]) &&
            small(n[5])) {
            const double perDen = 4294967296.0 / static_cast<double>(den);
            take(wrap16(ta.u), wrap16(ta.v), n,
                 [perDen](int64_t k) { return static_cast<uint64_t>(sumAbove(k, perDen)) << 26; });
        } else {
            takeExact(wrap16(ta.u), wrap16(ta.v), n, den);
        }
    }
};

// The texel walk along one span: u and v in units of 2^-58 modulo 2^64, the
// texel's column and row in their top 6 bits.
template <bool kFlat>
inline void texelSpan(uint8_t* row, uint8_t* flatRow, uint8_t colour, int xl, int xr, uint64_t u, uint64_t v,
                      uint64_t su, uint64_t sv, const uint8_t* texels) {
    uint8_t* const rowEnd = row + xr + 1;
    uint8_t* const flatEnd = kFlat ? flatRow + xr + 1 : nullptr;
    for (int64_t i = int64_t{xl} - xr - 1; i < 0; ++i) {
        if constexpr (kFlat) flatEnd[i] = colour;  // first: when flat is layer, the texel wins
        rowEnd[i] = texels[((v >> 52) & 0xFC0u) | (u >> 58)];
        u += su;
        v += sv;
    }
}

// The textured triangle, and when kFlat the same pixels in one colour on flat
// too (the coverage is the same, so one walk serves both). Aligned to 64 bytes
// so that its span loops lie alike in every program linking it: their speed
// depends on where they lie.
template <bool kFlat>
[[gnu::aligned(64)]] void texturedTriangle(Layer& layer, TexVertex a, TexVertex b, TexVertex c, const Sprite& texture,
                                           Layer* flat, uint8_t colour) {
    std::array<uint8_t, 64 * 64> padded;
    const uint8_t* texels = texelsOf(texture, padded);
    Point pa = point16(a.x, a.y), pb = point16(b.x, b.y), pc = point16(c.x, c.y);
    const int64_t d = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
    if (d == 0) return;  // no area: no pixel (forEachPart would find none)
    uint8_t* const pixels = layer.data();
    uint8_t* const flatPixels = kFlat ? flat->data() : nullptr;
    const TexelSums sums(d, pa, pb, pc, a, b, c);
    // The walk's value at pixel (x, y) is u0 + (y - y0) uRow + (x - x0) uCol
    // modulo 2^64; the same sum regrouped as (u0 - y0 uRow - x0 uCol) + y uRow
    // + x uCol lets each row carry its value at column 0 from the row before
    // with one add. The right edge is held one column to the left (its sum less
    // one whole), which is the span's last column.
    const uint64_t uCol = sums.uCol, vCol = sums.vCol, uRow = sums.uRow, vRow = sums.vRow;
    const uint64_t x0 = static_cast<uint64_t>(sums.x0), y0 = static_cast<uint64_t>(sums.y0);
    const uint64_t uOrigin = sums.u0 - y0 * uRow - x0 * uCol, vOrigin = sums.v0 - y0 * vRow - x0 * vCol;
    forEachPart(pa, pb, pc, [&](EdgeColumns& left, EdgeColumns& right, int64_t from, int64_t to) {
        int64_t l = left.acc, r = right.acc - (int64_t{1} << 32);
        const int64_t ls = left.step, rs = right.step;
        uint64_t uy = uOrigin + static_cast<uint64_t>(from) * uRow, vy = vOrigin + static_cast<uint64_t>(from) * vRow;
        int64_t rowAt = from * kScreenWidth;
        for (int64_t n = to - from; n >= 0; --n) {
            const int64_t xl = std::max<int64_t>(l >> 32, 0), xr = std::min<int64_t>(r >> 32, kScreenRight);
            if (xl <= xr)
                texelSpan<kFlat>(pixels + rowAt, kFlat ? flatPixels + rowAt : nullptr, colour, static_cast<int>(xl),
                                 static_cast<int>(xr), uy + static_cast<uint64_t>(xl) * uCol,
                                 vy + static_cast<uint64_t>(xl) * vCol, uCol, vCol, texels);
            l += ls;
            r += rs;
            uy += uRow;
            vy += vRow;
            rowAt += kScreenWidth;
        }
        left.acc = l;  // the long edge runs on into the next part
        right.acc = r + (int64_t{1} << 32);
    });
}

}  // namespace

void clearLayer(Layer& layer, uint8_t colour) { layer.fill(colour); }

void copyLayer(const Layer& from, Layer& to) { to = from; }

void setPixel(Layer& layer, int x, int y, int colour) {
    if (inside(x, y)) layer[y * kScreenWidth + x] = static_cast<uint8_t>(colour);
}

int readPixel(const Layer& layer, int x, int y) { return inside(x, y) ? layer[y * kScreenWidth + x] : 0; }

// The line's pixels: one per step along the longer axis, the other coordinate the
// nearest to the ideal line, halves rounded away from the end with the smaller
// longer-axis coordinate; so a line and its reverse set the same pixels. The steps
// are cut up front to those whose pixel lies on the layer, on both axes, so any
// length costs at most 320 steps and no step tests its pixel.
void drawLine(Layer& layer, int x1, int y1, int x2, int y2, int colour) {
    int64_t ax = wrap16(x1), ay = wrap16(y1), bx = wrap16(x2), by = wrap16(y2);
    bool xMajor = std::llabs(bx - ax) >= std::llabs(by - ay);
    int64_t major0 = xMajor ? ax : ay, major1 = xMajor ? bx : by;
    int64_t minor0 = xMajor ? ay : ax, minor1 = xMajor ? by : bx;
    if (major1 < major0) {
        std::swap(major0, major1);
        std::swap(minor0, minor1);
    }
    const int64_t n = major1 - major0;
    const int64_t m = std::llabs(minor1 - minor0), minorDir = minor1 < minor0 ? -1 : 1;
    int64_t t0 = 0, t1 = n;
    // Every pixel lies in the box of the two ends: with both ends on the layer
    // no step needs cutting.
    if (!inside(ax, ay) || !inside(bx, by)) {
        const int64_t majorLimit = xMajor ? kScreenWidth : kScreenHeight;
        const int64_t minorLimit = xMajor ? kScreenHeight : kScreenWidth;
        t0 = std::max<int64_t>(0, -major0), t1 = std::min<int64_t>(n, majorLimit - 1 - major0);
        // The offset at step t is floor((2tm + n) / (2n)) (0 when m = 0), never
        // decreasing; the pixel is on the layer for the offsets k in [kLo, kHi].
        const int64_t kLo = minorDir > 0 ? -minor0 : minor0 - (minorLimit - 1);
        const int64_t kHi = minorDir > 0 ? minorLimit - 1 - minor0 : minor0;
        if (m == 0) {
            if (kLo > 0 || kHi < 0) return;
        } else {
            // offset(t) >= k exactly when t >= (2nk - n) / 2m, and offset(t) <= k exactly
            // when t < (2nk + n) / 2m; |2nk| < 2^36, well inside the exact division.
            t0 = std::max(t0, ceilDivDouble(2 * n * kLo - n, 2 * m));
            t1 = std::min(t1, ceilDivDouble(2 * n * kHi + n, 2 * m) - 1);
        }
        if (t0 > t1) return;
    }
    // The offset at step t0 + i is whole + floor((r + 2im) / den), s = 2 t0 m + n,
    // den = 2n (1 when n = 0, where s = m = 0), whole = floor(s / den), r = s - whole den.
    // The walk holds the second part in 32.32, its start above by less than A units
    // and its step by less than S; after i <= 319 steps A + 319 S stays under the
    // 2^32 / den units between a non-whole quotient and the next whole number, so
    // acc >> 32 is exact. From the first step (t0 = 0, r = n) acc starts at 2^31, A = 0.
    const int64_t den = n == 0 ? 1 : 2 * n;
    const int64_t s = 2 * t0 * m + n;
    // Lines under kReciprocalCount steps (every line with both ends on the layer):
    // with R = ceil(2^40 / n), r 2^32 / den = r R / 2^9 and 2m 2^32 / den = m R / 2^8,
    // rounded up: A < 2^12 + 1 (r < 2^21), S < 3 (m <= n < 2^9), and A + 319 S < 2^13
    // < 2^31 / n. Others: ceilings of exact double divisions, A, S < 1 and 320 < 2^15
    // < 2^32 / den (s < 2^34, r 2^32 < 2^49, 2m 2^32 < 2^49). Below kOneDivisionLimit,
    // s 2^32 is below 2^53 and s itself serves as r, with whole = 0.
    int64_t whole = 0, r = s;
    uint64_t acc = uint64_t{1} << 31;
    const bool shortLine = n < kReciprocalCount;
    const int64_t reciprocal = shortLine ? kReciprocals[static_cast<size_t>(n)] : 0;
    if (t0 != 0) {
        if (s >= kOneDivisionLimit) {
            whole = floorDivDouble(s, den);
            r = s - whole * den;
        }
        acc = shortLine ? static_cast<uint64_t>((r * reciprocal + 511) >> 9)
                        : static_cast<uint64_t>(ceilDivDouble(r * (int64_t{1} << 32), den));
    }
    const uint64_t step = shortLine ? static_cast<uint64_t>((m * reciprocal + 255) >> 8)
                                    : static_cast<uint64_t>(ceilDivDouble(2 * m * (int64_t{1} << 32), den));
    const int64_t major = major0 + t0, minor = minor0 + minorDir * whole;
    uint8_t* p = layer.data() + (xMajor ? minor * kScreenWidth + major : major * kScreenWidth + minor);
    const uint8_t c = static_cast<uint8_t>(colour);
    // One loop for both axes, its steps along them held as values. p walks the
    // starting minor coordinate, which stays on the layer for every walked step; the
    // last step is set after the loop so that p never moves past it.
    const int64_t majorStep = xMajor ? 1 : kScreenWidth, minorStep = minorDir * (xMajor ? kScreenWidth : 1);
    for (int64_t i = t1 - t0; i > 0; --i) {
        p[static_cast<int64_t>(acc >> 32) * minorStep] = c;
        p += majorStep;
        acc += step;
    }
    p[static_cast<int64_t>(acc >> 32) * minorStep] = c;
}

void drawFlatTriangle(Layer& layer, int x1, int y1, int x2, int y2, int x3, int y3, int colour) {
    uint8_t c = static_cast<uint8_t>(colour);
    forEachSpan(point16(x1, y1), point16(x2, y2), point16(x3, y3), [&](int y, int xl, int xr) {
        uint8_t* row = layer.data() + y * kScreenWidth;
        std::fill(row + xl, row + xr + 1, c);
    });
}

void drawTexturedTriangle(Layer& layer, TexVertex a, TexVertex b, TexVertex c, const Sprite& texture) {
    texturedTriangle<false>(layer, a, b, c, texture, nullptr, 0);
}

void drawTexturedAndFlatTriangle(Layer& layer, TexVertex a, TexVertex b, TexVertex c, const Sprite& texture,
                                 Layer& flat, int colour) {
    texturedTriangle<true>(layer, a, b, c, texture, &flat, static_cast<uint8_t>(colour));
}

// A rectangle larger than the layer is cut to the layer's size (320x200 at most),
// so a wild rectangle can never ask for a huge sprite. Corners may come in any order;
// pixels of the rectangle outside the layer read as colour 0.
void copyToSprite(const Layer& layer, int x1, int y1, int x2, int y2, Sprite& sprite) {
    int64_t left = std::min(x1, x2), top = std::min(y1, y2);
    int64_t w = std::min<int64_t>(int64_t{std::max(x1, x2)} - left + 1, kScreenWidth);
    int64_t h = std::min<int64_t>(int64_t{std::max(y1, y2)} - top + 1, kScreenHeight);
    sprite.width = static_cast<int16_t>(w);
    sprite.height = static_cast<int16_t>(h);
    sprite.pixels.assign(static_cast<size_t>(w * h), 0);
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x)
            if (inside(left + x, top + y))
                sprite.pixels[y * w + x] = layer[(top + y) * kScreenWidth + left + x];
}

void drawSprite(Layer& layer, int x, int y, const Sprite& sprite) {
    int64_t w = std::max<int64_t>(sprite.width, 0), h = std::max<int64_t>(sprite.height, 0);
    if (w == 0 || static_cast<int64_t>(sprite.pixels.size()) < w) return;
    h = std::min<int64_t>(h, static_cast<int64_t>(sprite.pixels.size()) / w);  // only whole rows held
    int64_t r0 = std::max<int64_t>(0, -int64_t{y}), r1 = std::min<int64_t>(h, kScreenHeight - int64_t{y});
    int64_t c0 = std::max<int64_t>(0, -int64_t{x}), c1 = std::min<int64_t>(w, kScreenWidth - int64_t{x});
    for (int64_t r = r0; r < r1; ++r) {
        const uint8_t* src = sprite.pixels.data() + r * w;
        uint8_t* dst = layer.data() + (y + r) * kScreenWidth;
        for (int64_t col = c0; col < c1; ++col)
            if (src[col] != 0) dst[x + col] = src[col];
    }
}

}  // namespace vx
