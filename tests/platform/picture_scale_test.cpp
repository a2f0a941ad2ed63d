#include <gtest/gtest.h>

#include <vector>

#include "platform/picture_scale.h"

namespace vx {
namespace {

// A layer of one colour index per game row (row y: index y % 4), its palette
// four grey levels; a picture 640x400: each game pixel 2x2.
struct Scaled {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(640 * 400, 0xdeadbeef);
    ScaledPicture to{pixels.data(), 640, 400, 640, 0x7f7f7fu, 0xffu << 24};
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; }
};

Layer rows() {
    Layer l{};
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) l[static_cast<size_t>(y * kScreenWidth + x)] = static_cast<uint8_t>(y % 4);
    return l;
}

std::array<uint32_t, 256> greys() {
    std::array<uint32_t, 256> lut{};
    for (uint32_t i = 0; i < 4; ++i) lut[i] = (0x40u * i) * 0x010101u | 0xffu << 24;
    return lut;
}

// Each filter over a range of game rows: the rows written, and what they hold.
TEST(PictureScaleTest, FiltersWriteTheirRowsOnly) {
    const Layer layer = rows();
    const auto lut = greys();
    PictureScaler scaler;
    {
        Scaled s;
        EXPECT_EQ(scaler.draw(layer, lut, s.to, PictureFilter::Sharp, 10, 12), (std::pair{20, 24}));
        EXPECT_EQ(s.at(5, 19), 0xdeadbeefu);  // outside the range: untouched
        EXPECT_EQ(s.at(5, 20), lut[2]);
        EXPECT_EQ(s.at(5, 21), lut[2]);
        EXPECT_EQ(s.at(639, 23), lut[3]);
        EXPECT_EQ(s.at(5, 24), 0xdeadbeefu);
    }
    {
        // Scanlines: the second row of each game row at half brightness, opaque.
        Scaled s;
        EXPECT_EQ(scaler.draw(layer, lut, s.to, PictureFilter::Scanlines), (std::pair{0, 400}));
        EXPECT_EQ(s.at(7, 6), lut[3]);
        EXPECT_EQ(s.at(7, 7), 0x606060u | 0xffu << 24);
    }
    {
        // Smooth: a row between two game rows mixes them; a changed game row
        // rewrites the picture rows that mix it, rows 19 to 22 (19 mixes game
        // rows 9 and 10, 22 rows 10 and 11).
        Scaled s;
        EXPECT_EQ(scaler.draw(layer, lut, s.to, PictureFilter::Smooth, 10, 11), (std::pair{19, 23}));
        EXPECT_EQ(s.at(3, 18), 0xdeadbeefu);
        EXPECT_EQ(s.at(3, 23), 0xdeadbeefu);
        // Row 20 lies three quarters of the way from game row 9 (0x40) to 10 (0x80).
        EXPECT_EQ(s.at(3, 20), 0x707070u | 0xffu << 24);
    }
}

}  // namespace
}  // namespace vx
