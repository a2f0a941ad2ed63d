// The overlay as the player set it: text of the chosen size (16 pixels tall by
// default at 960x720), the help in pages when it does not fit, and tags that
// tell friend from foe by their shape as well as by their colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "overlay/canvas_drawing.h"
#include "overlay/overlay.h"
#include "support/overlay_canvas.h"
#include "support/view_scene.h"

namespace vx::test {
namespace {

struct Readable : ViewScene {
    Overlay overlay{g, [] { return int64_t{0}; }};
    TestCanvas picture;

    explicit Readable(int w = 960, int h = 720, OverlayLook look = {}) : picture(w, h) {
        setSquareModel(1, 20, 1);
        overlay.setLook(look);
    }
    void start() {
        overlay.mainLoopEntered();
        overlay.frameCompleted();
    }
    void draw() {
        picture.clear();
        overlay.drawOver(picture.canvas);
    }
    // The first run of window rows from y0 down holding colour; -1 when none does.
    std::pair<int, int> rowsOf(Rgb colour, int y0) const {
        int first = -1, last = -1;
        for (int y = std::max(0, y0); y < picture.canvas.height; ++y) {
            const bool inked = picture.count(colour, 0, y, picture.canvas.width - 1, y) > 0;
            if (inked && first < 0) first = y;
            if (inked) last = y;
            if (!inked && first >= 0) break;
        }
        return {first, last};
    }
};

// The capture hint ("Click to capture the mouse · Ctrl+F10 releases") has a
// capital and a descender: its ink spans the font's whole 8-pixel cell.
TEST(OverlayText, TheNoticeAndTheHelpAreAsTallAsTheTextSizeMakesThem) {
    struct Case {
        int w, h, textSize, pixels;
    };
    const Case cases[] = {{960, 720, 2, 16}, {960, 720, 1, 8}, {960, 720, 3, 24},
                          {1920, 1440, 2, 32}, {640, 480, 2, 8}, {1920, 1440, 3, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " text-size " + std::to_string(c.textSize));
        OverlayLook look;
        look.textSize = c.textSize;
        Readable s(c.w, c.h, look);
        s.start();
        s.draw();
        const auto [top, bottom] = s.rowsOf(kTextColour, windowY(s.picture.canvas, 186));
        ASSERT_GE(top, 0) << "no notice";
        // The band of the bottom line is 13 game rows: larger text is made to fit it.
        const int band = windowY(s.picture.canvas, 199) - windowY(s.picture.canvas, 187);
        int want = c.pixels;
        while (want > 8 && want > band) want -= 8;
        EXPECT_EQ(bottom - top + 1, want);

        s.overlay.keyPressed(HostKey::Help);
        s.draw();
        // The help's first heading, "Mouse (...)": its ink is the cell's
        // height or one font row short of it.
        const int y0 = windowY(s.picture.canvas, 17);
        const auto [htop, hbottom] = s.rowsOf(kHintColour, y0);
        ASSERT_GE(htop, 0) << "no help heading";
        EXPECT_GE(hbottom - htop + 1, c.pixels * 7 / 8);
        EXPECT_LE(hbottom - htop + 1, c.pixels);
    }
    // The default is readable at the default window.
    EXPECT_GE(8 * OverlayLook{}.textSize, 16);
}

TEST(OverlayText, TheHelpTurnsItsPagesAndF1ClosesItFromAny) {
    Readable s;
    s.start();
    s.overlay.keyPressed(HostKey::HelpPage);  // closed: nothing to turn
    EXPECT_FALSE(s.overlay.helpShown());
    s.overlay.keyPressed(HostKey::Help);
    s.draw();
    const int pages = s.overlay.helpPages();
    ASSERT_GT(pages, 1) << "the default text size fits the help on one page at 960x720?";
    std::vector<std::vector<uint32_t>> seen;
    for (int p = 0; p < pages; ++p) {
        EXPECT_EQ(s.overlay.helpPage(), p);
        EXPECT_GT(s.picture.count(kTextColour), 1000) << "page " << p;
        seen.push_back(s.picture.pixels);
        s.overlay.keyPressed(HostKey::HelpPage);
        s.draw();
    }
    EXPECT_EQ(s.overlay.helpPage(), 0);  // after the last, the first again
    EXPECT_EQ(s.picture.pixels, seen[0]);
    for (int p = 1; p < pages; ++p) EXPECT_NE(seen[p], seen[p - 1]) << "page " << p;
    s.overlay.keyPressed(HostKey::HelpPage);
    s.overlay.keyPressed(HostKey::Help);
    EXPECT_FALSE(s.overlay.helpShown());
    EXPECT_FALSE(s.overlay.holdsClock());
    s.overlay.keyPressed(HostKey::Help);
    EXPECT_EQ(s.overlay.helpPage(), 0);
    // Smaller text takes fewer pages.
    OverlayLook small;
    small.textSize = 1;
    Readable fine(960, 720, small);
    fine.start();
    fine.overlay.keyPressed(HostKey::Help);
    fine.draw();
    EXPECT_LT(fine.overlay.helpPages(), pages);
}

// The tag's pixels as offsets from its ship's place on the window.
std::vector<std::pair<int, int>> tagShape(const Readable& s, const ShipMark& m, Rgb colour) {
    std::vector<std::pair<int, int>> at;
    const int cx = windowX(s.picture.canvas, m.x), cy = windowY(s.picture.canvas, m.y);
    for (int y = cy - 30; y <= cy + 30; ++y)
        for (int x = cx - 30; x <= cx + 30; ++x)
            if (s.picture.count(colour, x, y, x, y) == 1) at.emplace_back(x - cx, y - cy);
    return at;
}

TEST(OverlayTags, FriendAndFoeDifferInShapeWithTheSameColour) {
    const Rgb one{200, 200, 201};
    OverlayLook look;
    look.tags = {one, one};
    Readable s(960, 720, look);
    const int own = s.addShip(1, -100, 0, 1000), enemy = s.addShip(1, 100, 0, 1000);
    s.g.ships(own).side = 0;
    s.g.ships(enemy).side = 1;
    s.start();
    s.draw();
    std::vector<std::pair<int, int>> shapes[2];
    for (const ShipMark& m : s.overlay.shownScene().ships) {
        ASSERT_TRUE(m.inView);
        shapes[m.side] = tagShape(s, m, one);
    }
    ASSERT_GT(shapes[0].size(), 20u);
    ASSERT_GT(shapes[1].size(), 20u);
    std::vector<std::pair<int, int>> both;
    std::set_intersection(shapes[0].begin(), shapes[0].end(), shapes[1].begin(), shapes[1].end(),
                          std::back_inserter(both));
    // Most of each tag lies where the other has none.
    EXPECT_LT(both.size() * 2, std::min(shapes[0].size(), shapes[1].size()));
    // A ring is round: as wide along a diagonal as along the axes. A diamond
    // reaches much further along the axes than along a diagonal.
    auto reach = [](const std::vector<std::pair<int, int>>& shape, bool diagonal) {
        int r = 0;
        for (auto [x, y] : shape)
            if (diagonal ? x == y : y == 0) r = std::max(r, diagonal ? x : x);
        return r;
    };
    EXPECT_NEAR(reach(shapes[0], true) * 1.414, reach(shapes[0], false), 2.0);
    EXPECT_GT(reach(shapes[1], false), reach(shapes[1], true) * 1.8);
}

}  // namespace
}  // namespace vx::test
