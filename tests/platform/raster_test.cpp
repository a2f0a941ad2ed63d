#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/raster.h"

namespace vx {
namespace {

using Pixels = std::set<std::pair<int, int>>;

std::unique_ptr<Layer> blank(uint8_t colour = 0) {
    auto l = std::make_unique<Layer>();
    l->fill(colour);
    return l;
}

// Every pixel of layer that differs from background.
Pixels changed(const Layer& layer, uint8_t background = 0) {
    Pixels p;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (layer[y * kScreenWidth + x] != background) p.insert({x, y});
    return p;
}

// Independent reference for the coverage rule: pixel centres tested one by one
// against the three edge functions (doubled coordinates), a centre on an edge
// belonging to the triangle when the triangle lies to the edge's right.
Pixels referenceCoverage(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3) {
    int64_t area = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
    if (area < 0) {
        std::swap(x2, x3);
        std::swap(y2, y3);
    }
    int64_t vx[3] = {2 * x1, 2 * x2, 2 * x3}, vy[3] = {2 * y1, 2 * y2, 2 * y3};
    Pixels p;
    if (area == 0) return p;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            int64_t px = 2 * x + 1, py = 2 * y + 1;
            bool in = true;
            for (int e = 0; e < 3 && in; ++e) {
                int64_t ax = vx[e], ay = vy[e], bx = vx[(e + 1) % 3], by = vy[(e + 1) % 3];
                int64_t f = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
                in = f > 0 || (f == 0 && by < ay);
            }
            if (in) p.insert({x, y});
        }
    return p;
}

Sprite texture(uint8_t (*texel)(int u, int v)) {
    Sprite s;
    s.width = 64;
    s.height = 64;
    s.pixels.resize(64 * 64);
    for (int v = 0; v < 64; ++v)
        for (int u = 0; u < 64; ++u) s.pixels[v * 64 + u] = texel(u, v);
    return s;
}

uint8_t pattern(int u, int v) { return static_cast<uint8_t>((u * 7 + v * 13) % 250 + 1); }

TEST(Raster, PixelsOutsideTheLayerAreIgnoredAndReadAsZero) {
    struct Case {
        int x, y;
        bool on;
    } cases[] = {{0, 0, true},    {319, 0, true},   {0, 199, true},   {319, 199, true},  {-1, 0, false},
                 {320, 0, false}, {0, -1, false},   {0, 200, false},  {-32768, 5, false}, {5, 32767, false}};
    for (const Case& c : cases) {
        auto l = blank(3);
        setPixel(*l, c.x, c.y, 9);
        EXPECT_EQ(readPixel(*l, c.x, c.y), c.on ? 9 : 0) << c.x << "," << c.y;
        EXPECT_EQ(changed(*l, 3).size(), c.on ? 1u : 0u) << c.x << "," << c.y;
    }
}

TEST(Raster, ClearAndCopyWholeLayers) {
    auto a = blank(), b = blank(1);
    clearLayer(*a, 42);
    setPixel(*a, 10, 10, 7);
    copyLayer(*a, *b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(readPixel(*b, 10, 10), 7);
    EXPECT_EQ(readPixel(*b, 11, 10), 42);
    clearLayer(*b);
    EXPECT_TRUE(changed(*b).empty());
}

TEST(Raster, LinesAreClippedPixelByPixel) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    };
    auto row = [](int y, int from, int to) {
        Pixels p;
        for (int x = from; x <= to; ++x) p.insert({x, y});
        return p;
    };
    auto column = [](int x, int from, int to) {
        Pixels p;
        for (int y = from; y <= to; ++y) p.insert({x, y});
        return p;
    };
    Pixels diagonal;
    for (int i = 0; i < 200; ++i) diagonal.insert({i, i});
    Case cases[] = {
        {5, 7, 5, 7, {{5, 7}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},  // reverse: the same pixels
        {-10, 5, 400, 5, row(5, 0, 319)},                          // left and right edges
        {12, -50, 12, 250, column(12, 0, 199)},                    // top and bottom edges
        {-32768, -32768, 32767, 32767, diagonal},                   // far outside, both ends
        {-5, -1, 20, -1, {}},                                      // just above the layer
        {319, 199, 330, 199, {{319, 199}}},
        {-100, 300, 500, 300, {}},
    };
    for (const Case& c : cases) {
        auto l = blank();
        drawLine(*l, c.x1, c.y1, c.x2, c.y2, 5);
        EXPECT_EQ(changed(*l), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

struct Tri {
    int x1, y1, x2, y2, x3, y3;
};

const Tri kTriangles[] = {
    {0, 0, 4, 0, 0, 4},
    {4, 0, 4, 4, 0, 4},
    {10, 10, 50, 30, 20, 80},
    {20, 80, 50, 30, 10, 10},           // the same, other winding
    {100, 50, 100, 51, 300, 199},        // a sliver
    {-40, -30, 360, 90, 150, 260},      // crosses every edge
    {-32768, -32768, 32767, -32768, 0, 32767},  // far outside, covers the layer
    {-32768, 100, 32767, 101, 160, 32767},
    {-500, -20, -10, -300, -50, 400},   // wholly left of the layer
    {0, 0, 100, 100, 200, 200},          // no area
    {3, 3, 3, 3, 3, 3},
    {318, 198, 330, 198, 318, 210},      // bottom-right corner
};

TEST(Raster, FlatTrianglesCoverPixelCentresWithTheTopLeftRule) {
    for (const Tri& t : kTriangles) {
        auto l = blank();
        drawFlatTriangle(*l, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3, 300);  // colour 300 keeps its low byte
        Pixels got = changed(*l);
        EXPECT_EQ(got, referenceCoverage(t.x1, t.y1, t.x2, t.y2, t.x3, t.y3))
            << t.x1 << "," << t.y1 << " " << t.x2 << "," << t.y2 << " " << t.x3 << "," << t.y3;
        if (!got.empty()) {
            EXPECT_EQ(readPixel(*l, got.begin()->first, got.begin()->second), 300 & 255);
        }
    }
    auto small = blank();
    drawFlatTriangle(*small, 0, 0, 4, 0, 0, 4, 1);
    EXPECT_EQ(changed(*small), (Pixels{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}));
}

TEST(Raster, TexturedTrianglesCoverExactlyTheFlatPixelsAndDrawColourZero) {
    Sprite zeros = texture([](int, int) -> uint8_t { return 0; });
    for (const Tri& t : kTriangles) {
        auto flat = blank(), textured = blank(9);
        drawFlatTriangle(*flat, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3, 1);
        drawTexturedTriangle(*textured, {t.x1, t.y1, 0, 0}, {t.x2, t.y2, 63, 17}, {t.x3, t.y3, -20, 200},
                             zeros);
        EXPECT_EQ(changed(*textured, 9), changed(*flat))
            << t.x1 << "," << t.y1 << " " << t.x2 << "," << t.y2 << " " << t.x3 << "," << t.y3;
    }
}

TEST(Raster, TrianglesSharingAnEdgeLeaveNoGapAndNoDoublePixel) {
    struct Quad {
        int x[4], y[4];
    } quads[] = {
        {{0, 64, 64, 0}, {0, 0, 64, 64}},
        {{10, 200, 180, 30}, {20, 5, 150, 190}},
        {{-100, 400, 300, -50}, {-80, -10, 260, 230}},
        {{-30000, 30000, 29000, -31000}, {-32000, -20000, 31000, 30000}},
        {{5, 300, 7, 2}, {5, 101, 199, 100}},  // thin, nearly vertical shared edge
    };
    for (const Quad& q : quads) {
        auto first = blank(), second = blank(), both = blank();
        drawFlatTriangle(*first, q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], 1);
        drawFlatTriangle(*second, q.x[0], q.y[0], q.x[2], q.y[2], q.x[3], q.y[3], 1);
        Pixels a = changed(*first), b = changed(*second);
        for (const auto& p : a) EXPECT_EQ(b.count(p), 0u) << "double pixel " << p.first << "," << p.second;
        // The union is the quad's own coverage: split the other way, it must be the same.
        auto other = blank();
        drawFlatTriangle(*other, q.x[0], q.y[0], q.x[1], q.y[1], q.x[3], q.y[3], 1);
        drawFlatTriangle(*other, q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3], 1);
        Pixels all = a;
        all.insert(b.begin(), b.end());
        EXPECT_EQ(all, changed(*other)) << "gap along the shared edge";
    }
    // An axis-aligned square split along its diagonal is exactly the square.
    auto square = blank();
    drawFlatTriangle(*square, 10, 20, 74, 20, 74, 84, 1);
    drawFlatTriangle(*square, 10, 20, 74, 84, 10, 84, 1);
    EXPECT_EQ(changed(*square).size(), 64u * 64u);
    EXPECT_EQ(readPixel(*square, 10, 20), 1);
    EXPECT_EQ(readPixel(*square, 73, 83), 1);
    EXPECT_EQ(readPixel(*square, 74, 83), 0);
    EXPECT_EQ(readPixel(*square, 73, 84), 0);
}

// Two triangles over the rectangle (x0, y0)-(x0 + w, y0 + h) with texture
// coordinates (u0, v0) at the top-left corner growing by du, dv across it.
void texturedRect(Layer& l, int x0, int y0, int w, int h, int u0, int v0, int du, int dv, const Sprite& t) {
    TexVertex tl{x0, y0, u0, v0}, tr{x0 + w, y0, u0 + du, v0}, br{x0 + w, y0 + h, u0 + du, v0 + dv},
        bl{x0, y0 + h, u0, v0 + dv};
    drawTexturedTriangle(l, tl, tr, br, t);
    drawTexturedTriangle(l, tl, br, bl, t);
}

TEST(Raster, TextureCoordinatesAreInterpolatedAndWrapWithAnd63) {
    Sprite tex = texture(pattern);
    struct Case {
        int u0, v0, du, dv, size;
        int (*u)(int x), (*v)(int y);  // expected texel for pixel offset x, y
    } cases[] = {
        {0, 0, 64, 64, 64, [](int x) { return x; }, [](int y) { return y; }},
        {128, -64, 64, 64, 64, [](int x) { return x; }, [](int y) { return y; }},     // whole wraps
        {0, 0, 128, 128, 128, [](int x) { return x & 63; }, [](int y) { return y & 63; }},  // repeats
        {0, 0, 64, 64, 128, [](int x) { return x / 2; }, [](int y) { return y / 2; }},  // magnified
        {10, 5, 64, 64, 64, [](int x) { return (x + 10) & 63; }, [](int y) { return (y + 5) & 63; }},
        {-1, -1, 64, 64, 64, [](int x) { return (x - 1) & 63; }, [](int y) { return (y - 1) & 63; }},
    };
    for (const Case& c : cases) {
        auto l = blank();
        texturedRect(*l, 20, 10, c.size, c.size, c.u0, c.v0, c.du, c.dv, tex);
        int wrong = 0;
        for (int y = 0; y < c.size && 10 + y < kScreenHeight; ++y)
            for (int x = 0; x < c.size; ++x)
                if (readPixel(*l, 20 + x, 10 + y) != pattern(c.u(x), c.v(y))) ++wrong;
        EXPECT_EQ(wrong, 0) << "u0 " << c.u0 << " v0 " << c.v0 << " size " << c.size;
    }
    // Mirrored: u falls from 64 to 0 across the rectangle, the centre of pixel x at 63.5 - x.
    auto l = blank();
    texturedRect(*l, 0, 0, 64, 64, 64, 0, -64, 64, tex);
    EXPECT_EQ(readPixel(*l, 0, 0), pattern(63, 0));
    EXPECT_EQ(readPixel(*l, 63, 5), pattern(0, 5));
}

TEST(Raster, TexturedTrianglesCutAtTheLayerMatchTheUncutPicture) {
    // Texture coordinates equal to the screen position, from vertices far off the
    // layer: every pixel drawn must show texel (x AND 63, y AND 63).
    Sprite tex = texture(pattern);
    struct Case {
        int x1, y1, x2, y2, x3, y3;
    } cases[] = {{-100, -100, 400, -100, -100, 400}, {-30000, -20, 30000, 50, 160, 30000},
                 {319, -5000, 319, 5000, -4000, 100}};
    for (const Case& c : cases) {
        auto l = blank();
        drawTexturedTriangle(*l, {c.x1, c.y1, c.x1, c.y1}, {c.x2, c.y2, c.x2, c.y2}, {c.x3, c.y3, c.x3, c.y3},
                             tex);
        Pixels drawn = changed(*l);
        EXPECT_FALSE(drawn.empty());
        int wrong = 0;
        for (const auto& [x, y] : drawn)
            if (readPixel(*l, x, y) != pattern(x & 63, y & 63)) ++wrong;
        EXPECT_EQ(wrong, 0) << c.x1 << "," << c.y1;
    }
    // A rectangle hanging off the left and top edges shows texels continuing from
    // the corner it would have had on a larger screen.
    auto shifted = blank();
    texturedRect(*shifted, -10, -7, 64, 64, 0, 0, 64, 64, tex);
    EXPECT_EQ(readPixel(*shifted, 0, 0), pattern(10, 7));
    EXPECT_EQ(readPixel(*shifted, 53, 56), pattern(63, 63));
    EXPECT_EQ(readPixel(*shifted, 54, 0), 0);
}

TEST(Raster, TexturesOfAnotherShapeAreReadWithinTheirPixelsOnly) {
    Sprite small;
    small.width = 2;
    small.height = 2;
    small.pixels = {1, 2, 3, 4};
    Sprite empty;
    for (const Sprite* t : {&small, &empty}) {
        auto l = blank(9);
        texturedRect(*l, 0, 0, 64, 64, 0, 0, 64, 64, *t);
        EXPECT_EQ(readPixel(*l, 0, 0), t == &small ? 1 : 0);
        EXPECT_EQ(readPixel(*l, 1, 1), t == &small ? 4 : 0);
        EXPECT_EQ(readPixel(*l, 2, 0), 0);
        EXPECT_EQ(readPixel(*l, 63, 63), 0);
    }
}

TEST(Raster, CopyToSpriteTakesTheRectangleCornersIncluded) {
    auto l = blank();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) setPixel(*l, x, y, (x + 3 * y) % 255 + 1);
    struct Case {
        int x1, y1, x2, y2, width, height;
    } cases[] = {
        {0, 0, 65, 35, 66, 36}, {0, 0, 63, 63, 64, 64}, {10, 20, 10, 20, 1, 1},
        {315, 195, 324, 204, 10, 10},  // hangs off right and bottom: zeros there
        {-3, -2, 1, 1, 5, 4},          // hangs off left and top
        {40, 30, 20, 10, 21, 21},      // corners in the other order
        {-1000, -1000, 1000, 1000, 320, 200},  // cut to the layer's size
    };
    for (const Case& c : cases) {
        Sprite s;
        s.pixels.assign(7, 99);
        copyToSprite(*l, c.x1, c.y1, c.x2, c.y2, s);
        ASSERT_EQ(s.width, c.width);
        ASSERT_EQ(s.height, c.height);
        ASSERT_EQ(s.pixels.size(), size_t(c.width * c.height));
        int left = std::min(c.x1, c.x2), top = std::min(c.y1, c.y2);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (s.pixels[y * c.width + x] != readPixel(*l, left + x, top + y)) ++wrong;
        EXPECT_EQ(wrong, 0) << c.x1 << "," << c.y1;
    }
}

TEST(Raster, SpritesAreDrawnWithColourZeroTransparentAndClipped) {
    Sprite s;
    s.width = 3;
    s.height = 2;
    s.pixels = {1, 0, 2, 0, 3, 4};
    struct Case {
        int x, y;
        Pixels drawn;  // pixels changed from the background
    } cases[] = {
        {10, 10, {{10, 10}, {12, 10}, {11, 11}, {12, 11}}},
        {-2, 0, {{0, 0}, {0, 1}}},              // left edge
        {318, 5, {{318, 5}, {319, 6}}},          // right edge
        {50, -1, {{51, 0}, {52, 0}}},            // top edge
        {50, 199, {{50, 199}, {52, 199}}},       // bottom edge
        {-3, 0, {}},  {320, 0, {}},  {0, -2, {}},  {0, 200, {}},  {-32768, 32767, {}},
    };
    for (const Case& c : cases) {
        auto l = blank(7);
        drawSprite(*l, c.x, c.y, s);
        EXPECT_EQ(changed(*l, 7), c.drawn) << c.x << "," << c.y;
    }
    auto l = blank(7);
    drawSprite(*l, 10, 10, s);
    EXPECT_EQ(readPixel(*l, 11, 10), 7);  // transparent keeps what was there
    EXPECT_EQ(readPixel(*l, 12, 11), 4);
    Sprite broken;  // claims more rows than it holds: only whole rows are drawn
    broken.width = 2;
    broken.height = 50;
    broken.pixels = {5, 5, 5};
    auto b = blank();
    drawSprite(*b, 0, 0, broken);
    EXPECT_EQ(changed(*b), (Pixels{{0, 0}, {1, 0}}));
}

}  // namespace
}  // namespace vx
