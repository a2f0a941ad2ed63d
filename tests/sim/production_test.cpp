/*
 * Checks how factories turn ore into ships inside updateShips. Each frame of progress costs one
 * ore; when progress reaches the build time of the ordered class, a new ship appears at the
 * factory's position and the order is cleared. The tests start a build by hand, run frames, and
 * compare progress, ore and ship count together, since these must change in step. They also cover
 * what holds a build up, and the random move vector a new ship is given.
 */
#include <gtest/gtest.h>

#include "core/game.h"
#include "base/numbers.h"
#include "base/stop.h"
#include "core/random.h"
#include "support/game_fixture.h"
#include "support/sim_world.h"
#include "sim/movement.h"

namespace vx {
namespace {

// Class 3 is the factory and class 1 the product with a build time of 3. The large ore stock keeps
// supply from interfering unless a test lowers it.
struct ProductionTest : ::testing::Test {
    test::TestGame t;
    Game& g = t.g;
    void SetUp() override {
        test::sizeTables(g);
        g.ore = 99999;
        g.shipClasses(3).isFactory = 1;
        g.shipClasses(1).buildTime = 3;
    }
    // Adds a factory that is already building class 1 and returns its ship number. Ships are
    // numbered from 1, so with one factory alone the finished ship is number 2.
    int factory(int side = 0, int x = 0, int y = 0, int z = 0) {
        const int f = test::addShip(g, side, 3, x, y, z);
        startBuild(f, 1);
        return f;
    }
    void startBuild(int f, int cls) {
        g.ships(f).building = 1;
        g.ships(f).buildProgress = 0;
        g.ships(f).buildClass = static_cast<int16_t>(cls);
    }
};

TEST_F(ProductionTest, CompletesInTheFrameThatReachesTheBuildTime) {
    const int f = factory(1, 10, 20, 30);
    struct Frame {
        int16_t progress, building, shipCount;
        int32_t ore;
    };
    // The third frame pays its ore, reaches 3 and completes at once, so progress is seen going
    // from 2 to 0. The fourth frame costs nothing because no build is running.
    const Frame frames[] = {{1, 1, 1, 99998}, {2, 1, 1, 99997}, {0, 0, 2, 99996}, {0, 0, 2, 99996}};
    for (const Frame& fr : frames) {
        updateShips(g);
        EXPECT_EQ(g.ships(f).buildProgress, fr.progress);
        EXPECT_EQ(g.ships(f).building, fr.building);
        EXPECT_EQ(g.shipCount, fr.shipCount);
        EXPECT_EQ(g.ore, fr.ore);
    }
    const Ship& n = g.ships(2);
    EXPECT_EQ(n.posX, 10);
    EXPECT_EQ(n.posY, 20);
    EXPECT_EQ(n.posZ, 30);
    EXPECT_EQ(n.side, 1);
    EXPECT_EQ(n.classIndex, 1);
    EXPECT_EQ(n.life, 100);
    EXPECT_EQ(g.ships(f).buildClass, 0);
}

// Without ore the order is neither advanced nor cancelled: building stays 1.
TEST_F(ProductionTest, NoOreStallsTheBuildForGood) {
    const int f = factory();
    g.ore = 0;
    for (int n = 0; n < 50; ++n) updateShips(g);
    EXPECT_EQ(g.ships(f).buildProgress, 0);
    EXPECT_EQ(g.ships(f).building, 1);
    EXPECT_EQ(g.ore, 0);
    EXPECT_EQ(g.shipCount, 1);
}

TEST_F(ProductionTest, FactoriesShareTheOreLowerNumberFirst) {
    g.shipClasses(1).buildTime = 100;
    const int a = factory();
    const int b = factory();
    updateShips(g);
    EXPECT_EQ(g.ore, 99997);
    // One ore is left for two factories. Ships are handled in number order, so a takes it and
    // reaches 2 while b stays at 1.
    g.ore = 1;
    updateShips(g);
    EXPECT_EQ(g.ships(a).buildProgress, 2);
    EXPECT_EQ(g.ships(b).buildProgress, 1);
    EXPECT_EQ(g.ore, 0);
}

// Progress 0 already meets a total of 0 or -5, so completion is decided before ore is asked for.
// An empty stock therefore does not matter.
TEST_F(ProductionTest, BuildTimeZeroOrLessCompletesAtOnceWithoutOre) {
    for (int16_t total : {0, -5}) {
        SCOPED_TRACE(total);
        g.shipCount = 0;
        g.shipClasses(2).buildTime = total;
        const int f = test::addShip(g, 0, 3, 0, 0, 0);
        startBuild(f, 2);
        g.ore = 0;
        updateShips(g);
        EXPECT_EQ(g.shipCount, 2);
        EXPECT_EQ(g.ships(2).classIndex, 2);
        EXPECT_EQ(g.ships(f).building, 0);
        // Clears the product's slot, so that the next case cannot pass on the ship left by this
        // one.
        g.ships(2) = Ship{};
    }
}

TEST_F(ProductionTest, MoveVectorFromThreeDraws) {
    struct Case {
        uint32_t first;  // the first draw is first / 2^24
        int16_t moveY;
        bool flies;
    };
    // The expected moveY is -500 times the first draw plus 1, rounded: 0.5 gives -249 and 0 gives
    // 1. The ship flies when this passes the arrival limit of 150 in size. The other two
    // components reach at most 101 and cannot start a flight themselves.
    const Case cases[] = {
        {8388608, -249, true},   // 0.5
        {3355443, -99, false},   // 0.2
        {0, 1, false},
        {16777215, -499, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        test::TestGame fresh;
        Game& h = fresh.g;
        test::sizeTables(h);
        h.ore = 99999;
        h.shipClasses(3).isFactory = 1;
        h.shipClasses(1).topSpeed = 10;
        h.shipClasses(1).acceleration = 4;
        const int f = test::addShip(h, 0, 3, 0, 0, 0);
        h.ships(f).building = 1;
        h.ships(f).buildClass = 1;
        h.randomState = test::stateBeforeDraw(c.first);
        // The next two draws, as the generator gives them.
        Game replica;
        // The generator's state after the first draw equals c.first, so the replica continues from
        // there and yields the second and third draws.
        replica.randomState = c.first;
        const double r2 = nextRandom(replica);
        const double r3 = nextRandom(replica);
        updateShips(h);
        ASSERT_EQ(h.shipCount, 2);
        const Ship& n = h.ships(2);
        EXPECT_EQ(n.moveY, c.moveY);
        EXPECT_EQ(n.moveX, round16(100 * r2 + 1));
        EXPECT_EQ(n.moveZ, round16(100 * r3 + 1));
        EXPECT_GE(n.moveX, 1);
        EXPECT_LE(n.moveX, 101);
        // Equal states show that the build used exactly three draws, in the order y, x, z. Another
        // draw would shift the random sequence for everything after it.
        EXPECT_EQ(h.randomState, replica.randomState);
        // Not moved in the frame it was built; in the next it flies only when
        // moveY is beyond the arrival limit.
        EXPECT_EQ(n.speed, 0);
        steerShips(h);
        updateShips(h);
        EXPECT_EQ(h.ships(2).speed > 0, c.flies);
    }
}

// Building comes before flight within a ship's update. The factory moves 10 units in the
// completing frame, but its product still starts at z = 0.
TEST_F(ProductionTest, NewShipTakesTheFactoryPositionBeforeItMoves) {
    g.shipClasses(3).topSpeed = 10;
    g.shipClasses(3).acceleration = 10;
    g.shipClasses(1).buildTime = 1;
    const int f = factory(0, 100, 0, 0);
    g.ships(f).moveZ = 5000;
    updateShips(g);
    EXPECT_EQ(g.ships(2).posZ, 0);
    EXPECT_EQ(g.ships(f).posZ, 10);
}

TEST_F(ProductionTest, OnlyLivingFactoriesBuild) {
    g.shipClasses(1).buildTime = 1;
    const int plain = test::addShip(g, 0, 2, 0, 0, 0);  // class 2 is no factory
    startBuild(plain, 1);
    const int dead = factory();
    g.ships(dead).destroyed = 1;
    // Progress 7 is well past the build time of 1, so this factory would finish at once if
    // destroyed ships were handled.
    g.ships(dead).buildProgress = 7;
    for (int n = 0; n < 5; ++n) updateShips(g);
    EXPECT_EQ(g.shipCount, 2);
    EXPECT_EQ(g.ore, 99999);
    EXPECT_EQ(g.ships(plain).building, 1);
    EXPECT_EQ(g.ships(dead).buildProgress, 7);
}

// A finished build that finds no free slot must stay pending: no ship is overwritten, no order is
// lost, and no more ore is taken once progress has reached the total.
TEST_F(ProductionTest, FullShipTableKeepsTheFactoryWaiting) {
    const int f = factory();
    while (g.shipCount < kMaxShips) test::addShip(g, 1, 2, 9000, 9000, 9000);
    // A copy of the last slot, compared afterwards to show that the waiting build did not write
    // over it.
    const Ship last = g.ships(kMaxShips);
    for (int n = 0; n < 10; ++n) ASSERT_NO_THROW(updateShips(g));
    // Three frames of progress, then it waits at its total with no more ore spent.
    EXPECT_EQ(g.shipCount, kMaxShips);
    EXPECT_EQ(g.ships(f).buildProgress, 3);
    EXPECT_EQ(g.ships(f).building, 1);
    EXPECT_EQ(g.ships(f).buildClass, 1);
    EXPECT_EQ(g.ore, 99996);
    EXPECT_EQ(g.ships(kMaxShips).posX, last.posX);
    EXPECT_EQ(g.ships(kMaxShips).classIndex, last.classIndex);
    // A build whose total is already reached waits the same way.
    g.shipClasses(2).buildTime = 0;
    startBuild(f, 2);
    ASSERT_NO_THROW(updateShips(g));
    EXPECT_EQ(g.ships(f).buildProgress, 0);
    EXPECT_EQ(g.ore, 99996);
}

}  // namespace
}  // namespace vx
