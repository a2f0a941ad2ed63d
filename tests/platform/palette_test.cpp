/*
 * Checks the 256-colour palette code: the table of default colours, a change made at once, and
 * fades that advance with the retrace. The recording host copies the shown screen's palette at
 * each change notice, so a test can afterwards walk through every step of a fade. A test must show
 * its screen before changing colours, because the recorder reads through the shown screen, and the
 * fade tests empty the record after setting the start palette.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_host.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace vx {
namespace {

// The palette is flat, three bytes per colour, so colour 15 sits at indices 45 to 47. Widening to
// int lets it compare with the int tables below.
std::array<int, 3> colour(const Palette& p, int i) { return {p[3 * i], p[3 * i + 1], p[3 * i + 2]}; }

TEST(Palette, DefaultPaletteHasTheStandardColours) {
    Palette p = defaultPalette();
    struct Case {
        int index, r, g, b;
    } cases[] = {
        {0, 0, 0, 0},      {1, 0, 0, 42},     {2, 0, 42, 0},     {3, 0, 42, 42},   {4, 42, 0, 0},
        {5, 42, 0, 42},    {6, 42, 21, 0},    {7, 42, 42, 42},   {8, 21, 21, 21},  {9, 21, 21, 63},
        {12, 63, 21, 21},  {14, 63, 63, 21},  {15, 63, 63, 63},  {16, 0, 0, 0},    {17, 5, 5, 5},
        {23, 24, 24, 24},  {31, 63, 63, 63},  {32, 0, 0, 63},    {33, 16, 0, 63},  {36, 63, 0, 63},
        {40, 63, 0, 0},    {44, 63, 63, 0},   {48, 0, 63, 0},    {52, 0, 63, 63},  {55, 0, 16, 63},
        {56, 31, 31, 63},  {80, 45, 45, 63},  {104, 0, 0, 28},   {112, 28, 0, 0},  {128, 14, 14, 28},
        {176, 0, 0, 16},   {200, 8, 8, 16},   {224, 11, 11, 16}, {247, 11, 12, 16}, {248, 0, 0, 0},
        {255, 0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(colour(p, c.index), (std::array<int, 3>{c.r, c.g, c.b})) << c.index;
    // Covers the entries the table above leaves out: no component may exceed 63.
    for (uint8_t v : p) EXPECT_LE(v, 63);
}

// Records every palette the screen showed.
struct RecordingHost : HeadlessHost {
    std::vector<Palette> shown;
    // Stores a copy, since the next step of a fade changes the same screen's palette.
    void paletteChanged() override { shown.push_back(shown_->palette); }
};

TEST(Palette, SetPaletteShowsItAtOnce) {
    RecordingHost h;
    Screen s;
    h.show(s);
    Palette p = defaultPalette();
    setPalette(h, s, p);
    EXPECT_EQ(s.palette, p);
    EXPECT_EQ(h.shown.size(), 1u);
    EXPECT_EQ(h.retraces, 0);
}

TEST(Palette, FadesMoveEveryColourStepByStepAtTheRetracePace) {
    struct Case {
        bool toColour;
        int r, g, b;
    } cases[] = {{true, 0, 0, 0}, {true, 63, 32, 5}, {true, 99, -4, 63}, {false, 0, 0, 0}};
    for (const Case& c : cases) {
        RecordingHost h;
        Screen s;
        h.show(s);
        Palette start = defaultPalette(), target;
        setPalette(h, s, start);
        // Drops the start palette's own notice, which would make the record one longer than the
        // retrace count.
        h.shown.clear();
        if (c.toColour) {
            for (int i = 0; i < 256; ++i) {
                // Out-of-range requests end at the nearest limit: 99 becomes 63 and -4 becomes 0.
                target[3 * i] = static_cast<uint8_t>(std::clamp(c.r, 0, 63));
                target[3 * i + 1] = static_cast<uint8_t>(std::clamp(c.g, 0, 63));
                target[3 * i + 2] = static_cast<uint8_t>(std::clamp(c.b, 0, 63));
            }
            fadeToColour(h, s, c.r, c.g, c.b);
        } else {
            // Inverting the start sends components both ways in one fade: 0 rises to 63 while 63
            // falls to 0.
            for (size_t i = 0; i < target.size(); ++i) target[i] = static_cast<uint8_t>(63 - start[i]);
            fadeIn(h, s, target);
        }
        EXPECT_EQ(s.palette, target);
        // About half a second at 70 retraces a second, one change per retrace.
        EXPECT_GE(h.retraces, 28);
        EXPECT_LE(h.retraces, 40);
        EXPECT_EQ(static_cast<int64_t>(h.shown.size()), h.retraces);
        // Every value moves monotonically from start to target and the steps are small.
        Palette previous = start;
        for (const Palette& p : h.shown) {
            for (size_t i = 0; i < p.size(); ++i) {
                // A component that already equals its target gets -1, so any rise in it fails.
                int dir = target[i] > start[i] ? 1 : -1;
                EXPECT_GE((p[i] - previous[i]) * dir, 0) << i;
                // The longest move, 63 over 32 steps, advances by 1 or 2 each time, so 3 leaves
                // some slack.
                EXPECT_LE(std::abs(p[i] - previous[i]), 3) << i;
            }
            previous = p;
        }
    }
}

TEST(Palette, FadeInFromBlackPassesThroughDimColours) {
    RecordingHost h;
    Screen s;
    h.show(s);
    setPalette(h, s, Palette{});
    h.shown.clear();
    Palette target = defaultPalette();
    fadeIn(h, s, target);
    // Must be an ASSERT, because the next line indexes the record.
    ASSERT_EQ(h.shown.size(), 32u);
    const Palette& half = h.shown[15];  // the 16th of 32 steps
    EXPECT_EQ(colour(half, 15), (std::array<int, 3>{31, 31, 31}));  // 63 * 16 / 32, truncated
    EXPECT_EQ(s.palette, target);
}

}  // namespace
}  // namespace vx
