// The triangle fill's and the line's fast paths against plain per-pixel
// formulas, at and around the bounds the fast paths rely on:
// - the texel walk's estimated sums, no division: twice the doubled area (den)
//   up to 2^32 / 3114, and the corner numerators and |2 du|, |2 dv| below 2^21;
//   every other triangle takes the exact sums (here large ones too, den about
//   2^32 / 519, and long edges whose walk starts with |m| about 2^21);
// - the edge walk: no division for edges under 512 rows high starting with
//   |m| < 2^21, exact divisions for the others, and the 32.32 sums exact over
//   at most 200 rows for any 16-bit vertex;
// - spans cut at the layer's side columns;
// - lines cut to the layer on both axes before the first step, short and long.
// The plain formulas test each pixel centre against the three edges and divide
// for each texel; a line divides at each step and tests each pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "platform/raster.h"
#include "support/dice.h"

namespace vx {
namespace {

int64_t floorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// The bounds, as the fill states them, and a den far above the first.
constexpr int64_t kLargeDen = (int64_t{1} << 32) / 519;
constexpr int64_t kEstimatedDenLimit = (int64_t{1} << 32) / 3114;
constexpr int64_t kTableRows = 512;
constexpr int64_t kSmall = int64_t{1} << 21;

struct Tri {
    TexVertex a, b, c;
};

// The texture plane of one coordinate: t(x, y) = ta + floor(N / den),
// N = du (2(x - ax) + 1) + dv (2(y - ay) + 1), all vertices wrapped to 16 bits.
struct PlainPlane {
    int64_t ax, ay, ta, du, dv, den;
    int64_t at(int64_t x, int64_t y) const { return ta + floorDiv(du * (2 * (x - ax) + 1) + dv * (2 * (y - ay) + 1), den); }
};

struct Wrapped {
    int64_t x[3], y[3], u[3], v[3];
    explicit Wrapped(const Tri& t) {
        const TexVertex* p[3] = {&t.a, &t.b, &t.c};
        for (int k = 0; k < 3; ++k) {
            x[k] = wrap16(p[k]->x), y[k] = wrap16(p[k]->y), u[k] = wrap16(p[k]->u), v[k] = wrap16(p[k]->v);
        }
    }
    int64_t d() const { return (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]); }
    PlainPlane plane(const int64_t* t) const {
        int64_t du = (t[1] - t[0]) * (y[2] - y[0]) - (t[2] - t[0]) * (y[1] - y[0]);
        int64_t dv = (x[1] - x[0]) * (t[2] - t[0]) - (x[2] - x[0]) * (t[1] - t[0]);
        if (d() < 0) du = -du, dv = -dv;
        return {x[0], y[0], t[0], du, dv, 2 * std::llabs(d())};
    }
    // The largest of the numerators the texel walk's sums start from (in its own terms).
    int64_t cornerMagnitude() const {
        const int64_t x0 = std::max<int64_t>(std::min({x[0], x[1], x[2]}), 0);
        const int64_t y0 = std::max<int64_t>(std::min({y[0], y[1], y[2]}), 0);
        int64_t worst = 0;
        for (const PlainPlane& p : {plane(u), plane(v)}) {
            const int64_t n = p.du * (2 * (x0 - x[0]) + 1) + p.dv * (2 * (y0 - y[0]) + 1);
            worst = std::max<int64_t>({worst, std::llabs(2 * p.du), std::llabs(2 * p.dv), std::llabs(n)});
        }
        return worst;
    }
    bool estimatedSums() const {
        return d() != 0 && 2 * std::llabs(d()) <= kEstimatedDenLimit && cornerMagnitude() < kSmall;
    }
};

// Pixel centres inside the triangle, a centre on an edge belonging to it when the
// triangle lies to that edge's right (doubled coordinates).
bool covered(const Wrapped& w, int x, int y) {
    int64_t vx[3] = {2 * w.x[0], 2 * w.x[1], 2 * w.x[2]}, vy[3] = {2 * w.y[0], 2 * w.y[1], 2 * w.y[2]};
    if (w.d() < 0) std::swap(vx[1], vx[2]), std::swap(vy[1], vy[2]);
    const int64_t px = 2 * x + 1, py = 2 * y + 1;
    for (int e = 0; e < 3; ++e) {
        const int64_t ax = vx[e], ay = vy[e], bx = vx[(e + 1) % 3], by = vy[(e + 1) % 3];
        const int64_t f = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        if (!(f > 0 || (f == 0 && by < ay))) return false;
    }
    return true;
}

// What the four ways of drawing a triangle must leave (see mismatches()).
struct Expected {
    std::unique_ptr<Layer> textured = std::make_unique<Layer>(), texturedOnFive = std::make_unique<Layer>(),
                           flat77 = std::make_unique<Layer>(), flat9 = std::make_unique<Layer>();
};

// The plain pictures of a textured triangle: its texels on a layer of 0s and on
// a layer of 5s, and its coverage in colours 77 and 9 on layers of 0s.
void plainTriangle(const Tri& t, const Sprite& texture, Expected& e) {
    e.textured->fill(0), e.texturedOnFive->fill(5), e.flat77->fill(0), e.flat9->fill(0);
    const Wrapped w(t);
    if (w.d() == 0) return;
    const PlainPlane pu = w.plane(w.u), pv = w.plane(w.v);
    const int x0 = static_cast<int>(std::clamp<int64_t>(std::min({w.x[0], w.x[1], w.x[2]}), 0, kScreenRight));
    const int x1 = static_cast<int>(std::clamp<int64_t>(std::max({w.x[0], w.x[1], w.x[2]}), 0, kScreenRight));
    const int y0 = static_cast<int>(std::clamp<int64_t>(std::min({w.y[0], w.y[1], w.y[2]}), 0, kScreenBottom));
    const int y1 = static_cast<int>(std::clamp<int64_t>(std::max({w.y[0], w.y[1], w.y[2]}), 0, kScreenBottom));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!covered(w, x, y)) continue;
            const int i = y * kScreenWidth + x;
            (*e.textured)[i] = (*e.texturedOnFive)[i] =
                texture.pixels[((pv.at(x, y) & 63) << 6) | (pu.at(x, y) & 63)];
            (*e.flat77)[i] = 77;
            (*e.flat9)[i] = 9;
        }
}

Sprite patternTexture() {
    Sprite s;
    s.width = s.height = 64;
    s.pixels.resize(64 * 64);
    for (int v = 0; v < 64; ++v)
        for (int u = 0; u < 64; ++u) s.pixels[v * 64 + u] = static_cast<uint8_t>(1 + (u * 5 + v * 37) % 255);
    return s;
}

std::string describe(const Tri& t) {
    std::string s;
    for (const TexVertex& p : {t.a, t.b, t.c})
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + " uv " + std::to_string(p.u) + "," +
             std::to_string(p.v) + ") ";
    return s;
}

// Draws each triangle four ways (textured alone, with a flat twin, with the flat
// twin on the picture itself, flat alone) and compares with the plain picture.
// Returns the number of triangles that differed.
int mismatches(const std::vector<Tri>& tris, const char* family) {
    const Sprite texture = patternTexture();
    Expected e;
    auto got = std::make_unique<Layer>(), gotFlat = std::make_unique<Layer>();
    int bad = 0;
    for (const Tri& t : tris) {
        plainTriangle(t, texture, e);
        got->fill(0);
        drawTexturedTriangle(*got, t.a, t.b, t.c, texture);
        bool same = *got == *e.textured;
        got->fill(0), gotFlat->fill(0);
        drawTexturedAndFlatTriangle(*got, t.a, t.b, t.c, texture, *gotFlat, 77);
        same = same && *got == *e.textured && *gotFlat == *e.flat77;
        got->fill(5);  // the flat layer being the picture: the texels win
        drawTexturedAndFlatTriangle(*got, t.a, t.b, t.c, texture, *got, 77);
        same = same && *got == *e.texturedOnFive;
        gotFlat->fill(0);
        drawFlatTriangle(*gotFlat, t.a.x, t.a.y, t.b.x, t.b.y, t.c.x, t.c.y, 9);
        same = same && *gotFlat == *e.flat9;
        if (!same && ++bad <= 5) ADD_FAILURE() << family << ": " << describe(t);
    }
    return bad;
}

// Right triangles with a at their corner and legs along the axes, one leg h and
// the other 32 long: there 2 du = 2 h (tb - ta) (or 2 dv = 2 h (tc - ta)) and the
// corner numerator is du + dv, so texture steps of 2^20 / h land on the bound
// 2^21 exactly, and the steps beside it just inside and just outside.
std::vector<Tri> slopeBoundTriangles() {
    std::vector<Tri> t;
    for (int h : {16, 32, 64})
        for (int sign : {1, -1})
            for (int delta : {-1, 0, 1}) {
                const int s = sign * (1 << 20) / h + delta;
                if (s > 65535 || s < -65535) continue;
                const int ta = s > 0 ? -32768 : 32767;  // ta + s stays a 16-bit value
                t.push_back({{40, 30, ta, 0}, {72, 30, ta + s, 0}, {40, 30 + h, ta, 5}});   // 2 du
                t.push_back({{40, 30, 0, ta}, {40 + h, 30, 3, ta}, {40, 62, 0, ta + s}});   // 2 dv
                t.push_back({{300, 150, ta, 0}, {332, 150, ta + s, 0}, {300, 150 + h, ta, 5}});  // cut at the right
            }
    return t;
}

// Small triangles on and around the screen whose texture steps are scaled so that
// the largest numerator of the texel walk lands within a few units of 2^21.
std::vector<Tri> numeratorBoundTriangles(Dice& d, int count) {
    std::vector<Tri> t;
    while (static_cast<int>(t.size()) < count) {
        const int cx = d.range(-30, 350), cy = d.range(-30, 230), r = d.range(2, 40);
        Tri tri{};
        TexVertex* p[3] = {&tri.a, &tri.b, &tri.c};
        for (TexVertex* q : p) *q = {cx + d.range(-r, r), cy + d.range(-r, r), 0, 0};
        const int du1 = d.range(-1000, 1000), du2 = d.range(-1000, 1000), dv1 = d.range(-1000, 1000),
                  dv2 = d.range(-1000, 1000);
        auto withScale = [&](int64_t s) {
            Tri x = tri;
            const int ta = d.range(-100, 100), tv = d.range(-100, 100);
            x.a.u = ta, x.b.u = static_cast<int>(ta + du1 * s / 1000), x.c.u = static_cast<int>(ta + du2 * s / 1000);
            x.a.v = tv, x.b.v = static_cast<int>(tv + dv1 * s / 1000), x.c.v = static_cast<int>(tv + dv2 * s / 1000);
            return x;
        };
        const int64_t m = Wrapped(withScale(1000)).cornerMagnitude();
        if (Wrapped(tri).d() == 0 || m == 0) continue;
        // Texture steps below 2^15 keep the magnitude linear in the scale.
        const int64_t s = kSmall * 1000 / m;
        if (s < 1 || s * 1000 > int64_t{30000} * 1000) continue;
        for (int64_t k = s - 2; k <= s + 2; ++k) {
            const Tri x = withScale(k);
            if (std::llabs(Wrapped(x).cornerMagnitude() - kSmall) <= 4096) t.push_back(x);
        }
    }
    return t;
}

// Triangles over the screen, a on it and b, c far off, whose den lies within a
// few units of a bound (2^32 / 519 unless given), with texture steps small
// enough for the estimated sums.
std::vector<Tri> denBoundTriangles(Dice& d, int count, int64_t bound = kLargeDen) {
    std::vector<Tri> t;
    const int64_t area = bound / 2;  // |d| at the bound
    for (int i = 0; i < count; ++i) {
        const int64_t target = area + d.range(-3, 3);
        const int w = d.range(2100, 3000);
        const int h = static_cast<int>(target / w + 1);
        const int m = static_cast<int>(w * h - target);
        const int ax = d.range(0, 40), ay = d.range(0, 40);
        const bool flip = d.next() % 2;
        TexVertex a{ax, ay, d.range(0, 63), d.range(0, 63)};
        TexVertex b{ax + w, ay + 1, d.range(0, 63), d.range(0, 63)};
        TexVertex c{ax + m, ay + h, d.range(0, 63), d.range(0, 63)};
        t.push_back(flip ? Tri{a, c, b} : Tri{a, b, c});
    }
    return t;
}

// The start of the edge walk for the edge p0-p1 at row y (as EdgeColumns holds it).
int64_t edgeStart(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t y) {
    const int64_t dy = y1 - y0;
    return (2 * x0 - 1) * dy + (x1 - x0) * (2 * y + 1 - 2 * y0) + 2 * dy - 1;
}

// Tall triangles crossing the screen (their long edge over 2,000 rows high)
// whose long edge starts its walk (at row 0) with |m| within a few units of 2^21:
// exact divisions either side.
std::vector<Tri> edgeBoundTriangles(Dice& d, int count) {
    std::vector<Tri> t;
    while (static_cast<int>(t.size()) < count) {
        const int ay = -d.range(2000, 9000), cy = 200 + d.range(0, 9000), ax = d.range(-200, 500);
        const int64_t target = (d.next() % 2 ? 1 : -1) * kSmall + d.range(-6, 6);
        // m = (2 ax + 1) dy - 1 + (cx - ax)(1 - 2 ay) at row 0: solve for cx.
        const int64_t dy = cy - ay, s = 1 - 2 * int64_t{ay};
        const int64_t q = (target + 1 - (2 * int64_t{ax} + 1) * dy) / s;
        for (int64_t cx = ax + q - 1; cx <= ax + q + 1; ++cx) {
            if (cx < -32768 || cx > 32767) continue;
            const int64_t m = edgeStart(ax, ay, cx, cy, 0);
            if (std::llabs(std::llabs(m) - kSmall) > 40000) continue;
            const int bx = d.range(-300, 600), by = d.range(-100, 300);
            t.push_back({{ax, ay, d.range(0, 63), d.range(0, 63)}, {bx, by, d.range(0, 63), d.range(0, 63)},
                         {static_cast<int>(cx), cy, d.range(0, 63), d.range(0, 63)}});
        }
    }
    return t;
}

// Triangles whose long edge a-c is 506 to 517 rows high or any height under 512,
// starting its walk with |m| below 2^21, some with the widest run a 16-bit edge
// can have (which steps furthest from its true slope), some with edges through
// pixel centres, where the tie rule decides.
std::vector<Tri> tableBoundTriangles(Dice& d, int count) {
    std::vector<Tri> t;
    for (int i = 0; static_cast<int>(t.size()) < count; ++i) {
        const int dy = i % 2 ? d.range(506, 517) : d.range(1, 511);
        const int ay = d.range(-60, 150), cy = ay + dy;
        int ax = d.range(-3000, 3000), cx = ax + d.range(-400, 400);
        switch (i % 5) {
            case 0: ax = -32768, cx = 32767; break;  // (only the shortest such edges start below 2^21)
            case 1: ax = 32767, cx = -32768; break;
            case 2: cx = ax + dy / 2 * (d.next() % 2 ? 1 : -1); break;  // through centres on many rows
            default: break;
        }
        if (std::llabs(edgeStart(ax, ay, cx, cy, std::max(ay, 0))) >= kSmall) continue;
        const int by = ay + d.range(0, dy), bx = d.range(-40, 360);
        t.push_back({{ax, ay, d.range(0, 63), d.range(0, 63)}, {bx, by, d.range(0, 63), d.range(0, 63)},
                     {cx, cy, d.range(0, 63), d.range(0, 63)}});
    }
    return t;
}

// Whether every vertex of t lies in the layer's columns (no span is cut at the sides).
bool withinColumns(const Tri& t) {
    const Wrapped w(t);
    return std::min({w.x[0], w.x[1], w.x[2]}) >= 0 && std::max({w.x[0], w.x[1], w.x[2]}) <= kScreenRight;
}

// Small triangles whose leftmost or rightmost vertex lies on a column just
// inside or just outside the layer's sides, some with an upright edge there,
// some cut at the top or the bottom too.
std::vector<Tri> columnBoundTriangles(Dice& d, int count) {
    std::vector<Tri> t;
    for (int i = 0; i < count; ++i) {
        const bool left = i % 2 == 0;
        const int side = left ? d.range(-2, 2) : d.range(kScreenRight - 2, kScreenRight + 2);
        const int dir = left ? 1 : -1, y = d.range(-10, kScreenHeight + 10);
        auto inward = [&](int most) { return side + dir * d.range(0, most); };
        TexVertex a{side, y, d.range(0, 63), d.range(0, 63)};
        TexVertex b{i % 3 == 0 ? side : inward(40), y + d.range(-20, 20), d.range(0, 63), d.range(0, 63)};
        TexVertex c{inward(40), y + d.range(-20, 20), d.range(0, 63), d.range(0, 63)};
        t.push_back(i % 4 < 2 ? Tri{a, b, c} : Tri{c, a, b});
    }
    return t;
}

// Any coordinates: the whole 16-bit range, far around the screen, thin slivers.
std::vector<Tri> wildTriangles(Dice& d, int count) {
    std::vector<Tri> t;
    for (int i = 0; i < count; ++i) {
        Tri tri{};
        for (TexVertex* p : {&tri.a, &tri.b, &tri.c}) {
            switch (i % 4) {
                case 0: *p = {d.range(-32768, 32767), d.range(-32768, 32767), 0, 0}; break;
                case 1: *p = {d.range(-3000, 3300), d.range(-3000, 3200), 0, 0}; break;
                case 2: *p = {d.range(-70000, 70000), d.range(-70000, 70000), 0, 0}; break;  // wrap first
                default: *p = {d.range(-20, 340), d.range(-20, 220), 0, 0}; break;
            }
            p->u = d.next() % 3 ? d.range(-100, 100) : d.range(-40000, 40000);
            p->v = d.next() % 3 ? d.range(-100, 100) : d.range(-40000, 40000);
        }
        if (i % 8 == 7) tri.c = {tri.a.x + d.range(-1, 1), tri.a.y + d.range(20, 60), tri.c.u, tri.c.v};  // sliver
        t.push_back(tri);
    }
    return t;
}

// Thin hull panels and shot-sized triangles, as the crowded scenes draw them.
std::vector<Tri> panelTriangles(Dice& d, int count) {
    std::vector<Tri> t;
    for (int i = 0; i < count; ++i) {
        const int x = d.range(-30, 330), y = d.range(-12, 205);
        t.push_back({{x, y, d.range(0, 63), d.range(0, 63)},
                     {x + d.range(-30, 30), y + d.range(-4, 4), d.range(0, 63), d.range(0, 63)},
                     {x + d.range(-8, 8), y + d.range(-12, 12), d.range(0, 63), d.range(0, 63)}});
    }
    return t;
}

TEST(FillPaths, TheCasesReachBothSidesOfEveryBound) {
    Dice d(11);
    int fast = 0, plain = 0;
    for (const Tri& t : slopeBoundTriangles()) (Wrapped(t).estimatedSums() ? fast : plain)++;
    EXPECT_GT(fast, 10);
    EXPECT_GT(plain, 10);
    fast = plain = 0;
    for (const Tri& t : numeratorBoundTriangles(d, 300)) (Wrapped(t).estimatedSums() ? fast : plain)++;
    EXPECT_GT(fast, 30);
    EXPECT_GT(plain, 30);
    int large = 0;
    for (const Tri& t : denBoundTriangles(d, 60)) large += 2 * std::llabs(Wrapped(t).d()) > kEstimatedDenLimit;
    EXPECT_EQ(large, 60);
    int one = 0, two = 0;
    for (const Tri& t : edgeBoundTriangles(d, 200)) {
        const Wrapped w(t);
        (std::llabs(edgeStart(w.x[0], w.y[0], w.x[2], w.y[2], 0)) < kSmall ? one : two)++;
    }
    EXPECT_GT(one, 20);
    EXPECT_GT(two, 20);
    int table = 0, divided = 0;
    for (const Tri& t : tableBoundTriangles(d, 200))
        (Wrapped(t).y[2] - Wrapped(t).y[0] < kTableRows ? table : divided)++;
    EXPECT_GT(table, 50);
    EXPECT_GT(divided, 20);
    int estimated = 0, exact = 0;
    for (const Tri& t : denBoundTriangles(d, 60, kEstimatedDenLimit))
        if (Wrapped(t).cornerMagnitude() < kSmall) (Wrapped(t).estimatedSums() ? estimated : exact)++;
    EXPECT_GT(estimated, 10);
    EXPECT_GT(exact, 10);
    int uncut = 0, cut = 0;
    for (const Tri& t : columnBoundTriangles(d, 400))
        if (Wrapped(t).estimatedSums()) (withinColumns(t) ? uncut : cut)++;
    EXPECT_GT(uncut, 50);
    EXPECT_GT(cut, 50);
}

TEST(FillPaths, TrianglesAtTheBoundsMatchThePlainPixels) {
    Dice d(12);
    EXPECT_EQ(mismatches(slopeBoundTriangles(), "texture steps at 2^21"), 0);
    EXPECT_EQ(mismatches(numeratorBoundTriangles(d, 300), "corner numerators at 2^21"), 0);
    EXPECT_EQ(mismatches(denBoundTriangles(d, 60), "large den, about 2^32 / 519"), 0);
    EXPECT_EQ(mismatches(edgeBoundTriangles(d, 200), "edge starts at 2^21"), 0);
    EXPECT_EQ(mismatches(tableBoundTriangles(d, 400), "edges around 512 rows high"), 0);
    EXPECT_EQ(mismatches(denBoundTriangles(d, 60, kEstimatedDenLimit), "den at 2^32 / 3114"), 0);
    EXPECT_EQ(mismatches(columnBoundTriangles(d, 400), "vertices at the layer's side columns"), 0);
}

TEST(FillPaths, AnyTriangleMatchesThePlainPixels) {
    Dice d(13);
    EXPECT_EQ(mismatches(wildTriangles(d, 600), "wild"), 0);
    EXPECT_EQ(mismatches(panelTriangles(d, 3000), "panels"), 0);
}

// ---------------------------------------------------------------- lines

// One pixel per step along the longer axis, the offset on the other
// floor((2 t m + n) / 2n), every pixel tested against the layer.
void plainLine(Layer& layer, int x1, int y1, int x2, int y2, uint8_t colour) {
    int64_t ax = wrap16(x1), ay = wrap16(y1), bx = wrap16(x2), by = wrap16(y2);
    const bool xMajor = std::llabs(bx - ax) >= std::llabs(by - ay);
    int64_t major0 = xMajor ? ax : ay, major1 = xMajor ? bx : by, minor0 = xMajor ? ay : ax, minor1 = xMajor ? by : bx;
    if (major1 < major0) std::swap(major0, major1), std::swap(minor0, minor1);
    const int64_t n = major1 - major0, m = std::llabs(minor1 - minor0), dir = minor1 < minor0 ? -1 : 1;
    // (Steps whose longer-axis coordinate is off the layer set nothing: skipped.)
    const int64_t limit = xMajor ? kScreenWidth : kScreenHeight;
    for (int64_t t = std::max<int64_t>(0, -major0); t <= std::min(n, limit - 1 - major0); ++t) {
        const int64_t major = major0 + t;
        const int64_t minor = minor0 + dir * (n == 0 ? 0 : (2 * t * m + n) / (2 * n));
        const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) layer[y * kScreenWidth + x] = colour;
    }
}

struct Line {
    int x1, y1, x2, y2;
};

// Lines through points just inside and just outside each corner and each edge of
// the layer, at every slope, long and short, wrapped and not.
std::vector<Line> lines(Dice& d, int count) {
    const int xs[] = {-2, -1, 0, 1, 160, 318, 319, 320, 321};
    const int ys[] = {-2, -1, 0, 1, 100, 198, 199, 200, 201};
    std::vector<Line> l;
    for (int i = 0; i < count; ++i) {
        const int px = xs[d.next() % std::size(xs)], py = ys[d.next() % std::size(ys)];
        int dx = 0, dy = 0;
        switch (i % 5) {
            case 0: dx = d.range(-400, 400), dy = d.range(-400, 400); break;
            case 1: dx = d.range(-32768, 32767), dy = d.range(-32768, 32767); break;
            case 2: dx = d.range(-3, 3), dy = d.range(-3, 3); break;
            case 3: dx = d.range(-2000, 2000), dy = d.range(-2, 2); break;   // nearly flat
            default: dx = d.range(-2, 2), dy = d.range(-2000, 2000); break;  // nearly upright
        }
        // A line through (px, py), passing on beyond it by a random share.
        const int back = d.range(0, 4);
        l.push_back({px - dx * back / 4, py - dy * back / 4, px + dx, py + dy});
        if (i % 7 == 0) l.push_back({d.range(-70000, 70000), d.range(-70000, 70000), d.range(-70000, 70000),
                                     d.range(-70000, 70000)});
    }
    return l;
}

TEST(FillPaths, LinesCutOnBothAxesMatchThePlainSteps) {
    Dice d(14);
    auto got = std::make_unique<Layer>(), want = std::make_unique<Layer>();
    int bad = 0;
    for (const Line& l : lines(d, 20000)) {
        got->fill(0), want->fill(0);
        drawLine(*got, l.x1, l.y1, l.x2, l.y2, 200);
        plainLine(*want, l.x1, l.y1, l.x2, l.y2, 200);
        if (*got != *want && ++bad <= 5)
            ADD_FAILURE() << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
    }
    EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace vx
