/*
 * Checks how ships pick a target, plan an attack route towards it and fire their mounts. The
 * stages are tested apart through acquireTargets, planAttackRoutes and fireWeapons, and then
 * together in a full frame loop with steering, movement and shot flight. They are linked by
 * targetShip, which acquisition writes and the other two need to be set. Launch timing also
 * depends on the age and active flag of earlier shots, which the flight update maintains.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/angles.h"
#include "core/game.h"
#include "core/random.h"
#include "support/game_fixture.h"
#include "support/sim_world.h"
#include "sim/movement.h"
#include "sim/shots.h"
#include "sim/targeting.h"

namespace vx {
namespace {

// Class 1 has one mount with two barrels. Its model extents (20, 10, 30) also set the scale of
// planned routes, which comes to twice these values.
struct TargetingTest : ::testing::Test {
    test::TestGame t;
    Game& g = t.g;
    void SetUp() override {
        test::sizeTables(g);
        g.modelExtent(1) = {20, 10, 30};
        g.shipClasses(1).mountCount = 1;
        g.mounts(1, 1).barrelCount = 2;
    }
};

// The window reaches 500 units either way on x and y, ends excluded. Height difference counts, but
// z does not: an enemy at z = -30000 is still acquired. The test is symmetric, so both ships find
// each other or neither does.
TEST_F(TargetingTest, WindowIsOpenOnXAndYAndIgnoresZ) {
    struct Case {
        int x, y, z;
        bool acquired;
    };
    const Case cases[] = {
        {499, -499, 900, true}, {-499, 499, -30000, true}, {500, 0, 0, false},
        {0, -500, 0, false},    {-500, 0, 0, false},       {0, 500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.z);
        g.shipCount = 0;
        const int own = test::addShip(g, 0, 1, 0, 0, 0);
        const int enemy = test::addShip(g, 1, 1, c.x, c.y, c.z);
        g.ships(own).targetShip = 0;
        g.ships(enemy).targetShip = 0;
        acquireTargets(g);
        EXPECT_EQ(g.ships(own).targetShip, c.acquired ? enemy : 0);
        EXPECT_EQ(g.ships(enemy).targetShip, c.acquired ? own : 0);
    }
}

// 32600 + 500 = 33100 becomes -32436 in 16 bits. No x can be above 32100 and below -32436 at once,
// so even an enemy 100 units away is missed.
TEST_F(TargetingTest, WindowBoundsWrapAtSixteenBits) {
    // 32600 + 500 wraps below -32000, so the window on x holds nothing.
    const int own = test::addShip(g, 0, 1, 32600, 0, 0);
    test::addShip(g, 1, 1, 32700, 0, 0);
    acquireTargets(g);
    EXPECT_EQ(g.ships(own).targetShip, 0);
}

TEST_F(TargetingTest, LowestNumberedLivingEnemyWinsEveryFrame) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    test::addShip(g, 0, 1, 10, 0, 0);  // own side: never a target
    const int low = test::addShip(g, 1, 1, 100, 0, 0);
    test::addShip(g, 1, 1, 900, 0, 0);  // outside
    const int high = test::addShip(g, 1, 1, -100, 0, 0);
    // Starts from the higher-numbered enemy to show that a valid target is not held: the search
    // runs again in each call and the lowest number wins.
    g.ships(own).targetShip = static_cast<int16_t>(high);
    acquireTargets(g);
    EXPECT_EQ(g.ships(own).targetShip, low);
    g.ships(own).targetShip = static_cast<int16_t>(high);
    acquireTargets(g);
    EXPECT_EQ(g.ships(own).targetShip, low);
    // Once the low one is destroyed the next living one is taken.
    g.ships(low).destroyed = 1;
    acquireTargets(g);
    EXPECT_EQ(g.ships(own).targetShip, high);
}

// An unsuccessful search leaves targetShip unchanged. It can therefore name a destroyed or distant
// ship, and code reading it has to check for that.
TEST_F(TargetingTest, TargetIsKeptWhenTheWindowIsEmpty) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int enemy = test::addShip(g, 1, 1, 100, 0, 0);
    acquireTargets(g);
    ASSERT_EQ(g.ships(own).targetShip, enemy);
    g.ships(enemy).destroyed = 1;
    acquireTargets(g);
    EXPECT_EQ(g.ships(own).targetShip, enemy);
    g.ships(enemy).destroyed = 0;
    g.ships(enemy).posX = 5000;
    acquireTargets(g);
    EXPECT_EQ(g.ships(own).targetShip, enemy);
}

TEST_F(TargetingTest, OnlySidesZeroAndOneAcquire) {
    // The ship of side 2 shares its position with the others. It finds no target itself, and the
    // living side 0 ship does not take it as an enemy either.
    const int odd = test::addShip(g, 2, 1, 0, 0, 0);
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int enemy = test::addShip(g, 1, 1, 0, 0, 0);
    g.ships(enemy).destroyed = 1;
    acquireTargets(g);
    EXPECT_EQ(g.ships(odd).targetShip, 0);
    EXPECT_EQ(g.ships(own).targetShip, 0);  // a destroyed enemy is not acquired
    EXPECT_EQ(g.ships(enemy).targetShip, 0);  // nor does a destroyed ship acquire
}

// Fills all ten tactics of five steps with the same factors, so that the random choice of tactic
// has no effect on the result.
void setAllTactics(Game& g, TacticStep step) {
    for (int tc = 1; tc <= 10; ++tc)
        for (int k = 1; k <= 5; ++k) g.tactics(tc, k) = step;
}

TEST_F(TargetingTest, RouteFollowsTheSignPerAxisAndKeepsEqualAxes) {
    setAllTactics(g, {1, 0, 2});
    struct Case {
        int tx, ty, tz;
        int16_t routeX, routeY, routeZ;
    };
    // Scale (40, 20, 60) from model 1 whatever the ships' classes; route values
    // before planning are 7.
    g.modelExtent(2) = {1, 1, 1};
    g.modelExtent(3) = {2, 2, 2};
    // Only the sign of the offset counts, not its size: x at 1000 gives 1 * 40 and z at 3 gives 2
    // * 60 = 120. A factor of 0 writes 0, whereas an axis on which both ships are level is not
    // written and keeps its 7.
    const Case cases[] = {
        {1000, -5, 0, 40, 0, 7},
        {-1000, 5, 0, -40, 0, 7},
        {0, 0, 3, 7, 7, 120},
        {0, 0, -3, 7, 7, -120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tx << " " << c.ty << " " << c.tz);
        g.shipCount = 0;
        const int own = test::addShip(g, 0, 2, 0, 0, 0);
        const int enemy = test::addShip(g, 1, 3, c.tx, c.ty, c.tz);
        Ship& s = g.ships(own);
        s.routeX.fill(7);
        s.routeY.fill(7);
        s.routeZ.fill(7);
        s.routeActive = 0;
        s.routeStep = 0;
        s.targetShip = static_cast<int16_t>(enemy);
        planAttackRoutes(g);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(s.routeX[k], c.routeX);
            EXPECT_EQ(s.routeY[k], c.routeY);
            EXPECT_EQ(s.routeZ[k], c.routeZ);
        }
        EXPECT_EQ(s.routeStep, 10);
        EXPECT_EQ(s.routeActive, 1);
    }
}

TEST_F(TargetingTest, TacticComesFromTheSecondOfTwoDraws) {
    // The x factor equals the tactic's number, so the planned routeX of 40 times that number
    // reveals which tactic was chosen.
    for (int tc = 1; tc <= 10; ++tc)
        for (int k = 1; k <= 5; ++k) g.tactics(tc, k) = {static_cast<int16_t>(tc), 0, 0};
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int enemy = test::addShip(g, 1, 1, 100, 0, 0);
    g.ships(own).targetShip = static_cast<int16_t>(enemy);
    // The tactic is the draw times 10 plus 1, cut to a whole number. 0 gives 1, 1677721 lies just
    // below a tenth and still gives 1, 8388608 gives 6, and 16777215 gives 10.
    for (uint32_t k : {0u, 1677721u, 8388608u, 16777215u}) {
        SCOPED_TRACE(k);
        // Two steps back from state k: the first draw is discarded, the second is k / 2^24.
        g.randomState = test::stateBeforeDraw(test::stateBeforeDraw(k));
        g.ships(own).routeActive = 0;
        planAttackRoutes(g);
        const int tactic = static_cast<int>(k / 16777216.0 * 10 + 1);
        EXPECT_EQ(g.ships(own).routeX[1], 40 * tactic);
        EXPECT_EQ(g.randomState, k);  // exactly two draws
    }
}

TEST_F(TargetingTest, NoRouteWhileFlyingOneOrForADeadTarget) {
    setAllTactics(g, {1, 1, 1});
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int enemy = test::addShip(g, 1, 1, 100, 100, 100);
    Ship& s = g.ships(own);
    s.targetShip = static_cast<int16_t>(enemy);
    s.routeActive = 1;
    s.routeStep = 3;
    // Both refusals must come before the random draws. A ship that plans nothing would otherwise
    // shift the random sequence for the rest of the game.
    const uint32_t state = g.randomState;
    planAttackRoutes(g);
    EXPECT_EQ(s.routeStep, 3);
    EXPECT_EQ(s.routeX[1], 0);
    s.routeActive = 0;
    g.ships(enemy).destroyed = 1;
    planAttackRoutes(g);
    EXPECT_EQ(s.routeActive, 0);
    EXPECT_EQ(g.randomState, state);  // nothing drawn
}

// Launches seen in one call of fireWeapons, as (mount, barrel) pairs.
std::vector<std::pair<int, int>> launchesOf(Game& g, int ship) {
    std::vector<Shot> before;
    for (int m = 1; m <= 10; ++m)
        for (int b = 1; b <= 3; ++b) before.push_back(g.shots(ship, m, b));
    fireWeapons(g);
    std::vector<std::pair<int, int>> out;
    int n = 0;
    for (int m = 1; m <= 10; ++m)
        for (int b = 1; b <= 3; ++b, ++n)
            if (before[n].active == 0 && g.shots(ship, m, b).active == 1) out.emplace_back(m, b);
    return out;
}

TEST_F(TargetingTest, SectorsOfHeadingAndPitch) {
    // The enemy at relative (100, 0, 0) lies at heading 90, elevation 360 (sector 0).
    struct Case {
        double heading, pitch;
        bool fires;
    };
    // Sectors are 30 degrees wide and the ship's must equal those of the direction to the enemy.
    // Heading 90 to 119 is sector 3, with 89 and 120 in its neighbours. Elevation 360 counts as
    // sector 0, so pitch 0 to 29 fires, while 359 is in sector 11 although it is only one degree
    // away.
    const Case cases[] = {
        {90, 0, true},    {119, 0, true},  {119, 29, true}, {89, 0, false},
        {120, 0, false},  {90, 30, false}, {90, 359, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.heading << " " << c.pitch);
        g.shipCount = 0;
        // Shots and barrel cycles are stored by ship number and are not cleared by resetting
        // shipCount. Without this, a shot from one case would block the launch in the next.
        g.shots.raw().assign(g.shots.raw().size(), Shot{});
        g.nextBarrel.raw().assign(g.nextBarrel.raw().size(), 0);
        const int own = test::addShip(g, 0, 1, 1000, 2000, 3000);
        const int enemy = test::addShip(g, 1, 2, 1100, 2000, 3000);
        g.ships(own).heading = c.heading;
        g.ships(own).pitch = c.pitch;
        g.ships(own).targetShip = static_cast<int16_t>(enemy);
        EXPECT_EQ(launchesOf(g, own).size(), c.fires ? 1u : 0u);
    }
}

// Divided by 30, a heading of 360 gives 12, one past the last sector 11. It has to be treated as
// 0, or a ship facing almost straight at the enemy would not fire.
TEST_F(TargetingTest, DirectionHeading360CountsAsSectorZero) {
    int16_t dx = -1, dy = 0, dz = 41;
    ASSERT_EQ(vectorHeading(dx, dy, dz), 360);
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int enemy = test::addShip(g, 1, 2, -1, 0, 41);
    g.ships(own).targetShip = static_cast<int16_t>(enemy);
    g.ships(own).heading = 0;
    g.ships(own).pitch = 0;
    EXPECT_EQ(launchesOf(g, own).size(), 1u);
}

TEST_F(TargetingTest, ShipSectorsFromItsRoundedAngles) {
    // Enemy straight along +z: heading 0, elevation 360 -> sectors (0, 0).
    struct Case {
        double heading;
        bool fires;
    };
    // The angle is rounded before it is divided: 29.4 becomes 29 and stays in sector 0, while 29.5
    // becomes 30 and falls into sector 1.
    const Case cases[] = {{0, true}, {29, true}, {29.4, true}, {29.5, false}, {30, false}, {359, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        g.shipCount = 0;
        g.shots.raw().assign(g.shots.raw().size(), Shot{});
        g.nextBarrel.raw().assign(g.nextBarrel.raw().size(), 0);
        const int own = test::addShip(g, 0, 1, 0, 0, 0);
        const int enemy = test::addShip(g, 1, 2, 0, 0, 300);
        g.ships(own).heading = c.heading;
        g.ships(own).targetShip = static_cast<int16_t>(enemy);
        EXPECT_EQ(launchesOf(g, own).size(), c.fires ? 1u : 0u);
    }
}

// The target only gives permission to fire; what is fired at is any living enemy in the ship's
// sectors. That is why a wreck far off to the side still lets the ship shoot at the enemy ahead.
TEST_F(TargetingTest, NeverFiresAtItsOwnSideAndNeedsATarget) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    test::addShip(g, 0, 1, 0, 0, 300);  // a friend dead ahead
    const int enemy = test::addShip(g, 1, 2, 0, 0, -300);       // behind
    g.ships(own).targetShip = static_cast<int16_t>(enemy);
    EXPECT_TRUE(launchesOf(g, own).empty());
    // An enemy ahead but no target: nothing either.
    g.ships(enemy).posZ = 600;
    g.ships(own).targetShip = 0;
    EXPECT_TRUE(launchesOf(g, own).empty());
    // With any target, even a destroyed one, it fires at what lies in its sectors.
    const int wreck = test::addShip(g, 1, 2, 5000, 0, 0);
    g.ships(wreck).destroyed = 1;
    g.ships(own).targetShip = static_cast<int16_t>(wreck);
    EXPECT_EQ(launchesOf(g, own).size(), 1u);
    EXPECT_EQ(g.ships(own).targetShip, wreck);
}

// A shot starts with the ship's position and angles and age 0. All five mounts launch barrel 1, so
// the launch loop reaches further than the flight loop, which stops at four mounts.
TEST_F(TargetingTest, LaunchCopiesTheShipAndEveryMountTakesPart) {
    g.shipClasses(1).mountCount = 5;
    const int own = test::addShip(g, 0, 1, 11, 22, 33);
    const int enemy = test::addShip(g, 1, 2, 11, 22, 333);
    Ship& s = g.ships(own);
    s.heading = 2;
    s.pitch = 3;
    s.targetShip = static_cast<int16_t>(enemy);
    const auto launched = launchesOf(g, own);
    ASSERT_EQ(launched.size(), 5u);
    for (int m = 1; m <= 5; ++m) {
        EXPECT_EQ(launched[m - 1], std::make_pair(m, 1));
        const Shot& shot = g.shots(own, m, 1);
        EXPECT_EQ(shot.posX, 11);
        EXPECT_EQ(shot.posY, 22);
        EXPECT_EQ(shot.posZ, 33);
        EXPECT_EQ(shot.heading, 2);
        EXPECT_EQ(shot.pitch, 3);
        EXPECT_EQ(shot.age, 0);
        EXPECT_EQ(g.nextBarrel(own, m), 1);
    }
}

// The cycle moves once for each enemy found in the sectors, not once per frame, so the number of
// enemies affects the timing. Moving on does not depend on a launch. The next barrel is launched
// only if the current one is old enough and the next is not in flight.
TEST_F(TargetingTest, CycleAdvancesOncePerEnemyInTheSectors) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    test::addShip(g, 1, 2, 0, 0, 300);
    test::addShip(g, 1, 2, 0, 0, 400);
    g.ships(own).targetShip = 2;
    // First step launches barrel 1; the second finds barrel 1 young and moves on.
    EXPECT_EQ(launchesOf(g, own), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(g.nextBarrel(own, 1), 2);
    // Ready barrel 1 but barrel 2 still in flight: the cycle moves, nothing launches.
    g.nextBarrel(own, 1) = 1;
    g.shots(own, 1, 1).age = 16;
    g.shots(own, 1, 2) = {0, 0, 0, 0, 0, 1, 5};
    test::addShip(g, 1, 2, 0, 0, 500);
    g.shots(own, 1, 3).age = 99;
    g.shots(own, 1, 3).active = 1;
    EXPECT_TRUE(launchesOf(g, own).empty());
    EXPECT_EQ(g.nextBarrel(own, 1), 1);  // 1 -> 2 -> 3 -> 1 for three enemies
}

// Runs whole frames and lists the numbers of those in which mount 1 launched. Targeting comes
// before shot flight, so a shot launched in frame 1 already has age 1 at the end of it and age 16
// when frame 17 fires.
std::vector<int> launchFrames(Game& g, int own, int frames) {
    std::vector<int> out;
    for (int f = 1; f <= frames; ++f) {
        std::vector<int16_t> before;
        for (int b = 1; b <= 3; ++b) before.push_back(g.shots(own, 1, b).active);
        steerShips(g);
        updateShips(g);
        updateTargeting(g);
        for (int b = 1; b <= 3; ++b)
            if (before[b - 1] == 0 && g.shots(own, 1, b).active == 1) out.push_back(f);
        updateShotsInFlight(g);
    }
    return out;
}

struct BarrelCase {
    int16_t barrels;
    std::vector<int> frames;
};

TEST_F(TargetingTest, BarrelSchedule) {
    // One enemy moves the cycle one barrel per frame, so each barrel comes up every third frame.
    // Barrel 1 is old enough in frame 17 and launches 2, which launches 3 in frame 33. Barrel 3 is
    // not flown, stays active at age 0 and never leads on. Barrel 2 ends in frame 88, so barrel 1
    // launches it again in 89 and then every 72 frames. With one barrel, barrel 2 is not flown
    // either, and launches end at 17.
    const BarrelCase cases[] = {
        {2, {1, 17, 33, 89, 161, 233}},
        {1, {1, 17}},
        {3, {1, 17, 33, 89, 161, 233}},
    };
    for (const BarrelCase& c : cases) {
        SCOPED_TRACE(c.barrels);
        test::TestGame fresh;
        Game& h = fresh.g;
        test::sizeTables(h);
        // Class 1 has an empty box (extents 0), so its shots never hit; routes are 0.
        h.shipClasses(1).mountCount = 1;
        h.mounts(1, 1).barrelCount = c.barrels;
        h.mounts(1, 1).shotSpeed = 3;
        const int own = test::addShip(h, 0, 1, 0, 0, 0);
        h.ships(own).heading = 90;
        test::addShip(h, 1, 2, 100, 0, 0);  // class 2 has no mounts
        EXPECT_EQ(launchFrames(h, own, 300), c.frames);
    }
}

// The hit ends the first shot while it is still young, and an inactive shot no longer ages. Barrel
// 1 therefore never becomes old enough to hand over to barrel 2, and frame 1 remains the only
// launch in 200 frames.
TEST_F(TargetingTest, EarlyHitStopsTheMountForGood) {
    test::TestGame fresh;
    Game& h = fresh.g;
    test::sizeTables(h);
    h.shipClasses(1).mountCount = 1;
    h.mounts(1, 1).barrelCount = 2;
    h.mounts(1, 1).shotSpeed = 10;
    h.modelExtent(1) = {20, 10, 30};
    const int own = test::addShip(h, 0, 1, 0, 0, 0);
    h.ships(own).heading = 90;
    const int enemy = test::addShip(h, 1, 2, 150, 0, 0);
    // Ample life keeps the enemy alive, so the silence after the first shot cannot come from a
    // lack of something to fire at.
    h.ships(enemy).life = 30000;
    // The routes use model 1's extents; no tactic factors, so nobody moves.
    EXPECT_EQ(launchFrames(h, own, 200), std::vector<int>{1});
}

}  // namespace
}  // namespace vx
