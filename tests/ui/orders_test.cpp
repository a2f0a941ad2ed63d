/*
 * Checks how the order functions turn pointer state and ship selection into movement vectors. Each
 * test builds a fresh UiGame, adds ships, sets flags, pointer and buttons, then calls one handler
 * directly or runs frame() for a whole pass. Two pieces of selection state are kept apart: the
 * per-ship selectedFlags say who receives an order, while selectedShip, 0 when there is none,
 * opens the order buttons and the move box. A press sets clickHandled, which blocks further
 * actions until a frame with the button released, so move orders need press, release, placement
 * and confirmation in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/raster.h"
#include "support/ui_game.h"
#include "ui/orders.h"

namespace vx::test {
namespace {

TEST(OrderButtons, PressAreas) {
    enum Effect { kNothing, kMove, kStop };
    struct Case {
        int x, y;
        Effect effect;
    };
    // Together the rows fix the press areas: x starts at 280, the move button takes rows 101 to
    // 120 and the stop button rows 121 to 140. These differ from the drawn images, which start at
    // column 270, so (275, 110) is on the picture but has no effect. Row 120 is drawn in the stop
    // colour yet still acts as move.
    const std::vector<Case> cases = {
        {275, 110, kNothing},  // on the image, left of the press area
        {279, 130, kNothing},  {280, 110, kMove}, {315, 110, kMove}, {319, 101, kMove},
        {280, 100, kNothing},  {280, 120, kMove},  // row 120 is the move button only
        {280, 121, kStop},     {300, 140, kStop}, {280, 141, kNothing},
    };
    for (const Case& c : cases) {
        UiGame t;
        const int a = t.addShip(0, 0, 0, 0);
        const int b = t.addShip(0, 0, 0, 0);
        const int enemy = t.addShip(1, 0, 0, 0);
        // Nonzero vectors make a stop visible; with the default values a cleared ship could not be
        // told from an untouched one.
        for (int i : {a, b, enemy}) {
            t.g.ships(i).moveX = 11;
            t.g.ships(i).moveY = 12;
            t.g.ships(i).moveZ = 13;
        }
        t.select(a);
        // The enemy is flagged too, because a stop goes by flag and not by side.
        t.select(enemy);
        t.g.selectedShip = a;
        t.pointer(c.x, c.y);
        t.buttons(true, false);

        orderButtons(t.g);

        const std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(t.g.moveMode, c.effect == kMove ? 1 : 0) << where;
        EXPECT_EQ(t.g.orderPending, c.effect == kMove ? 1 : 0) << where;
        EXPECT_EQ(t.g.clickHandled, c.effect == kNothing ? 0 : 1) << where;
        // No case presses at (160, 100) itself, so finding the pointer there proves that the
        // handler moved it.
        const bool centred = t.host.mouseX() == 160 && t.host.mouseY() == 100;
        EXPECT_EQ(centred, c.effect != kNothing) << where;
        // The move button merely enters move mode. Existing vectors stay at 11 until a placement
        // is confirmed; only a stop writes 0 at once.
        const int16_t expect = c.effect == kStop ? 0 : 11;
        EXPECT_EQ(t.g.ships(a).moveX, expect) << where;
        EXPECT_EQ(t.g.ships(enemy).moveX, expect) << where << " (selected enemies stop too)";
        if (c.effect == kStop) {
            EXPECT_EQ(t.g.ships(a).moveY, 0);
            EXPECT_EQ(t.g.ships(a).moveZ, 0);
        }
        EXPECT_EQ(t.g.ships(b).moveX, 11) << where << " (not selected)";
    }
}

TEST(OrderButtons, NeedASelectedShipToWorkOrShow) {
    UiGame t;
    t.addShip(0, 0, 0, 0);
    t.pointer(300, 110);
    t.buttons(true, false);
    // The pointer is inside the move area and the button is down, but selectedShip is still 0, so
    // the press is ignored and nothing is drawn.
    orderButtons(t.g);
    EXPECT_EQ(t.g.moveMode, 0);
    EXPECT_EQ(t.g.clickHandled, 0);
    EXPECT_EQ(readPixel(t.g.screen.back, 280, 110), 0);

    // Setting selectedShip without any flag is enough to show the buttons. The mouse button is
    // released so that this call draws without acting.
    t.g.selectedShip = 1;
    t.buttons(false, false);
    orderButtons(t.g);
    EXPECT_EQ(readPixel(t.g.screen.back, 270, 100), kMoveButtonColour);
    EXPECT_EQ(readPixel(t.g.screen.back, 310, 119), kMoveButtonColour);
    EXPECT_EQ(readPixel(t.g.screen.back, 310, 120), kStopButtonColour)
        << "the stop image, drawn second, covers the move image's last row";
    EXPECT_EQ(readPixel(t.g.screen.back, 270, 140), kStopButtonColour);
    EXPECT_EQ(readPixel(t.g.screen.back, 269, 110), 0);
    EXPECT_EQ(t.g.moveMode, 0);
}

TEST(OrderButtons, WorkWhileADragBoxIsOpenAndStopKeepsClicksWorking) {
    UiGame t;
    const int a = t.addShip(0, 0, 0, 0);
    const int other = t.addShip(0, 0, 0, 0);
    t.select(a);
    t.g.selectedShip = a;
    // An open drag box must not swallow the press: the button still takes it and marks it as
    // handled.
    t.g.dragging = 1;
    t.pointer(300, 130);
    t.buttons(true, false);
    orderButtons(t.g);
    EXPECT_EQ(t.g.clickHandled, 1);
    // Stop completes at once and leaves no order pending. A leftover 1 here would block the ship
    // click made further down.
    EXPECT_EQ(t.g.orderPending, 0);

    // After the release a click on another ship is handled as usual.
    t.buttons(false, false);
    // This released frame is needed to bring clickHandled back to 0; without it the next press
    // would count as the same one.
    t.frame();
    t.pick(60, 60, other);
    t.pointer(60, 60);
    t.buttons(true, false);
    t.frame();
    // The click handler ran (a pending order would have blocked it): with
    // selectedShip set, the click drops the selection.
    EXPECT_EQ(t.g.selectedFlags(a), 0);
    EXPECT_EQ(t.g.selectedFlags(other), 0);
    EXPECT_EQ(t.g.selectedShip, 0);
}

TEST(MoveOrder, HeldPressEntersMoveModeOnceAndCannotConfirm) {
    UiGame t;
    const int a = t.addShip(0, 0, 0, 0);
    t.select(a);
    t.g.selectedShip = a;
    t.pointer(300, 110);
    t.buttons(true, false);
    t.frame();
    EXPECT_EQ(t.g.moveMode, 1);
    EXPECT_EQ(t.host.mouseX(), 160);
    // The button stays down over these frames, so clickHandled stays 1. If it were cleared early,
    // the press that opened move mode would also confirm it, with an empty vector, and drop the
    // selection.
    for (int f = 0; f < 3; ++f) t.frame();
    EXPECT_EQ(t.g.moveMode, 1) << "the same press does not confirm";
    EXPECT_EQ(t.g.clickHandled, 1);
    EXPECT_EQ(t.g.selectedFlags(a), 1);
}

// Every flagged ship gets the box offset itself as its vector, not a path to a common point. The
// ships start at different positions, so a result computed from a position would differ between
// them.
TEST(MoveOrder, PlacementAndConfirmationGiveEverySelectedShipTheSameVector) {
    UiGame t;
    const int a = t.addShip(0, 100, 0, 0);
    const int b = t.addShip(0, -500, 20, 7);
    const int c = t.addShip(1, 3000, -40, 900);
    const int idle = t.addShip(0, 0, 0, 0);
    // A sentinel: the unflagged ship must still hold 5 after the commit.
    t.g.ships(idle).moveX = 5;
    for (int i : {a, b, c}) t.select(i);
    t.g.selectedShip = a;
    t.g.cameraYaw = 0;

    t.pointer(300, 110);
    t.buttons(true, false);
    t.frame();  // move button
    t.buttons(false, false);
    t.frame();  // release: clickHandled back to 0
    ASSERT_EQ(t.g.moveMode, 1);
    ASSERT_EQ(t.g.clickHandled, 0);

    // Ground plane: 7 right, 3 down (mouseDX 70, mouseDY 30).
    t.pointer(167, 103);
    t.frame();
    EXPECT_EQ(t.host.mouseX(), 160) << "re-centred after motion";
    // The turn by yaw 0 is not exact: (70, 0, 30) comes out as (70, 0, 29).
    EXPECT_EQ(t.g.moveBoxX, 70);
    EXPECT_EQ(t.g.moveBoxZ, -29);
    EXPECT_EQ(t.g.moveBoxY, 0);
    // Height with the right button held: 2 up (mouseDY -20); no zoom in move mode.
    t.pointer(164, 98);
    t.buttons(false, true);
    const int16_t zoomBefore = t.g.zoomDistance;
    t.frame();
    EXPECT_EQ(t.g.moveBoxY, -20);
    EXPECT_EQ(t.g.moveBoxX, 70);
    EXPECT_EQ(t.g.moveBoxZ, -29);
    EXPECT_EQ(t.g.zoomDistance, zoomBefore);
    EXPECT_EQ(t.g.zoomStarted, 0);
    // Nothing moved: the pointer is not re-centred, the box stays.
    t.buttons(false, false);
    t.frame();
    EXPECT_EQ(t.g.moveBoxX, 70);

    t.buttons(true, false);
    const uint32_t before = t.g.randomState;
    // Works because the button was released since move mode began. The commit copies the box to
    // the flagged ships, then clears flags, selectedShip and box, so the next order starts from
    // zero.
    t.frame();  // confirm
    for (int i : {a, b, c}) {
        EXPECT_EQ(t.g.ships(i).moveX, 70) << i;
        EXPECT_EQ(t.g.ships(i).moveY, -20) << i;
        EXPECT_EQ(t.g.ships(i).moveZ, -29) << i;
        EXPECT_EQ(t.g.selectedFlags(i), 0) << i;
    }
    EXPECT_EQ(t.g.ships(idle).moveX, 5);
    EXPECT_EQ(t.g.moveMode, 0);
    EXPECT_EQ(t.g.orderPending, 0);
    EXPECT_EQ(t.g.selectedShip, 0);
    EXPECT_EQ(t.g.moveBoxX, 0);
    EXPECT_EQ(t.g.moveBoxY, 0);
    EXPECT_EQ(t.g.moveBoxZ, 0);
    EXPECT_EQ(t.g.clickHandled, 1);
    EXPECT_NE(t.g.randomState, before) << "the commit draws one number";
}

TEST(MoveOrder, BoxFollowsTheCameraYaw) {
    // Turned by 90 degrees, pointer motion to the right moves the box along z.
    UiGame t;
    const int a = t.addShip(0, 0, 0, 0);
    t.select(a);
    t.g.selectedShip = a;
    t.g.moveMode = 1;
    t.g.cameraYaw = 90;
    t.pointer(170, 100);
    // No frame() runs here, so the motion has to be measured by hand before the placement reads
    // it. Ten pixels to the right give 100, which yaw 90 turns wholly into z.
    t.measureMouse();
    moveBoxPlacement(t.g);
    EXPECT_EQ(t.g.moveBoxX, 0);
    EXPECT_EQ(t.g.moveBoxZ, 100);
}

TEST(MoveOrder, BoxStaysWithoutASelectedShip) {
    UiGame t;
    t.addShip(0, 0, 0, 0);
    t.g.moveMode = 1;
    t.g.orderPending = 1;
    t.pointer(170, 90);
    t.measureMouse();
    t.buttons(true, false);
    // Move mode is on and a button is down, but selectedShip is 0. The call neither moves the box,
    // nor confirms, nor re-centres the pointer, which stays at 170.
    moveBoxPlacement(t.g);
    EXPECT_EQ(t.g.moveBoxX, 0);
    EXPECT_EQ(t.g.moveBoxZ, 0);
    EXPECT_EQ(t.g.moveMode, 1);
    EXPECT_EQ(t.host.mouseX(), 170);
}

TEST(SelfDestruct, BothButtonsDestroyEachSelectedShipOnce) {
    UiGame t;
    const int a = t.addShip(0, 0, 0, 0);
    const int enemy = t.addShip(1, 0, 0, 0);
    const int gone = t.addShip(0, 0, 0, 0);
    const int unselected = t.addShip(0, 0, 0, 0);
    t.g.ships(gone).destroyed = 1;
    // A ship already exploding is flagged as well; its frame 6 must survive, since a restart would
    // put it back to 1.
    t.g.ships(gone).explosionFrame = 6;
    for (int i : {a, enemy, gone}) t.select(i);

    struct Step {
        bool left, right;
    };
    // Either button alone must leave the ships intact.
    for (Step s : {Step{true, false}, Step{false, true}}) {
        t.buttons(s.left, s.right);
        selfDestruct(t.g);
        EXPECT_EQ(t.g.ships(a).destroyed, 0);
    }
    t.buttons(true, true);
    selfDestruct(t.g);
    t.g.ships(a).explosionFrame = 3;  // the renderer plays on
    // Both buttons usually stay down for several frames, so a repeated call must skip ships
    // already destroyed. Frame 3 would otherwise fall back to 1.
    selfDestruct(t.g);
    EXPECT_EQ(t.g.ships(a).destroyed, 1);
    EXPECT_EQ(t.g.ships(a).explosionFrame, 3) << "not restarted";
    EXPECT_EQ(t.g.ships(enemy).destroyed, 1);
    EXPECT_EQ(t.g.ships(enemy).explosionFrame, 1);
    EXPECT_EQ(t.g.ships(gone).explosionFrame, 6);
    EXPECT_EQ(t.g.ships(unselected).destroyed, 0);
}

TEST(EnemyOrders, OddsFallByHalfUntilTwenty) {
    UiGame t;
    t.addShip(1, 0, 0, 0);
    t.addShip(0, 0, 0, 0);
    struct Case {
        int frame;  // 1-based frame at whose start the odds are read
        double odds;
    };
    // The odds at the start of frame f are 1000 - 0.5 * (f - 1), with a floor of 20. Frame 1960
    // gives 1000 - 979.5 = 20.5, and frame 1961 reaches 20. Rows must be in rising frame order,
    // because the loop walks them with a single index.
    const std::vector<Case> cases = {
        {1, 1000}, {2, 999.5}, {3, 999}, {1000, 500.5}, {1960, 20.5}, {1961, 20}, {1962, 20}, {3000, 20},
    };
    size_t next = 0;
    for (int f = 1; f <= 3000; ++f) {
        if (next < cases.size() && cases[next].frame == f) {
            EXPECT_DOUBLE_EQ(t.g.enemyOrderOdds, cases[next].odds) << "frame " << f;
            ++next;
        }
        enemyOrders(t.g);
    }
    // Guards against rows that were skipped and so never compared.
    EXPECT_EQ(next, cases.size());
}

TEST(EnemyOrders, SendAnEnemyTowardAPlayerShip) {
    // With odds of 1 both rolls always agree; the enemy is picked, then the
    // player ship's 1-in-40 roll decides.
    UiGame t;
    const int enemy = t.addShip(1, 1000, -20, 1000);
    const int player = t.addShip(0, -200, 40, -32000);
    t.g.enemyOrderOdds = 1;
    int frames = 0;
    // A moveX of 0 serves as "no order yet", which works because the expected displacement is not
    // 0 on that axis. The limit ends the loop if no order ever comes.
    while (t.g.ships(enemy).moveX == 0 && frames < 5000) {
        enemyOrders(t.g);
        ++frames;
    }
    ASSERT_LT(frames, 5000);
    // Target minus own position: -200 - 1000 = -1200, and for y 40 - (-20) = 60.
    EXPECT_EQ(t.g.ships(enemy).moveX, -1200);
    EXPECT_EQ(t.g.ships(enemy).moveY, 60);
    EXPECT_EQ(t.g.ships(enemy).moveZ, 32536);  // -33000 in 16 bits
    EXPECT_EQ(t.g.ships(player).moveX, 0);
    EXPECT_DOUBLE_EQ(t.g.enemyOrderOdds, 1) << "odds at or below 20 stay";
}

TEST(EnemyOrders, NoPlayerShipNoOrderButTheOddsFall) {
    UiGame t;
    // The two enemies are 10 apart in x, so an order from one to the other would show as a nonzero
    // moveX.
    t.addShip(1, 10, 0, 0);
    t.addShip(1, 20, 0, 0);
    t.g.enemyOrderOdds = 21;
    for (int f = 0; f < 500; ++f) enemyOrders(t.g);
    EXPECT_EQ(t.g.ships(1).moveX, 0);
    EXPECT_EQ(t.g.ships(2).moveX, 0);
    EXPECT_DOUBLE_EQ(t.g.enemyOrderOdds, 20);
}

TEST(EnemyOrders, NoShipsAtAll) {
    UiGame t;
    const uint32_t before = t.g.randomState;
    // With an empty ship list the function must still draw a random number and lower the odds by
    // 0.5.
    enemyOrders(t.g);
    EXPECT_NE(t.g.randomState, before);
    EXPECT_DOUBLE_EQ(t.g.enemyOrderOdds, 999.5);
}

}  // namespace
}  // namespace vx::test
