/*
 * Tests the build panel in the parts that make it up: drawing by buildPanel, the upkeep of its
 * state by anySelectedTest, and the orders given by buildClick. The steps share buildPanelClass
 * and buildPanelShown, so the order of calls decides the result, and several tests run them in
 * turn to pin that down. Drawing is checked through the plain icon colours on layer 1, orders
 * through the build fields of the selected ship.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/raster.h"
#include "support/ui_game.h"
#include "ui/build_panel.h"

namespace vx::test {
namespace {

// Class 3 is the factory; classes 1 and 2 are what it may offer.
void factoryClasses(UiGame& t) {
    // Sizes 2 and 5 against a limit of 5 let both classes be offered; class 2 sits exactly on the
    // limit.
    ShipClass& factory = t.g.shipClasses(3);
    factory.isFactory = 1;
    factory.maxBuildSize = 5;
    t.g.shipClasses(1).size = 2;
    t.g.shipClasses(2).size = 5;
}

int factoryShip(UiGame& t) {
    const int f = t.addShip(0, 0, 0, 0);
    t.g.ships(f).classIndex = 3;
    return f;
}

TEST(BuildPanel, DrawnForASelectedFactory) {
    UiGame t;
    factoryClasses(t);
    t.addShip(0, 0, 0, 0);
    const int f = factoryShip(t);
    // Selecting a plain ship as well shows that one factory among the selected ships is enough.
    t.select(1);
    t.select(f);
    buildPanel(t.g);
    EXPECT_EQ(t.g.buildPanelClass, 3);
    EXPECT_EQ(t.g.buildPanelShown, 1);
    // The heading is drawn on an empty layer of its own and compared pixel by pixel, so the test
    // does not depend on the shapes of the letters.
    Layer expect{};
    drawText(expect, 270, 0, "BUILD:", 15);
    for (int y = 0; y < 8; ++y)
        for (int x = 270; x < 320; ++x)
            ASSERT_EQ(readPixel(t.g.screen.back, x, y), readPixel(expect, x, y)) << x << "," << y;
    EXPECT_EQ(readPixel(t.g.screen.back, 255, 9), kIconColour1);
    // The second icon is 36 rows high and covers rows 44 to 79. Its 66 columns start at 255 and
    // would end at 320, so the last one is cut off at the screen's edge.
    EXPECT_EQ(readPixel(t.g.screen.back, 320 - 1, 44), kIconColour2);
    EXPECT_EQ(readPixel(t.g.screen.back, 255, 44 + 35), kIconColour2);
    EXPECT_EQ(readPixel(t.g.screen.back, 254, 44), 0);
}

TEST(BuildPanel, OffersOnlyClassesThatFitAndAreNotHidden) {
    struct Case {
        int maxSize, hidden1, hidden2;
        bool icon1, icon2;
    };
    // A class is offered when its size is at most the limit: 4 admits size 2 but not 5, and 1
    // admits neither. The panel still counts as shown when it holds no icon.
    const std::vector<Case> cases = {
        {5, 0, 0, true, true}, {4, 0, 0, true, false}, {1, 0, 0, false, false},
        {5, 1, 0, false, true}, {5, 0, 1, true, false},
    };
    for (const Case& c : cases) {
        UiGame t;
        factoryClasses(t);
        t.g.shipClasses(3).maxBuildSize = static_cast<int16_t>(c.maxSize);
        t.g.shipClasses(1).buildHidden = static_cast<int16_t>(c.hidden1);
        t.g.shipClasses(2).buildHidden = static_cast<int16_t>(c.hidden2);
        t.select(factoryShip(t));
        buildPanel(t.g);
        EXPECT_EQ(readPixel(t.g.screen.back, 260, 20) == kIconColour1, c.icon1) << c.maxSize;
        EXPECT_EQ(readPixel(t.g.screen.back, 260, 60) == kIconColour2, c.icon2) << c.maxSize;
        EXPECT_EQ(t.g.buildPanelShown, 1);
    }
}

TEST(BuildPanel, NotDrawnWithoutAFactoryEverSelected) {
    UiGame t;
    factoryClasses(t);
    t.select(t.addShip(0, 0, 0, 0));  // class 1, not a factory
    buildPanel(t.g);
    EXPECT_EQ(t.g.buildPanelShown, 0);
    EXPECT_EQ(t.g.buildPanelClass, 0);
    EXPECT_EQ(readPixel(t.g.screen.back, 260, 20), 0);
}

TEST(BuildPanel, PressAreaStaysOnOnceShown) {
    UiGame t;
    factoryClasses(t);
    const int f = factoryShip(t);
    t.select(f);
    buildPanel(t.g);
    // This step runs after the drawing and replaces the factory's class 3, which is why the next
    // buildPanel looks at class 1.
    anySelectedTest(t.g);
    EXPECT_EQ(t.g.buildPanelClass, 1) << "any selection writes class 1";
    EXPECT_EQ(t.g.buildPanelShown, 1);

    t.g.selectedFlags(f) = 0;
    // The first panel's pixels must go, or the check below would find the old icon.
    clearLayer(t.g.screen.back);
    buildPanel(t.g);
    anySelectedTest(t.g);
    EXPECT_EQ(readPixel(t.g.screen.back, 260, 20), 0) << "class 1 is no factory: no panel";
    EXPECT_EQ(t.g.buildPanelShown, 1) << "but the press area stays on";
}

TEST(BuildPanel, DrawnWithoutAFactoryWhenClassOneIsAFactory) {
    // Once any ship was selected buildPanelClass is 1; if class 1 builds, the
    // panel shows with the size limit of class 0 when nothing is selected.
    UiGame t;
    t.g.shipClasses(1).isFactory = 1;
    // With nothing selected the limit is 0, so size 0 fits and size 1 does not.
    t.g.shipClasses(1).size = 0;
    t.g.shipClasses(2).size = 1;
    t.select(t.addShip(0, 0, 0, 0));
    // The selected ship is of class 2, so no factory is ever selected here; only the class number
    // 1 that anySelectedTest writes brings the panel up.
    t.g.ships(1).classIndex = 2;
    anySelectedTest(t.g);
    t.g.selectedFlags(1) = 0;
    buildPanel(t.g);
    EXPECT_EQ(t.g.buildPanelShown, 1);
    EXPECT_EQ(readPixel(t.g.screen.back, 260, 20), kIconColour1);
    EXPECT_EQ(readPixel(t.g.screen.back, 260, 60), 0);
}

TEST(BuildPanel, AnySelectedTestClearsThePressAreaOnlyWhileClassIsZero) {
    struct Case {
        int panelClass;
        bool anySelected;
        int classAfter, shownAfter;
    };
    // A selection sets both values to 1. Without one, class 0 turns the press area off, while
    // class 3 stays and leaves it on.
    const std::vector<Case> cases = {
        {0, false, 0, 0}, {0, true, 1, 1}, {3, false, 3, 1}, {3, true, 1, 1},
    };
    for (const Case& c : cases) {
        UiGame t;
        t.addShip(0, 0, 0, 0);
        if (c.anySelected) t.select(1);
        t.g.buildPanelClass = static_cast<int16_t>(c.panelClass);
        t.g.buildPanelShown = 1;
        anySelectedTest(t.g);
        EXPECT_EQ(t.g.buildPanelClass, c.classAfter);
        EXPECT_EQ(t.g.buildPanelShown, c.shownAfter);
    }
}

TEST(BuildClick, PressAreaOrdersClassOne) {
    struct Case {
        int x, y;
        bool shown, left;
        bool orders;
    };
    // The area reaches from column 255 to the right edge and from row 0 to row 98; columns 254 and
    // row 99 lie just outside. The last two rows turn off the panel and the button in turn.
    const std::vector<Case> cases = {
        {260, 50, true, true, true},   // over the class-2 icon: still class 1
        {255, 98, true, true, true},   {319, 0, true, true, true},
        {254, 50, true, true, false},  {300, 99, true, true, false},
        {260, 50, false, true, false}, {260, 50, true, false, false},
    };
    for (const Case& c : cases) {
        UiGame t;
        factoryClasses(t);
        const int f = factoryShip(t);
        t.g.selectedShip = static_cast<int16_t>(f);
        // These start values differ from what an order writes, so both an order and its absence
        // can be seen: 2 and 40 become 1 and 0, or stay.
        t.g.ships(f).buildClass = 2;
        t.g.ships(f).buildProgress = 40;
        t.g.buildPanelShown = c.shown ? 1 : 0;
        t.pointer(c.x, c.y);
        t.buttons(c.left, false);
        buildClick(t.g);
        const Ship& s = t.g.ships(f);
        const std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(s.buildClass, c.orders ? 1 : 2) << where;
        EXPECT_EQ(s.buildProgress, c.orders ? 0 : 40) << where;
        EXPECT_EQ(s.building, c.orders ? 1 : 0) << where;
        EXPECT_EQ(t.g.clickHandled, 0) << "the press is not consumed";
    }
}

TEST(BuildClick, HeldPressRestartsTheBuildAndStillRunsTheClickHandler) {
    UiGame t;
    factoryClasses(t);
    const int f = factoryShip(t);
    t.select(f);
    t.g.selectedShip = static_cast<int16_t>(f);
    t.pointer(270, 30);
    t.buttons(true, false);
    t.frame();
    // The same press opened a drag box and the ship click cleared the flags;
    // selectedShip stays, so the build order reached the factory.
    EXPECT_EQ(t.g.dragging, 1);
    EXPECT_EQ(t.g.selectedFlags(f), 0);
    EXPECT_EQ(t.g.ships(f).building, 1);
    // Progress made between the frames is lost again, because a button still held gives the order
    // anew in the next frame.
    t.g.ships(f).buildProgress = 9;
    t.frame();
    EXPECT_EQ(t.g.ships(f).buildProgress, 0);
}

}  // namespace
}  // namespace vx::test
