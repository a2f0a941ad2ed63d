/*
 * Checks how shots strike, fly on and expire. Each test puts ships and shots into a test game,
 * runs the update for one barrel or for all shots in flight, then reads the outcome from the
 * ships' life and the shot's own fields. Ships are added before shots, since a shot is stored
 * under its ship's number, its mount and its barrel. With the fixture's class 1 setup, a hit costs
 * 10 life and a shot moves 5 along z per update, which the expected numbers rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "base/angles.h"
#include "core/game.h"
#include "support/game_fixture.h"
#include "support/sim_world.h"
#include "sim/shots.h"

namespace vx {
namespace {

struct ShotTest : ::testing::Test {
    test::TestGame t;
    Game& g = t.g;
    void SetUp() override {
        test::sizeTables(g);
        test::armClassOne(g);  // box half sizes (80, 40, 120)
    }
    // The reference is to the game's own shot, so a test sees what a later update did to it
    // without looking it up again.
    Shot& fire(int i, int m, int x, int y, int z) { return test::placeShot(g, i, m, x, y, z); }
};

TEST_F(ShotTest, HitBoxOfTheFiringClassIsStrict) {
    struct Case {
        int dx, dy, dz;
        bool hit;
    };
    // Each axis is tried one unit inside the limit and exactly on it, on both sides: with half
    // size 80, 79 hits and 80 misses. The last case is just inside on all three axes at once.
    const Case cases[] = {
        {79, 0, 0, true},  {80, 0, 0, false},  {-79, 0, 0, true},  {-80, 0, 0, false},
        {0, 39, 0, true},  {0, 40, 0, false},  {0, -39, 0, true},  {0, -40, 0, false},
        {0, 0, 119, true}, {0, 0, 120, false}, {0, 0, -119, true}, {0, 0, -120, false},
        {79, 39, 119, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << " " << c.dy << " " << c.dz);
        // Every case starts without ships, so the enemy of the case before can't be struck as
        // well.
        g.shipCount = 0;
        const int own = test::addShip(g, 0, 1, 0, 0, 0);
        // The struck ship's class (empty box) plays no part.
        const int enemy = test::addShip(g, 1, 2, 1000, 1000, 1000);
        Shot& s = fire(own, 1, 1000 + c.dx, 1000 + c.dy, 1000 + c.dz);
        updateShot(g, static_cast<int16_t>(own), 1, 1);
        EXPECT_EQ(s.active, c.hit ? 0 : 1);
        EXPECT_EQ(g.ships(enemy).life, c.hit ? 90 : 100);
    }
}

TEST_F(ShotTest, BoxNearTheCoordinateEdgeIsWhole) {
    // 32760 + 80 lies beyond the 16-bit range; the box is still compared exactly.
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    // In 16 bits 32760 + 80 would wrap to -32696 and the shot at 32767 would seem outside. It is
    // really 7 away in x and 8 in y, well within 80 and 40.
    const int enemy = test::addShip(g, 1, 1, 32760, -32760, 0);
    fire(own, 1, 32767, -32768, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(g.ships(enemy).life, 90);
}

TEST_F(ShotTest, EmptyBoxHitsNothing) {
    const int own = test::addShip(g, 0, 2, 0, 0, 0);  // class 2: extents 0
    // The mount can do harm, so an unhurt enemy shows that the box decided it: a distance of 0 is
    // not less than a half size of 0.
    g.mounts(2, 1).damage = 50;
    g.mounts(2, 1).barrelCount = 1;
    const int enemy = test::addShip(g, 1, 1, 0, 0, 0);
    Shot& s = fire(own, 1, 0, 0, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(g.ships(enemy).life, 100);
}

TEST_F(ShotTest, OneShotStrikesEveryShipItIsInside) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int a = test::addShip(g, 1, 1, 500, 0, 0);
    const int friendShip = test::addShip(g, 0, 1, 510, 0, 0);
    const int b = test::addShip(g, 1, 1, 520, 0, 0);
    const int far = test::addShip(g, 1, 1, 700, 0, 0);
    // The shot is 10 from both enemies, on top of the friendly ship and 190 from the far one. The
    // friendly ship stands between the enemies in ship order and must not end the search.
    Shot& s = fire(own, 1, 510, 0, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(g.ships(a).life, 90);
    EXPECT_EQ(g.ships(b).life, 90);
    EXPECT_EQ(g.ships(friendShip).life, 100);
    EXPECT_EQ(g.ships(far).life, 100);
}

// Each ship struck, of either side, stops voice 4 and plays sound 3 on voice 1,
// in the frame of the hit; the shot loop by sets and the single update alike.
TEST_F(ShotTest, EachShipStruckStopsVoiceFourAndPlaysSoundThreeOnVoiceOne) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    test::addShip(g, 1, 1, 500, 0, 0);
    test::addShip(g, 0, 1, 510, 0, 0);  // of the firing side: ends the shot unharmed, still a hit
    test::addShip(g, 1, 1, 520, 0, 0);
    test::addShip(g, 1, 1, 700, 0, 0);  // outside the box
    const int16_t missing = 2000;
    for (const bool bySets : {false, true}) {
        SCOPED_TRACE(bySets ? "shot loop" : "single update");
        // The logs are emptied so that each way of updating is counted alone. The ships stay:
        // after the first pass the enemies still have life left, so they are struck again.
        t.host.soundsStarted.clear();
        t.host.voicesStopped.clear();
        fire(own, 1, 510, 0, 0);
        fire(own, 2, missing, 0, 0);  // strikes nothing: no sound
        if (bySets) updateShotsInFlight(g);
        else {
            updateShot(g, static_cast<int16_t>(own), 1, 1);
            updateShot(g, static_cast<int16_t>(own), 2, 1);
        }
        ASSERT_EQ(t.host.soundsStarted.size(), 3u);
        ASSERT_EQ(t.host.voicesStopped.size(), 3u);
        for (const SoundStart& s : t.host.soundsStarted) EXPECT_EQ(s, (SoundStart{1, 3, 1, 0, kFullGain}));
        for (const auto& [frame, voice] : t.host.voicesStopped) EXPECT_EQ(voice, 4);
    }
}

TEST_F(ShotTest, FriendlyShipEndsTheShotUnharmed) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int friendShip = test::addShip(g, 0, 1, 500, 0, 0);
    Shot& s = fire(own, 1, 500, 0, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(g.ships(friendShip).life, 100);
    EXPECT_EQ(g.ships(friendShip).destroyed, 0);
}

TEST_F(ShotTest, LifeUsedUpDestroysAndStartsTheExplosion) {
    struct Case {
        int16_t life;
        bool destroyed;
    };
    // Damage is 10, so life 10 falls to 0 and destroys, while 11 leaves 1. A ship already below
    // zero but not marked destroyed can still be struck.
    const Case cases[] = {{10, true}, {11, false}, {5, true}, {-3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        g.shipCount = 0;
        const int own = test::addShip(g, 0, 1, 0, 0, 0);
        const int enemy = test::addShip(g, 1, 1, 500, 0, 0);
        Ship& e = g.ships(enemy);
        e.life = c.life;
        // Starting from 2 makes the reset to 0 visible, and a survivor must keep it.
        e.explosionTicks = 2;
        fire(own, 1, 500, 0, 0);
        updateShot(g, static_cast<int16_t>(own), 1, 1);
        EXPECT_EQ(e.destroyed, c.destroyed ? 1 : 0);
        EXPECT_EQ(e.explosionFrame, c.destroyed ? 1 : 0);
        EXPECT_EQ(e.explosionTicks, c.destroyed ? 0 : 2);
    }
}

TEST_F(ShotTest, DestroyedShipsAreNotTested) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int wreck = test::addShip(g, 1, 1, 500, 0, 0);
    // Life stays at 100, so it is this mark alone that lets the shot pass through.
    g.ships(wreck).destroyed = 1;
    Shot& s = fire(own, 1, 500, 0, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(g.ships(wreck).life, 100);
}

TEST_F(ShotTest, FiringShipIsNeverStruck) {
    g.modelExtent(1) = {1000, 1000, 1000};
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    Shot& s = fire(own, 1, 0, 0, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(g.ships(own).life, 100);
}

TEST_F(ShotTest, EveryMountHitsAndFliesLikeMountOne) {
    // Mount 2, for example, gets damage 42 and speed 40, yet the results below stay at mount 1's
    // 10 and 5.
    for (int m = 2; m <= 4; ++m) {
        g.mounts(1, m).damage = static_cast<int16_t>(40 + m);
        g.mounts(1, m).shotSpeed = static_cast<int16_t>(20 * m);
    }
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        g.shipCount = 0;
        const int own = test::addShip(g, 0, 1, 0, 0, 0);
        const int enemy = test::addShip(g, 1, 3, 500, 0, 0);
        Shot& s = fire(own, m, 500, 0, 0);
        updateShot(g, static_cast<int16_t>(own), static_cast<int16_t>(m), 1);
        EXPECT_EQ(g.ships(enemy).life, 90);
        // It flies on in the frame of the hit, at mount 1's speed along +z.
        EXPECT_EQ(s.posZ, 5);
        EXPECT_EQ(s.posX, 500);
        EXPECT_EQ(s.age, 1);
    }
}

TEST_F(ShotTest, ExpiresAfter71UpdatesKeepingAge71) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    Shot& s = fire(own, 1, 0, 0, 0);
    // Age grows by one per update. The update that finds it at 71 only clears the shot.
    for (int n = 1; n <= 71; ++n) updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.age, 71);
    EXPECT_EQ(s.posZ, 71 * 5);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.age, 71);
    EXPECT_EQ(s.posZ, 71 * 5);  // the ending update does not move it
}

TEST_F(ShotTest, ShotsOfADestroyedShipFlyOnAndHit) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    g.ships(own).destroyed = 1;
    const int enemy = test::addShip(g, 1, 1, 0, 0, 200);
    fire(own, 1, 0, 0, 0);
    // The hit is tested before the move, so the shot must first pass z = 80 (200 - 120). It stands
    // at 85 after 17 updates and strikes in the 18th, and being used up, it strikes once.
    for (int n = 0; n < 30; ++n) updateShotsInFlight(g);
    EXPECT_EQ(g.ships(enemy).life, 90);
}

TEST_F(ShotTest, ShotLoopVisitsFourMountsAndTwoBarrelsAtMost) {
    g.shipClasses(1).mountCount = 5;
    g.mounts(1, 2).barrelCount = 3;
    g.mounts(1, 3).barrelCount = 1;
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    // Shots are switched on even for barrels the mounts lack, so an age still at 0 marks one the
    // loop passed over.
    for (int m = 1; m <= 5; ++m)
        for (int b = 1; b <= 3; ++b) g.shots(own, m, b).active = 1;
    updateShotsInFlight(g);
    for (int m = 1; m <= 5; ++m)
        for (int b = 1; b <= 3; ++b) {
            // Mount 2 claims three barrels but only two are visited, mount 3 has just one, and
            // mount 5 is left out altogether.
            const bool visited = m <= 4 && b <= std::min<int>(2, g.mounts(1, m).barrelCount);
            EXPECT_EQ(g.shots(own, m, b).age, visited ? 1 : 0) << m << " " << b;
        }
}

}  // namespace
}  // namespace vx
