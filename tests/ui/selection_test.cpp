/*
 * Checks how pointer input turns into ship selection and move orders, mostly by calling single
 * interface steps on a UiGame. Tests place ships, write screen positions or pick-layer pixels, set
 * the pointer and buttons, then run a step. The steps share state in Game: selectedFlags,
 * selectedShip, clickHandled and the drag corners. Since a step can leave the flags and
 * selectedShip out of line, several tests run chooseSelectedShip afterwards to see which ship the
 * upkeep settles on.
 */
#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "platform/raster.h"
#include "support/ui_game.h"
#include "ui/selection.h"

namespace vx::test {
namespace {

// Drags with the left button from (x1, y1) to (x2, y2) over three calls of the
// drag box: press, hold at the far corner, release there.
void drag(UiGame& t, int x1, int y1, int x2, int y2) {
    // Only the drag box runs here, so a test that wants the final selectedShip calls
    // chooseSelectedShip itself.
    t.pointer(x1, y1);
    t.buttons(true, false);
    dragBoxSelection(t.g);
    t.pointer(x2, y2);
    dragBoxSelection(t.g);
    t.buttons(false, false);
    dragBoxSelection(t.g);
}

// World positions are all zero, so only the screen positions differ. With a box from (100, 50) to
// (200, 150), x = 101 is inside and x = 100 is not.
TEST(DragBox, SelectsShipsStrictlyInsideOnly) {
    UiGame t;
    struct Case {
        int32_t sx, sy;
        bool selected;
    };
    const std::vector<Case> cases = {
        {150, 100, true},  {101, 51, true},   {199, 149, true},  // inside
        {100, 100, false}, {200, 100, false},                    // on the left / right edge
        {150, 50, false},  {150, 150, false},                    // on the top / bottom edge
        {300, 100, false}, {150, 10, false},                     // outside
        {-70000, 100, false},                                    // far off, 32-bit
    };
    for (const Case& c : cases) t.addShip(0, 0, 0, 0, c.sx, c.sy);

    drag(t, 100, 50, 200, 150);

    for (size_t k = 0; k < cases.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        EXPECT_EQ(t.g.selectedFlags(i), cases[k].selected ? 1 : 0)
            << "ship at " << cases[k].sx << "," << cases[k].sy;
    }
    // The highest flagged index until the upkeep picks the lowest.
    EXPECT_EQ(t.g.selectedShip, 3);
    chooseSelectedShip(t.g);
    EXPECT_EQ(t.g.selectedShip, 1);
    EXPECT_EQ(t.g.dragging, 0);
    EXPECT_EQ(t.host.mouseX(), 160);
    EXPECT_EQ(t.host.mouseY(), 100);
}

// Ships 2 and 3 lie between the corners of the first three boxes, so only the drag direction keeps
// them unselected. In the last case ship 2 sits on the clicked point itself.
TEST(DragBox, OnlyRightwardAndDownwardBoxesSelect) {
    struct Case {
        int x1, y1, x2, y2;
    };
    const std::vector<Case> cases = {
        {200, 150, 100, 50},   // left and up
        {200, 50, 100, 150},   // left and down
        {100, 150, 200, 50},   // right and up
        {150, 100, 150, 100},  // a click without motion
    };
    for (const Case& c : cases) {
        UiGame t;
        const int earlier = t.addShip(0, 0, 0, 0, 10, 10);
        t.addShip(0, 0, 0, 0, 150, 100);
        t.addShip(0, 0, 0, 0, 149, 101);
        t.select(earlier);
        t.g.selectedShip = earlier;

        drag(t, c.x1, c.y1, c.x2, c.y2);

        EXPECT_EQ(t.g.selectedFlags(2), 0);
        EXPECT_EQ(t.g.selectedFlags(3), 0);
        EXPECT_EQ(t.g.selectedFlags(earlier), 1) << "earlier flags are kept";
        EXPECT_EQ(t.g.selectedShip, 0) << "cleared until the upkeep";
        EXPECT_EQ(t.host.mouseX(), 160);
        EXPECT_EQ(t.host.mouseY(), 100);
        chooseSelectedShip(t.g);
        EXPECT_EQ(t.g.selectedShip, earlier);
    }
}

TEST(DragBox, DrawsItsFourSidesWhileOpen) {
    UiGame t;
    t.pointer(100, 50);
    t.buttons(true, false);
    dragBoxSelection(t.g);
    t.pointer(200, 150);
    // Wipes whatever the press drew, so the pixels read below come from the second call alone.
    clearLayer(t.g.screen.back);
    dragBoxSelection(t.g);
    const Layer& back = t.g.screen.back;
    EXPECT_EQ(readPixel(back, 150, 50), 15);   // top
    EXPECT_EQ(readPixel(back, 150, 150), 15);  // bottom
    EXPECT_EQ(readPixel(back, 100, 100), 15);  // left
    EXPECT_EQ(readPixel(back, 200, 100), 15);  // right
    EXPECT_EQ(readPixel(back, 150, 100), 0);   // inside stays clear
    EXPECT_EQ(t.g.dragging, 1);
    EXPECT_EQ(t.g.dragEndX, 200);
    EXPECT_EQ(t.g.dragEndY, 150);
}

TEST(DragBox, DoesNotOpenOnAHandledClick) {
    UiGame t;
    t.g.clickHandled = 1;
    t.pointer(100, 50);
    t.buttons(true, false);
    dragBoxSelection(t.g);
    EXPECT_EQ(t.g.dragging, 0);
}

// The image reaches from 4 pixels left of and above the pointer to 3 right and below: at (50, 60)
// that is 46 to 53 across and 56 to 63 down, so 45 and 54 stay clear.
TEST(Cursor, DrawnAroundThePointerExceptInMoveMode) {
    UiGame t;
    t.pointer(50, 60);
    drawCursor(t.g);
    EXPECT_EQ(readPixel(t.g.screen.back, 46, 56), kCursorColour);
    EXPECT_EQ(readPixel(t.g.screen.back, 53, 63), kCursorColour);
    EXPECT_EQ(readPixel(t.g.screen.back, 54, 64), 0);
    EXPECT_EQ(readPixel(t.g.screen.back, 45, 56), 0);

    clearLayer(t.g.screen.back);
    t.g.moveMode = 1;
    drawCursor(t.g);
    EXPECT_EQ(readPixel(t.g.screen.back, 50, 60), 0);
}

// A host that takes one pending pointer motion at each pointer query, as the
// window host takes new events whenever it is asked.
struct PumpingHost : HeadlessHost {
    std::deque<std::pair<int, int>> motions;
    // The comma operator applies the pending motion before the position is read, so a query sees
    // its own motion.
    int mouseX() override { return pump(), HeadlessHost::mouseX(); }
    int mouseY() override { return pump(), HeadlessHost::mouseY(); }
    void pump() {
        if (motions.empty()) return;
        movePointer(motions.front().first, motions.front().second);
        motions.pop_front();
    }
};

// Each query moves the pointer, so swapping the reads changes the result. x first gives 120, then
// y gives 130, and the cursor's corner lands at (116, 126). y first would read 100, then x 120,
// putting it at (116, 96), which must stay empty.
TEST(Pointer, IsReadXBeforeYWhereAStepNeedsBoth) {
    {
        UiGame t;
        PumpingHost h;
        h.setPointer(100, 100);
        h.motions = {{20, 0}, {0, 30}};
        t.g.host = &h;
        drawCursor(t.g);
        EXPECT_EQ(readPixel(t.g.screen.back, 116, 126), kCursorColour);
        EXPECT_EQ(readPixel(t.g.screen.back, 116, 96), 0);
    }
    {
        UiGame t;
        const int own = t.addShip(0, 0, 0, 0);
        const int enemy = t.addShip(1, 500, 0, 0);
        const int other = t.addShip(0, 0, 0, 0);
        t.pick(120, 130, enemy);
        t.pick(140, 160, other);
        // This sets only the flag. With selectedShip still unset, the second lookup selects the
        // ship it finds instead of committing the order.
        t.select(own);
        PumpingHost h;
        h.setPointer(100, 100);
        // Read x first: the enemy at (120, 130), then the own ship at (140, 160).
        h.motions = {{20, 0}, {0, 30}, {20, 0}, {0, 30}};
        t.g.host = &h;
        shipClickHandler(t.g);
        EXPECT_EQ(t.g.ships(own).moveX, 500);
        EXPECT_EQ(t.g.selectedFlags(other), 1);
    }
}

TEST(ShipClick, OnAnEnemyWithASelectionSendsTheSelectedShipsAndDropsThem) {
    UiGame t;
    const int a = t.addShip(0, 100, 10, -200);
    const int b = t.addShip(0, -30000, 0, 0);
    const int idle = t.addShip(0, 5, 5, 5);
    const int enemy = t.addShip(1, 400, -50, 30000);
    t.g.ships(idle).moveX = 77;
    t.select(a);
    t.select(b);
    t.g.selectedShip = a;
    t.pick(250, 60, enemy);
    t.pointer(250, 60);
    t.buttons(true, false);
    const uint32_t before = t.g.randomState;

    shipClickHandler(t.g);

    // Each order is the enemy's position minus the ship's own: 400 - 100 = 300, -50 - 10 = -60,
    // 30000 + 200 = 30200. Ship b, starting at x = -30000, gets 30400 for the same target.
    EXPECT_EQ(t.g.ships(a).moveX, 300);
    EXPECT_EQ(t.g.ships(a).moveY, -60);
    EXPECT_EQ(t.g.ships(a).moveZ, 30200);
    EXPECT_EQ(t.g.ships(b).moveX, 30400);
    EXPECT_EQ(t.g.ships(b).moveZ, 30000);
    EXPECT_EQ(t.g.ships(idle).moveX, 77);
    for (int i = 1; i <= t.g.shipCount; ++i) EXPECT_EQ(t.g.selectedFlags(i), 0);
    // The second pick read found a ship with selectedShip set: the commit ran.
    EXPECT_EQ(t.g.selectedShip, 0);
    EXPECT_EQ(t.g.clickHandled, 1);
    EXPECT_NE(t.g.randomState, before);
    EXPECT_EQ(t.host.mouseX(), 250) << "the commit leaves the pointer where it was";
}

// 30000 - (-30000) is 60000, above the 16-bit maximum of 32767, so the stored value is 60000 -
// 65536 = -5536.
TEST(ShipClick, SixteenBitDisplacementWraps) {
    UiGame t;
    const int a = t.addShip(0, -30000, 0, 0);
    const int enemy = t.addShip(1, 30000, 0, 0);
    t.select(a);
    t.g.selectedShip = a;
    t.pick(10, 10, enemy);
    t.pointer(10, 10);
    shipClickHandler(t.g);
    EXPECT_EQ(t.g.ships(a).moveX, -5536);  // 60000 in 16 bits
}

TEST(ShipClick, WithoutASelectionSelectsTheClickedShipAlone) {
    // An enemy can be selected too: with no ship flagged there is nobody to send, so side 1
    // behaves like side 0.
    for (int side : {0, 1}) {
        UiGame t;
        const int other = t.addShip(0, 0, 0, 0);
        const int clicked = t.addShip(side, 50, 0, 0);
        t.pick(80, 90, clicked);
        t.pointer(80, 90);
        t.buttons(true, false);
        const uint32_t before = t.g.randomState;

        shipClickHandler(t.g);

        EXPECT_EQ(t.g.selectedFlags(clicked), 1);
        EXPECT_EQ(t.g.selectedFlags(other), 0);
        EXPECT_EQ(t.g.ships(other).moveX, 0);
        EXPECT_EQ(t.host.mouseX(), 160);
        EXPECT_EQ(t.host.mouseY(), 100);
        EXPECT_EQ(t.g.clickHandled, 1);
        EXPECT_EQ(t.g.randomState, before);
        chooseSelectedShip(t.g);
        EXPECT_EQ(t.g.selectedShip, clicked);
    }
}

// The clicked ship stands at x = 900, so an order would have shown as moveX 900; the click clears
// a's flag without flagging the clicked ship.
TEST(ShipClick, OnAnOwnShipWithASelectionDropsItWithoutOrders) {
    UiGame t;
    const int a = t.addShip(0, 0, 0, 0);
    const int own = t.addShip(0, 900, 0, 0);
    t.select(a);
    t.g.selectedShip = a;
    t.pick(30, 30, own);
    t.pointer(30, 30);
    shipClickHandler(t.g);
    EXPECT_EQ(t.g.ships(a).moveX, 0);
    EXPECT_EQ(t.g.selectedFlags(a), 0);
    EXPECT_EQ(t.g.selectedFlags(own), 0);
    EXPECT_EQ(t.g.selectedShip, 0);
}

TEST(ShipClick, OnEmptySpaceClearsFlagsButKeepsSelectedShip) {
    UiGame t;
    const int a = t.addShip(0, 0, 0, 0);
    const int b = t.addShip(0, 0, 0, 0);
    t.select(a);
    t.select(b);
    t.g.selectedShip = a;
    // The pick square covers 28 to 32 each way, so the pointer at (200, 150) finds no ship.
    t.pick(30, 30, b);
    t.pointer(200, 150);
    shipClickHandler(t.g);
    EXPECT_EQ(t.g.selectedFlags(a), 0);
    EXPECT_EQ(t.g.selectedFlags(b), 0);
    EXPECT_EQ(t.g.selectedShip, a);
    EXPECT_EQ(t.g.clickHandled, 1);
    EXPECT_EQ(t.host.mouseX(), 200);
    chooseSelectedShip(t.g);
    EXPECT_EQ(t.g.selectedShip, a) << "no flag left: the last choice stays";
}

// The lowest flagged number wins, even over an earlier choice: flags 1 and 5 with 5 chosen before
// give 1. With no flag the earlier choice stays and the count is 0.
TEST(Selection, ChoiceAndCount) {
    struct Case {
        std::vector<int> flagged;
        int before, chosen, count;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0, 0},
        {{}, 3, 3, 0},
        {{4}, 0, 4, 1},
        {{5, 2, 3}, 0, 2, 3},
        {{1, 5}, 5, 1, 2},
    };
    for (const Case& c : cases) {
        UiGame t;
        // Sides alternate, so flags 5, 2 and 3 mix both sides and still count as 3.
        for (int i = 0; i < 5; ++i) t.addShip(i % 2, 0, 0, 0);
        for (int i : c.flagged) t.select(i);
        t.g.selectedFlags(6) = 1;  // beyond shipCount: not a ship
        t.g.selectedShip = static_cast<int16_t>(c.before);
        chooseSelectedShip(t.g);
        countSelection(t.g);
        EXPECT_EQ(t.g.selectedShip, c.chosen);
        EXPECT_EQ(t.g.selectedCount, c.count);
    }
}

TEST(Selection, ClickOnAShipDragsABoxTowardTheCentre) {
    // One press: the drag box opens, the click handler selects the ship and
    // re-centres the pointer, and the box then stretches toward (160, 100).
    UiGame t;
    // The click hits the pick square around (40, 30), not the ship's screen position (20, 20).
    const int s = t.addShip(0, 0, 0, 0, 20, 20);
    t.pick(40, 30, s);
    t.pointer(40, 30);
    t.buttons(true, false);
    t.frame();
    EXPECT_EQ(t.g.selectedFlags(s), 1);
    EXPECT_EQ(t.g.selectedShip, s);
    EXPECT_EQ(t.g.dragStartX, 40);
    EXPECT_EQ(t.g.dragStartY, 30);
    // The button is still down, so the box stays open and its end corner follows the re-centred
    // pointer.
    t.frame();
    EXPECT_EQ(t.g.dragEndX, 160);
    EXPECT_EQ(t.g.dragEndY, 100);
}

}  // namespace
}  // namespace vx::test
