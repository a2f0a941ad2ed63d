/*
 * Tests the camera's mouse controls: zooming with the right button held, putting the pointer back
 * in the centre, and turning at the screen edges. Zoom is a small state machine in which the first
 * frame only arms it and later frames use the measured pointer motion. Edge turning keeps its
 * speed in edgeTurnStep between frames, so those tests run several frames and compare the whole
 * series of angles. The last test covers the ship click that edgeTurning also starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_game.h"
#include "ui/camera_controls.h"

namespace vx::test {
namespace {

TEST(Zoom, ArmingFrameThenMovesAndClampsTheDistance) {
    UiGame t;
    t.buttons(false, true);
    t.pointer(40, 20);
    t.g.mouseDY = -800;  // stale motion from before the press
    zoom(t.g);
    EXPECT_EQ(t.g.zoomStarted, 1);
    EXPECT_EQ(t.g.zoomActive, 0);
    EXPECT_EQ(t.g.zoomDistance, 800) << "the arming frame does not zoom";
    EXPECT_EQ(t.host.mouseX(), 160);
    EXPECT_EQ(t.host.mouseY(), 100);
    // Measuring again after the jump to the centre replaces the stale motion, so the first step
    // below starts afresh.
    t.measureMouse();

    struct Step {
        int pointerDy;  // pointer motion during the frame before
        int distance;   // zoomDistance after the zoom
        int offsetZ;    // viewOffsetZ after the zoom (both angles 0)
    };
    // Up by 30 pixels: moveCamera(300) and 300 less distance, never below 400.
    const std::vector<Step> steps = {
        {-30, 500, -300}, {-30, 400, -600}, {-5, 400, -650}, {0, 400, -650},
        {99, 1390, 340}, {99, 2380, 1330}, {99, 3000, 2320}, {20, 3000, 2520},
    };
    for (const Step& s : steps) {
        // The motion is counted from the centre each time, so three steps of 99 give 990 units
        // each.
        t.pointer(160, 100 + s.pointerDy);
        t.measureMouse();
        zoom(t.g);
        EXPECT_EQ(t.g.zoomActive, 1);
        EXPECT_EQ(t.g.zoomDistance, s.distance) << "after dy " << s.pointerDy;
        EXPECT_EQ(t.g.viewOffsetZ, s.offsetZ) << "after dy " << s.pointerDy;
    }
    EXPECT_EQ(t.g.viewOffsetX, 0);
    EXPECT_EQ(t.g.viewOffsetY, 0);

    t.buttons(false, false);
    zoom(t.g);
    EXPECT_EQ(t.g.zoomActive, 0);
    EXPECT_EQ(t.g.zoomStarted, 0);
}

TEST(Zoom, OffInMoveModeAndRecentresOnlyWhileActive) {
    UiGame t;
    t.g.moveMode = 1;
    // Both flags start set, so the test shows that move mode clears a zoom under way and does not
    // merely prevent a new one.
    t.g.zoomStarted = 1;
    t.g.zoomActive = 1;
    t.buttons(false, true);
    t.g.mouseDY = -500;
    t.pointer(100, 50);
    zoom(t.g);
    EXPECT_EQ(t.g.zoomStarted, 0);
    EXPECT_EQ(t.g.zoomActive, 0);
    EXPECT_EQ(t.g.zoomDistance, 800);
    EXPECT_EQ(t.g.viewOffsetZ, 0);
    EXPECT_EQ(t.host.mouseY(), 50) << "not armed, not re-centred";

    struct Case {
        int active, dx, dy;
        bool recentred;
    };
    // Putting the pointer back takes both an active zoom and some motion, on either axis.
    const std::vector<Case> cases = {{1, 0, 0, false}, {1, 10, 0, true}, {1, 0, -10, true}, {0, 10, 10, false}};
    for (const Case& c : cases) {
        UiGame u;
        u.g.zoomActive = static_cast<int16_t>(c.active);
        u.g.mouseDX = static_cast<int16_t>(c.dx);
        u.g.mouseDY = static_cast<int16_t>(c.dy);
        u.pointer(30, 40);
        zoomRecentre(u.g);
        EXPECT_EQ(u.host.mouseX() == 160 && u.host.mouseY() == 100, c.recentred);
    }
}

// Edge turning over several frames with the pointer held still; step starts
// at 1, as after any frame without an edge action.
struct EdgeRun {
    std::vector<int> yaw, pitch;
};

// Returns the angles after each frame. One game serves all frames, because the turning speed
// carries over from one to the next.
EdgeRun holdAt(int x, int y, int pitch, int frames, bool right = false) {
    UiGame t;
    t.g.edgeTurnStep = 1;
    t.g.cameraPitch = static_cast<int16_t>(pitch);
    t.pointer(x, y);
    t.buttons(false, right);
    EdgeRun run;
    for (int f = 0; f < frames; ++f) {
        edgeTurning(t.g);
        run.yaw.push_back(t.g.cameraYaw);
        run.pitch.push_back(t.g.cameraPitch);
    }
    return run;
}

TEST(EdgeTurning, OneThenTwoDegreesPerFrame) {
    struct Case {
        std::string name;
        int x, y, pitch;
        std::vector<int> yaw, pitchSeen;
    };
    // The series give the angle after each frame: 1 degree first, then 2 more each time, so the
    // right edge runs -1, -3, -5. The side zones are columns 0 to 9 and 310 to 319 and the bottom
    // zone starts at row 190, but the top zone is row 0 alone. Pitch wraps from 0 to 359. Downward
    // turning is tested before the step is added, so from 88 it passes 90, reaches 91 and stops
    // there; it is blocked at 270 and free again at 271.
    const std::vector<Case> cases = {
        {"right edge", 310, 100, 0, {-1, -3, -5}, {0, 0, 0}},
        {"left edge", 9, 100, 0, {1, 3, 5}, {0, 0, 0}},
        {"x 309", 309, 100, 0, {0, 0, 0}, {0, 0, 0}},
        {"x 10", 10, 100, 0, {0, 0, 0}, {0, 0, 0}},
        {"right-bottom corner", 319, 199, 0, {-1, -3, -5}, {2, 5, 8}},
        {"top row from 0", 160, 0, 0, {0, 0, 0}, {359, 357, 355}},
        {"row 1", 160, 1, 0, {0, 0, 0}, {0, 0, 0}},
        {"bottom from 88", 160, 190, 88, {0, 0, 0, 0}, {89, 91, 91, 91}},
        {"row 189", 160, 189, 0, {0, 0, 0}, {0, 0, 0}},
        {"bottom at 270", 160, 199, 270, {0, 0}, {270, 270}},
        {"bottom at 271", 160, 199, 271, {0, 0}, {272, 274}},
        {"top at 180", 160, 0, 180, {0, 0}, {179, 177}},
    };
    for (const Case& c : cases) {
        // The length of yaw sets the number of frames, so pitchSeen must have as many entries.
        const EdgeRun run = holdAt(c.x, c.y, c.pitch, static_cast<int>(c.yaw.size()));
        EXPECT_EQ(run.yaw, c.yaw) << c.name;
        EXPECT_EQ(run.pitch, c.pitchSeen) << c.name;
    }
}

// The yaw turn comes first and raises the shared step, so in a corner the pitch turns faster than
// the yaw, also in the first frame: 1 against 2.
TEST(EdgeTurning, SteadyCornerTurnsYawByTwoAndPitchByThree) {
    const EdgeRun run = holdAt(319, 199, 0, 4);
    // From the second frame on: step 2 for the yaw, raised to 3 for the pitch.
    EXPECT_EQ(run.yaw[2] - run.yaw[1], -2);
    EXPECT_EQ(run.pitch[2] - run.pitch[1], 3);
    EXPECT_EQ(run.pitch[3] - run.pitch[2], 3);
}

TEST(EdgeTurning, RightButtonOrMoveModeStopsIt) {
    const EdgeRun held = holdAt(319, 0, 0, 2, true);
    EXPECT_EQ(held.yaw, (std::vector<int>{0, 0}));
    EXPECT_EQ(held.pitch, (std::vector<int>{0, 0}));

    UiGame t;
    t.g.moveMode = 1;
    // A step of 2 left from earlier turning must fall back to 1, so that the next turn starts
    // slowly.
    t.g.edgeTurnStep = 2;
    t.pointer(319, 100);
    edgeTurning(t.g);
    EXPECT_EQ(t.g.cameraYaw, 0);
    EXPECT_EQ(t.g.edgeTurnStep, 1);
}

TEST(EdgeTurning, StepSettlesToOneOrTwo) {
    struct Case {
        int before, x;
        int after;
    };
    // A frame without turning sets the step to 1, and a frame with turning raises it by one, up to
    // 2. A start at 0 therefore needs one frame more to reach full speed.
    const std::vector<Case> cases = {{0, 160, 1}, {0, 319, 1}, {1, 160, 1}, {1, 319, 2}, {2, 319, 2}, {2, 160, 1}};
    for (const Case& c : cases) {
        UiGame t;
        t.g.edgeTurnStep = static_cast<int16_t>(c.before);
        t.pointer(c.x, 100);
        edgeTurning(t.g);
        EXPECT_EQ(t.g.edgeTurnStep, c.after) << c.before << " at x " << c.x;
    }
}

TEST(EdgeTurning, RunsTheShipClickOnlyWhenAllowed) {
    struct Case {
        std::string name;
        int moveMode, orderPending, clickHandled;
        bool left, right;
        bool runs;
    };
    // The first row meets the conditions for a click; the others each break at least one of them
    // and must leave the ship unselected.
    const std::vector<Case> cases = {
        {"plain click", 0, 0, 0, true, false, true},
        {"move mode", 1, 1, 0, true, false, false},
        {"order pending", 0, 1, 0, true, false, false},
        {"handled", 0, 0, 1, true, false, false},
        {"right held", 0, 0, 0, true, true, false},
        {"no press", 0, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        UiGame t;
        const int s = t.addShip(1, 0, 0, 0);
        // The click finds its ship through the pick layer, so the ship's number has to lie under
        // the pointer. The point is far from the edges, so no turning mixes in.
        t.pick(100, 100, s);
        t.pointer(100, 100);
        t.g.moveMode = static_cast<int16_t>(c.moveMode);
        t.g.orderPending = static_cast<int16_t>(c.orderPending);
        t.g.clickHandled = static_cast<int16_t>(c.clickHandled);
        t.buttons(c.left, c.right);
        edgeTurning(t.g);
        EXPECT_EQ(t.g.selectedFlags(s), c.runs ? 1 : 0) << c.name;
    }
}

}  // namespace
}  // namespace vx::test
