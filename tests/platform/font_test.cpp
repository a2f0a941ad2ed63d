/*
 * Checks the 8 x 8 font in two stages: first the glyphs by themselves, then drawText against those
 * glyphs. The drawing tests read the layer back pixel by pixel, so they don't depend on the shape
 * of a letter, only on drawText and glyph agreeing. Each of them first fills the layer with a
 * colour other than the ink, so that changed pixels can be counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/font.h"

namespace vx {
namespace {

TEST(Font, EveryPrintableCharacterHasItsOwnGlyph) {
    std::set<std::array<uint8_t, 8>> seen;
    for (int ch = 33; ch <= 126; ++ch) {
        const auto& g = glyph(static_cast<unsigned char>(ch));
        EXPECT_NE(g, (std::array<uint8_t, 8>{})) << "blank glyph for " << char(ch);
        EXPECT_TRUE(seen.insert(g).second) << "glyph of " << char(ch) << " repeats another";
        // Bits 0x80 and 0x01 are the outer columns of the cell; with both clear, neighbouring
        // characters stay at least two pixels apart.
        for (uint8_t row : g) EXPECT_EQ(row & 0x81, 0) << char(ch) << " touches the cell edge";
    }
    for (int ch : {32, 0, 31, 127, 200, 255})
        EXPECT_EQ(glyph(static_cast<unsigned char>(ch)), (std::array<uint8_t, 8>{})) << ch;
}

// The layer's pixels in colour c as glyph rows starting at (x, y).
std::array<uint8_t, 8> cellAt(const Layer& l, int x, int y, int c) {
    std::array<uint8_t, 8> rows{};
    // Packs bits as glyph does, 0x80 leftmost: ink at b = 0 and b = 3 gives 0x90.
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b)
            if (readPixel(l, x + b, y + r) == c) rows[r] |= static_cast<uint8_t>(0x80 >> b);
    return rows;
}

TEST(Font, TextIsPlacedCellByCellWithATransparentBackground) {
    auto l = std::make_unique<Layer>();
    l->fill(3);
    drawText(*l, 10, 20, "Hi!", 14);
    EXPECT_EQ(cellAt(*l, 10, 20, 14), glyph('H'));
    EXPECT_EQ(cellAt(*l, 18, 20, 14), glyph('i'));
    EXPECT_EQ(cellAt(*l, 26, 20, 14), glyph('!'));
    int touched = 0;
    for (uint8_t p : *l) touched += p != 3;
    int ink = 0;
    for (char c : std::string("Hi!"))
        for (uint8_t row : glyph(c)) ink += __builtin_popcount(row);
    EXPECT_EQ(touched, ink);  // everything else kept its colour
}

TEST(Font, TextIsClippedAtEveryEdge) {
    // At x = -5 only columns 5 to 7 of the M are left, at x = 316 only its columns 0 to 3.
    struct Case {
        int x, y;
    } cases[] = {{-5, 0}, {316, 50}, {100, -6}, {100, 196}, {-30000, -30000}, {30000, 100}};
    for (const Case& c : cases) {
        auto l = std::make_unique<Layer>();
        l->fill(0);
        drawText(*l, c.x, c.y, "MW", 9);
        int expected = 0;
        for (int i = 0; i < 2; ++i)
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b) {
                    int px = c.x + 8 * i + b, py = c.y + r;
                    bool ink = glyph("MW"[i])[r] & (0x80 >> b);
                    if (ink && px >= 0 && px < kScreenWidth && py >= 0 && py < kScreenHeight) ++expected;
                }
        // Ink that wrapped onto the next row instead of being cut would push this count above the
        // expected one.
        int drawn = 0;
        for (uint8_t p : *l) drawn += p == 9;
        EXPECT_EQ(drawn, expected) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace vx
