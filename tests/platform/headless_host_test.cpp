/*
 * Runs a HeadlessHost through what a test can feed it and read back. Queued keystrokes come out in
 * order, and a wait on an empty queue calls onKeyStarved, which either supplies more or lets the
 * run end with ProgramExit. The pointer is held within 0 to 319 across and 0 to 199 down, and
 * ticks and retraces are counted as they are asked for.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/stop.h"
#include "platform/headless_host.h"

namespace vx {
namespace {

TEST(HeadlessHost, KeysComeOutInOrderAndPeekKeepsThem) {
    HeadlessHost h;
    EXPECT_EQ(h.readKey(), "");
    EXPECT_EQ(h.peekKey(), "");
    h.queueText("q0");
    h.queueKey(kKeyEsc);
    EXPECT_EQ(h.peekKey(), "q");
    EXPECT_EQ(h.readKey(), "q");
    EXPECT_EQ(h.waitKey(), "0");
    EXPECT_EQ(h.readKey(), kKeyEsc);
    EXPECT_FALSE(h.keysQueued());
}

TEST(HeadlessHost, AStarvedWaitAsksForMoreKeysOrEndsInOrder) {
    HeadlessHost h;
    int asked = 0;
    // True means a key was queued and the wait can go on; false, from the second call on, ends the
    // run.
    h.onKeyStarved = [&] {
        if (++asked > 1) return false;
        h.queueKey("x");
        return true;
    };
    EXPECT_EQ(h.waitKey(), "x");
    try {
        h.waitKey();
        FAIL() << "a wait with no keys left must end the run";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 0);
    }
}

TEST(HeadlessHost, ThePointerStaysOnTheScreen) {
    struct Case {
        // 160 + INT_MAX does not fit an int, so the sum must not wrap round before it is limited
        // to 319.
        int x, y, dx, dy, wantX, wantY;
    } cases[] = {
        {10, 20, 5, -5, 15, 15},   {0, 0, -1, -1, 0, 0},       {319, 199, 1, 1, 319, 199},
        {-50, 500, 0, 0, 0, 199},  {100, 100, 400, -400, 319, 0},
        {160, 100, INT_MAX, INT_MIN, 319, 0},  {319, 0, INT_MAX, INT_MAX, 319, 199},
        {0, 199, INT_MIN, INT_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        HeadlessHost h;
        h.setMouse(c.x, c.y);
        h.movePointer(c.dx, c.dy);
        EXPECT_EQ(h.mouseX(), c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(h.mouseY(), c.wantY) << c.x << "," << c.y;
    }
}

TEST(HeadlessHost, EveryTickAndRetraceArrivesAtOnce) {
    HeadlessHost h;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(h.tickPending());
    h.waitRetrace();
    EXPECT_EQ(h.ticks, 3);
    EXPECT_EQ(h.retraces, 1);
}

}  // namespace
}  // namespace vx
