// Each element of the overlay on a rendered window picture: the help panel, the
// pause line, the notices, the move placement hint, the tags and the arrows, and
// that none of them covers the game's own texts and panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "overlay/canvas_drawing.h"
#include "overlay/help_text.h"
#include "overlay/overlay.h"
#include "support/overlay_canvas.h"
#include "support/view_scene.h"
#include "view/ships.h"

namespace vx::test {
namespace {

// A camera at rest over a few ships; the overlay on a clock the test moves.
struct OverlayFixture : ViewScene {
    // Nanoseconds, since the tests move it by kNoticeNanoseconds. It stands before overlay, so it
    // is set before the overlay's clock can read it.
    int64_t now = 0;
    // The clock captures this and reads now afresh at each call, so a test moves time by changing
    // the field. A copied fixture would still hand its overlay the clock of the original.
    Overlay overlay{g, [this] { return now; }};
    TestCanvas picture;

    OverlayFixture() { setSquareModel(1, 20, 1); }
    // Puts a ship on a side, 0 for the player's own and 1 for the enemy, and returns its number
    // for g.ships and screenPos. Numbers start at 1, which is why tests that add two ships speak
    // of ships(1) and ships(2).
    int ship(int side, int16_t x, int16_t y, int16_t z) {
        const int s = addShip(1, x, y, z);
        g.ships(s).side = static_cast<int16_t>(side);
        return s;
    }
    // The main loop starts and one frame passes: the overlay's ships are then
    // those of the picture the frame drew.
    void firstFrame() {
        overlay.mainLoopEntered();
        overlay.frameCompleted();
    }
    // Ends the capture hint. Without this call the hint stays in the bottom rows and would add to
    // every count of kTextColour.
    void captured() {
        HostStatus st;
        st.captured = st.focused = true;
        overlay.statusChanged(st);
    }
    void draw() {
        // Starts from an empty picture, so that a later count sees only what this one draw put
        // there.
        picture.clear();
        overlay.drawOver(picture.canvas);
    }
    int wx(int gx) const { return windowX(picture.canvas, gx); }
    int wy(int gy) const { return windowY(picture.canvas, gy); }
    // Window pixels of colour within the game rows top..bottom.
    int inRows(Rgb colour, int top, int bottom) const {
        // The two extra window rows on each side leave room for rounding when game rows are scaled
        // to the window.
        return picture.count(colour, 0, wy(top) - 2, picture.canvas.width - 1, wy(bottom) + 2);
    }
};

TEST(OverlayHelp, F1ShowsThePanelAndHoldsTheClockUntilPressedAgain) {
    OverlayFixture s;
    s.captured();  // no capture hint at the bottom
    s.firstFrame();
    s.draw();
    EXPECT_EQ(s.picture.count(kFrameColour), 0);
    EXPECT_FALSE(s.overlay.holdsClock());

    s.overlay.keyPressed(HostKey::Help);
    EXPECT_TRUE(s.overlay.helpShown());
    EXPECT_TRUE(s.overlay.holdsClock());
    // While the clock is held no new frame brings a fresh picture, so the key press itself has to
    // make the overlay ask for a redraw.
    ASSERT_TRUE(s.overlay.redrawWanted());
    s.draw();
    // Border, title and body text all inside the panel's place in the middle.
    const int x0 = s.wx(4), x1 = s.wx(250), y0 = s.wy(17), y1 = s.wy(142);
    EXPECT_GT(s.picture.count(kFrameColour, x0, y0, x1, y1), 1000);
    // Equal counts for the whole picture and for the panel's place prove that no border pixel lies
    // outside it. The text lines are checked the same way below.
    EXPECT_EQ(s.picture.count(kFrameColour), s.picture.count(kFrameColour, x0, y0, x1, y1));
    EXPECT_GT(s.picture.count(kPausedColour, x0, y0, x1, y0 + 40), 100);  // the title
    EXPECT_GT(s.picture.count(kTextColour, x0, y0, x1, y1), 2000);        // the lines
    EXPECT_EQ(s.picture.count(kTextColour), s.picture.count(kTextColour, x0, y0, x1, y1));

    s.overlay.keyPressed(HostKey::Help);
    EXPECT_FALSE(s.overlay.holdsClock());
    s.draw();
    EXPECT_EQ(s.picture.count(kFrameColour), 0);
}

TEST(OverlayHelp, NamesEveryControl) {
    std::string all;
    // Each line ends in a newline so that a search can tie a key to the start of a line: "\nF "
    // finds the entry for F but not an F inside a sentence. The very first line has no newline
    // before it and cannot match such a pattern.
    for (const HelpLine& line : helpLines()) all += std::string(line.text) + "\n";
    const char* controls[] = {"left drag", "left click on a ship", "MOVE button", "STOP button",
                              "both buttons held", "build panel", "right button held", "screen edge",
                              "\nF ", "4 / 6", "A / Z", " D ", "\n0 ", "q, Q, Esc", "Alt+Enter",
                              "Ctrl+F10", "F1", "F2", "F3", "Pause", "any key", "F12", "ORE:", "LIFE:", "Build Status:",
                              "squares", "0 or 1", "ring", "diamond", "arrows"};
    for (const char* c : controls) EXPECT_NE(all.find(c), std::string::npos) << c;
    // Every line fits the panel at the default window size (77 characters).
    for (const HelpLine& line : helpLines()) EXPECT_LE(line.text.size(), 76u) << line.text;
}

TEST(OverlayPause, SaysWhyTheGameIsHeld) {
    struct Case {
        const char* name;
        bool pauseKey, focusPaused;
        const char* reason;
        bool overlayHolds;  // the focus pause is held by the host
    };
    const Case cases[] = {
        {"running", false, false, "", false},
        {"Pause key", true, false, "press Pause to go on", true},
        {"focus lost", false, true, "the window lost the focus: click it to go on", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so a pause from one cannot carry over to the next.
        OverlayFixture s;
        s.firstFrame();
        if (c.pauseKey) s.overlay.keyPressed(HostKey::Pause);
        HostStatus status;
        // Captured in every case, which keeps the capture hint out of the picture. The status
        // comes after the key press, so the first pause case also shows that a status change does
        // not undo the Pause key.
        status.captured = true;
        status.focused = !c.focusPaused;
        status.focusPaused = c.focusPaused;
        s.overlay.statusChanged(status);
        EXPECT_EQ(s.overlay.pausedReason(), c.reason);
        EXPECT_EQ(s.overlay.holdsClock(), c.overlayHolds);
        s.draw();
        const int big = s.picture.count(kPausedColour);
        // An empty reason has the terminating zero as its first character, so this picks the cases
        // that must show a pause line.
        if (*c.reason) EXPECT_GT(big, 500);
        else EXPECT_EQ(big, 0);
    }
    // The Pause key again lets the game go on.
    OverlayFixture s;
    // No frame has run here: the key switches the pause on and off even before the main loop
    // starts.
    s.overlay.keyPressed(HostKey::Pause);
    s.overlay.keyPressed(HostKey::Pause);
    EXPECT_FALSE(s.overlay.holdsClock());
}

TEST(OverlayNotices, OneLineAtTheBottomForTwoSeconds) {
    struct Case {
        const char* name;
        // A plain function pointer, so the events are lambdas that capture nothing and reach
        // everything through the fixture they are given.
        void (*event)(OverlayFixture&);
        const char* text;
    };
    auto captured = [](OverlayFixture& s) {
        HostStatus st;
        st.captured = st.focused = true;
        s.overlay.statusChanged(st);
    };
    const Case cases[] = {
        {"mouse released", [](OverlayFixture& s) {
             HostStatus st;
             st.captured = st.focused = true;
             s.overlay.statusChanged(st);
             // The notice comes from the change from captured to released, so the status before it
             // must have been captured.
             st.captured = false;
             s.overlay.statusChanged(st);
         }, "Mouse released"},
        {"screenshot saved", [](OverlayFixture& s) {
             // The report is only laid in the game state; the frame completed after it lets the
             // overlay notice it.
             s.g.screenshotReport = {ScreenshotReport::Result::Saved, "shot.bmp", 1};
             s.overlay.frameCompleted();
         }, "Saved shot.bmp"},
        {"screenshot refused", [](OverlayFixture& s) {
             s.g.screenshotReport = {ScreenshotReport::Result::Refused, "tex01.bmp", 1};
             s.overlay.frameCompleted();
         }, "Not saved: tex01.bmp is a data file"},
        {"screenshot failed", [](OverlayFixture& s) {
             s.g.screenshotReport = {ScreenshotReport::Result::Failed, "no/such/dir.bmp", 1};
             s.overlay.frameCompleted();
         }, "Not saved: cannot write no/such/dir.bmp"},
        {"enemy fleet gone", [](OverlayFixture& s) {
             // Ship 2 is the enemy's only ship and was alive in the first frame. A fleet counts as
             // gone only once it has been seen with ships, as AFleetThatNeverHadShipsSaysNothing
             // checks.
             s.g.ships(2).destroyed = 1;
             s.overlay.frameCompleted();
         }, "Enemy fleet destroyed"},
        {"own fleet gone", [](OverlayFixture& s) {
             s.g.ships(1).destroyed = 1;
             s.overlay.frameCompleted();
         }, "Your fleet is destroyed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayFixture s;
        s.ship(0, 0, 0, 1000);
        s.ship(1, 100, 0, 1000);
        // Must come before the checks for an empty notice, which the capture hint would otherwise
        // fail.
        captured(s);  // past the capture hint
        s.firstFrame();
        s.draw();
        EXPECT_EQ(s.overlay.notice(), "");
        EXPECT_EQ(s.inRows(kTextColour, 186, 199), 0);
        EXPECT_FALSE(s.overlay.redrawWanted());

        c.event(s);
        EXPECT_EQ(s.overlay.notice(), c.text);
        EXPECT_TRUE(s.overlay.redrawWanted());
        s.draw();
        EXPECT_GT(s.inRows(kTextColour, 186, 199), 100);
        EXPECT_EQ(s.picture.count(kTextColour), s.inRows(kTextColour, 186, 199));

        // One nanosecond short of the limit the line still stands. The report or the destroyed
        // flag is still set when this frame completes; were it taken as news again, the two
        // seconds would start over and the line would outlive the next step.
        s.now += kNoticeNanoseconds - 1;
        s.overlay.frameCompleted();
        s.draw();
        EXPECT_EQ(s.overlay.notice(), c.text);
        s.now += 1;
        EXPECT_TRUE(s.overlay.redrawWanted());  // the line goes even on a still picture
        s.draw();
        EXPECT_EQ(s.overlay.notice(), "");
        EXPECT_EQ(s.inRows(kTextColour, 186, 199), 0);
    }
}

TEST(OverlayNotices, CaptureHintUntilTheFirstCapture) {
    OverlayFixture s;
    EXPECT_EQ(s.overlay.notice(), "");  // not over the start-up screens
    s.firstFrame();
    EXPECT_EQ(s.overlay.notice(), "Click to capture the mouse \xC2\xB7 Ctrl+F10 releases");
    s.draw();
    EXPECT_GT(s.inRows(kTextColour, 186, 199), 100);
    s.now += 10 * kNoticeNanoseconds;  // it stays however long it takes
    EXPECT_NE(s.overlay.notice(), "");
    HostStatus st;
    st.captured = st.focused = true;
    // The first capture ends the hint for good. The release after it starts an ordinary timed
    // notice, so exactly kNoticeNanoseconds later the line is empty and the hint has not come
    // back.
    s.overlay.statusChanged(st);
    EXPECT_EQ(s.overlay.notice(), "");
    st.captured = false;
    s.overlay.statusChanged(st);
    s.now += kNoticeNanoseconds;
    EXPECT_EQ(s.overlay.notice(), "");  // released later: "Mouse released" only, then nothing
}

TEST(OverlayNotices, AFleetThatNeverHadShipsSaysNothing) {
    OverlayFixture s;
    s.ship(0, 0, 0, 1000);
    HostStatus st;
    // Without the capture the hint would fill the notice and the check for an empty one could not
    // pass.
    st.captured = true;
    s.overlay.statusChanged(st);
    s.firstFrame();
    s.overlay.frameCompleted();
    EXPECT_EQ(s.overlay.notice(), "");
}

TEST(OverlayNotices, NamesAreShownPrintableAndShort) {
    OverlayFixture s;
    HostStatus st;
    st.captured = true;
    s.overlay.statusChanged(st);
    s.firstFrame();
    s.g.screenshotReport = {ScreenshotReport::Result::Saved, std::string("a\x01\xE9") + std::string(60, 'x'), 1};
    s.overlay.frameCompleted();
    EXPECT_EQ(s.overlay.notice(), "Saved a??" + std::string(34, 'x') + "...");
}

TEST(OverlayHint, ShownWhileAMoveIsPlaced) {
    OverlayFixture s;
    HostStatus st;
    st.captured = true;
    s.overlay.statusChanged(st);
    s.firstFrame();
    s.draw();
    EXPECT_EQ(s.picture.count(kHintColour), 0);
    s.g.moveMode = 1;
    s.overlay.frameCompleted();
    EXPECT_NE(s.overlay.hint().find("right button"), std::string::npos);
    s.draw();
    // The hint has its own band above the notice rows, which start at 186, so both can show at
    // once.
    EXPECT_GT(s.inRows(kHintColour, 172, 184), 100);
    EXPECT_EQ(s.picture.count(kHintColour), s.inRows(kHintColour, 172, 184));
    s.g.moveMode = 0;
    s.overlay.frameCompleted();
    s.draw();
    EXPECT_EQ(s.picture.count(kHintColour), 0);
}

TEST(OverlayTags, AtEachShipWhereTheRendererPutsItInItsSideColour) {
    OverlayFixture s;
    const int friendShip = s.ship(0, -100, 0, 800);
    const int enemyShip = s.ship(1, 100, 50, 800);
    s.firstFrame();
    // firstFrame calls only the overlay, so the game's drawing has to run here before screenPos
    // can be compared.
    drawShips(s.g);  // the game's own screen positions, for comparison
    const std::vector<ShipMark>& marks = s.overlay.shownScene().ships;
    ASSERT_EQ(marks.size(), 2u);
    for (const ShipMark& m : marks) {
        EXPECT_TRUE(m.inView);
        EXPECT_EQ(m.x, s.g.screenPos(m.ship).x);
        EXPECT_EQ(m.y, s.g.screenPos(m.ship).y);
    }
    s.draw();
    const ScreenPos f = s.g.screenPos(friendShip), e = s.g.screenPos(enemyShip);
    double x, y;
    ASSERT_TRUE(s.picture.centre(kFriendColour, x, y));
    // At 960 pixels for 320 game columns a column is 3 pixels wide, so 1.5 allows half a column of
    // error.
    EXPECT_NEAR(x, s.wx(f.x), 1.5);
    EXPECT_NEAR(y, s.wy(f.y), 1.5);
    ASSERT_TRUE(s.picture.centre(kEnemyColour, x, y));
    EXPECT_NEAR(x, s.wx(e.x), 1.5);
    EXPECT_NEAR(y, s.wy(e.y), 1.5);

    // No frame completes between the key and the draw: the switch acts on the very next picture.
    s.overlay.keyPressed(HostKey::Tags);
    s.draw();
    EXPECT_EQ(s.picture.count(kFriendColour) + s.picture.count(kEnemyColour), 0);
    s.overlay.keyPressed(HostKey::Tags);
    s.draw();
    EXPECT_GT(s.picture.count(kFriendColour), 0);
}

TEST(OverlayTags, DestroyedShipsHaveNone) {
    OverlayFixture s;
    s.ship(0, -100, 0, 800);
    s.ship(0, 100, 0, 800);
    // Set before the first frame, so the overlay never sees this ship alive. The one left is
    // number 1.
    s.g.ships(2).destroyed = 1;
    s.firstFrame();
    ASSERT_EQ(s.overlay.shownScene().ships.size(), 1u);
    EXPECT_EQ(s.overlay.shownScene().ships[0].ship, 1);
}

TEST(OverlayArrows, OnTheEdgeTowardEachShipOutOfView) {
    struct Case {
        const char* name;
        int16_t x, y, z;
        int side;
        // Where the arrow's middle must be, in window pixels, and which way it points.
        int x0, y0, x1, y1;
        // A unit step in window directions, with y growing downward: 0, -1 points up.
        int ux, uy;
    };
    // 960 x 720: the top 16 game rows (58 window rows) hold the game's texts.
    const Case cases[] = {
        {"right", 3000, 0, 800, 1, 900, 300, 959, 420, 1, 0},
        {"left", -3000, 0, 800, 0, 0, 300, 60, 420, -1, 0},
        {"below", 0, 3000, 800, 1, 400, 660, 560, 719, 0, 1},
        {"above", 0, -3000, 800, 0, 400, 58, 560, 120, 0, -1},
        {"behind, to the right", 400, 0, -800, 0, 900, 300, 959, 420, 1, 0},
        {"behind, to the left", -400, 0, -800, 1, 0, 300, 60, 420, -1, 0},
    };
    // The last two ships are behind the camera. Dividing x by z as for a ship ahead gives 400 /
    // -800 = -0.5, the left side, yet the arrow must stand on the right, where the player has to
    // turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayFixture s;
        s.ship(c.side, c.x, c.y, c.z);
        s.firstFrame();
        ASSERT_FALSE(s.overlay.shownScene().ships.at(0).inView);
        s.draw();
        const Rgb colour = c.side == 0 ? kFriendColour : kEnemyColour;
        double x, y;
        ASSERT_TRUE(s.picture.centre(colour, x, y));
        EXPECT_GE(x, c.x0);
        EXPECT_LE(x, c.x1);
        EXPECT_GE(y, c.y0);
        EXPECT_LE(y, c.y1);
        EXPECT_GT(s.picture.count(colour), 40);
        // It points outward: its tip reaches much farther beyond its middle, along
        // the way it points, than its wide base lies behind.
        double ahead = 0, behind = 0;
        for (int py = 0; py < s.picture.canvas.height; ++py)
            for (int px = 0; px < s.picture.canvas.width; ++px) {
                if (!(pixelAt(s.picture.canvas, px, py) == colour)) continue;
                // Distance from the middle measured along the arrow's direction. For the left
                // arrow, a pixel 10 columns left of the middle gives -10 * -1 = 10, so it counts
                // as ahead.
                const double along = (px - x) * c.ux + (py - y) * c.uy;
                ahead = std::max(ahead, along);
                behind = std::max(behind, -along);
            }
        // In a filled triangle the mean of the pixels lies a third of the height from the base, so
        // the tip reaches about twice as far as the base. An arrow turned round would give about
        // half.
        EXPECT_GT(ahead, 1.5 * behind);

        s.overlay.keyPressed(HostKey::Pointers);
        s.draw();
        EXPECT_EQ(s.picture.count(colour), 0);
    }
}

// Everything at once, at several window sizes, over the places of the game's
// own texts and panels: not one pixel lands there.
TEST(OverlayPlacement, NeverCoversTheGamesOwnTextsAndPanels) {
    // The last size is one pixel over the game's 320x200 each way, where rounding between window
    // and game pixels matters most.
    const int sizes[][2] = {{960, 720}, {640, 480}, {1440, 1080}, {321, 201}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        OverlayFixture s;
        s.picture = TestCanvas(size[0], size[1]);
        // Ships right under "LIFE:", the build status, the panel, the buttons,
        // and out of view on every side and corner.
        const int16_t at[][3] = {{-310, -60, 1000},  {-300, 180, 1000}, {340, -260, 1000}, {400, 80, 1000},
                                 {5000, -4000, 800}, {5000, 0, 800},    {-5000, -300, 800}, {-5000, 2000, 800},
                                 {0, -5000, 800},    {0, 5000, 800},    {-5000, -5000, 800}, {5000, 5000, 800}};
        int side = 0;
        // The side flips before each ship, so the first is an enemy and the two colours take turns
        // through the table.
        for (const auto& p : at) s.ship(side ^= 1, p[0], p[1], p[2]);
        s.g.moveMode = 1;
        s.firstFrame();
        // Fifty letters are more than a notice shows uncut, so the name takes its full width.
        s.g.screenshotReport = {ScreenshotReport::Result::Saved, std::string(50, 'W'), 1};
        s.overlay.frameCompleted();
        // Neither key is pressed a second time: the first picture has the pause alone, the second
        // has the help opened on top of it.
        for (HostKey k : {HostKey::Pause, HostKey::Help}) {
            s.overlay.keyPressed(k);
            s.draw();
            // An empty picture would pass the loop below without testing anything.
            ASSERT_GT(s.picture.drawn(0, 0, size[0] - 1, size[1] - 1), 0);
            for (int y = 0; y < size[1]; ++y)
                for (int x = 0; x < size[0]; ++x)
                    if (inGameOwnArea(s.picture.canvas, x, y)) {
                        // Zero is the value of a pixel nothing was drawn on. The first covered
                        // pixel ends the whole test, sparing a message for each of its neighbours.
                        ASSERT_EQ(s.picture.pixels[static_cast<size_t>(y) * size[0] + x], 0u) << x << "," << y;
                    }
        }
    }
}

}  // namespace
}  // namespace vx::test
