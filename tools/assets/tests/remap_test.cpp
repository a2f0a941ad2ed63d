// Bringing true-colour pictures into the game palette.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "palette.h"
#include "remap.h"

namespace vxa {
namespace {

RgbaImage filled(int w, int h, Rgba c) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w) * h, c);
    return img;
}

// The colour an entry shows on screen, 0..255 per channel.
Rgba shown(const vx::Palette& p, int i) {
    // Rounding moves a channel by up to half a step from the value remapToPalette compares with:
    // level 1 is 4.05 and becomes 4. Neighbouring levels lie about 4 apart, so the entry's own
    // colour should still be the nearest.
    auto wide = [](uint8_t v) { return static_cast<uint8_t>(std::lround(v * 255.0 / 63.0)); };
    return {wide(p[i * 3]), wide(p[i * 3 + 1]), wide(p[i * 3 + 2]), 255};
}

// Pixel i - 1 shows entry i, leaving out colour 0. Colours are compared instead of indices because
// a palette may hold a colour twice: white is both 15 and 255, and the search returns the lower
// index.
TEST(Remap, EveryEntryShownMapsToAnEntryOfTheSameColour) {
    const vx::Palette p = gamePalette();
    RgbaImage img = filled(255, 1, {});
    for (int i = 1; i < 256; ++i) img.pixels[i - 1] = shown(p, i);
    const Image out = remapToPalette(img, p, {});
    for (int i = 1; i < 256; ++i) {
        const int got = out.at(i - 1, 0);
        EXPECT_NE(got, 0) << "entry " << i;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p[got * 3 + k], p[i * 3 + k]) << "entry " << i << " came out as " << got;
    }
}

TEST(Remap, TransparentPixelsAndTheNamedColourBecomeColourZero) {
    const vx::Palette p = gamePalette();
    struct Case {
        const char* what;
        Rgba pixel;
        std::optional<Rgba> transparent;
        bool zero;
    };
    // The pairs sit on either side of each limit: alpha 127 against 128, and the named colour
    // against one that differs by 1 in red only, which shows that the match must be exact.
    const Case cases[] = {
        {"alpha 0", {255, 255, 255, 0}, std::nullopt, true},
        {"alpha 127", {10, 200, 30, 127}, std::nullopt, true},
        {"alpha 128 is drawn", {10, 200, 30, 128}, std::nullopt, false},
        {"the named colour", {255, 0, 255, 255}, Rgba{255, 0, 255, 255}, true},
        {"a colour one step off it", {254, 0, 255, 255}, Rgba{255, 0, 255, 255}, false},
        {"black stays a drawn black", {0, 0, 0, 255}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        RemapOptions o;
        o.transparent = c.transparent;
        const Image out = remapToPalette(filled(1, 1, c.pixel), p, o);
        EXPECT_EQ(out.at(0, 0) == 0, c.zero) << c.what << ": " << int(out.at(0, 0));
    }
    // Opaque black takes another black entry, so it is not see-through in an icon.
    const Rgba black = shown(p, remapToPalette(filled(1, 1, {0, 0, 0, 255}), p, {}).at(0, 0));
    // The channels are unsigned, so a sum of 0 means that all three are 0.
    EXPECT_EQ(black.r + black.g + black.b, 0);
}

TEST(Remap, NearestIsPerceptualNotByChannelSum) {
    // A dark saturated blue: by plain RGB distance a dark grey would do; in
    // CIELAB a blue of the palette is nearer.
    const vx::Palette p = gamePalette();
    const Image out = remapToPalette(filled(1, 1, {20, 30, 120, 255}), p, {});
    const Rgba c = shown(p, out.at(0, 0));
    // Asks for a clear lead of blue over red and green, not for a particular index; a grey has
    // equal channels and would fail both checks.
    EXPECT_GT(c.b, c.r + 40) << int(out.at(0, 0));
    EXPECT_GT(c.b, c.g + 30) << int(out.at(0, 0));
}

TEST(Remap, DitheringKeepsTheAverageOfAnAreaBetweenTwoEntries) {
    const vx::Palette p = gamePalette();
    // A grey between neighbouring grey-ramp entries: without dithering one entry
    // everywhere, with it a mix whose mean lies close to the wanted grey.
    const Rgba want{100, 100, 101, 255};
    // Green 100 lies between the 6-bit levels 24 (97.1) and 25 (101.2), so no entry can match it
    // exactly and there is always error to spread.
    RemapOptions on;
    on.dither = true;
    const Image plain = remapToPalette(filled(32, 32, want), p, {});
    const Image mixed = remapToPalette(filled(32, 32, want), p, on);
    std::set<int> plainColours(plain.pixels.begin(), plain.pixels.end());
    std::set<int> mixedColours(mixed.pixels.begin(), mixed.pixels.end());
    EXPECT_EQ(plainColours.size(), 1u);
    EXPECT_GE(mixedColours.size(), 2u);
    double sum = 0;
    // Green alone stands for the brightness, as the wanted colour is almost grey. The mean is only
    // near 100 because error pushed past the sides and the bottom is lost.
    for (uint8_t c : mixed.pixels) sum += shown(p, c).g;
    EXPECT_NEAR(sum / mixed.pixels.size(), want.g, 2.0);
}

TEST(Remap, ColourNamesAndSizesOfKinds) {
    struct Colour {
        const char* text;
        std::optional<Rgba> value;
    };
    // "#FF00F" has five digits, so it falls through to the decimal form and fails there at the
    // "#". "1,2" lacks the second comma, and "1,2,3," has text after the third number.
    const Colour colours[] = {
        {"#FF00ff", Rgba{255, 0, 255, 255}}, {"00ff80", Rgba{0, 255, 128, 255}}, {"255,0,128", Rgba{255, 0, 128, 255}},
        {"0,0,0", Rgba{0, 0, 0, 255}},       {"256,0,0", std::nullopt},          {"1,2", std::nullopt},
        {"#FF00F", std::nullopt},            {"magenta", std::nullopt},          {"1,2,3,", std::nullopt},
        {"", std::nullopt},
    };
    for (const Colour& c : colours) {
        const auto got = parseColour(c.text);
        // Must stop the test on a mismatch, since c.value is read below whenever got holds a
        // colour.
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (got) {
            EXPECT_TRUE(got->r == c.value->r && got->g == c.value->g && got->b == c.value->b) << c.text;
        }
    }
    struct Kind {
        const char* kind;
        int w, h;
    };
    for (const Kind& k : {Kind{"texture", 64, 64}, Kind{"icon", 66, 36}, Kind{"button", 41, 21}, Kind{"title", 320, 200}}) {
        const auto s = sizeOfKind(k.kind);
        // Stops before s is dereferenced if the kind is unknown.
        ASSERT_TRUE(s) << k.kind;
        EXPECT_EQ(s->width, k.w);
        EXPECT_EQ(s->height, k.h);
    }
    EXPECT_FALSE(sizeOfKind("any"));
}

}  // namespace
}  // namespace vxa
