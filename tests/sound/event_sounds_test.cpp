// What the battle's sounds find between two looks at the game, where they place
// a sound, and how the voices are shared.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/game.h"
#include "sound/battle_sounds.h"
#include "sound/sound_place.h"
#include "sound/voice_pool.h"
#include "support/game_fixture.h"
#include "support/sim_world.h"

namespace vx {
namespace {

struct EventTest : ::testing::Test {
    test::TestGame t;
    Game& g = t.g;
    int own = 0, enemy = 0;
    void SetUp() override {
        test::sizeTables(g);
        // Class 1 fires fast shots (lasers), class 2 slow ones (cannons), each
        // from two mounts of two barrels.
        for (int c = 1; c <= 2; ++c) {
            g.shipClasses(c).mountCount = 2;
            for (int m = 1; m <= 2; ++m) {
                g.mounts(c, m).barrelCount = 2;
                g.mounts(c, m).shotSpeed = c == 1 ? 30 : 10;
            }
        }
        own = test::addShip(g, 0, 1, 0, 0, 500);
        enemy = test::addShip(g, 1, 2, 100, 0, 800);
    }
    // The sounds found when change is made to the game between two looks.
    std::vector<EventSound> found(const std::function<void()>& change) {
        const BattleLook before = lookAt(g);
        change();
        std::vector<EventSound> out;
        for (const EventFound& e : eventsBetween(g, before, lookAt(g))) out.push_back(e.sound);
        return out;
    }
    void launch(int ship, int m, int b) {
        Shot& s = g.shots(ship, m, b);
        s.active = 1;
        s.age = 1;  // launched and flown once in the frame
    }
};

using E = EventSound;
using Sounds = std::vector<EventSound>;

TEST_F(EventTest, ShotsSoundByTheKindOfMountAndSideOncePerShipAndFrame) {
    EXPECT_EQ(found([&] { launch(own, 1, 1); }), Sounds{E::LaserOwn});
    EXPECT_EQ(found([&] {
                  launch(own, 1, 2);  // a shot of age 1 already there is no new launch
                  launch(enemy, 1, 1);
                  launch(enemy, 2, 2);
              }),
              (Sounds{E::LaserOwn, E::CannonEnemy}));
    // Shots that only fly on, or a slot launched into a barrel the shot loop skips.
    EXPECT_EQ(found([&] {
                  for (int b = 1; b <= 2; ++b) g.shots(own, 1, b).age = 2;
                  g.shots(own, 1, 3) = {0, 0, 0, 0, 0, 1, 1};
              }),
              Sounds{});
    // A slot whose shot hit in the frame of its launch: age 1, no longer active.
    g.shots(enemy, 2, 1) = {0, 0, 0, 0, 0, 0, 30};
    EXPECT_EQ(found([&] { g.shots(enemy, 2, 1).age = 1; }), Sounds{E::CannonEnemy});
}

TEST_F(EventTest, HitsExplosionsAndBuilds) {
    test::addShip(g, 1, 2, 0, 0, 900);  // the enemy fights on after the explosion
    EXPECT_EQ(found([&] { g.ships(enemy).life = 90; }), Sounds{E::Hit});
    EXPECT_EQ(found([&] {
                  g.ships(enemy).life = 0;
                  g.ships(enemy).destroyed = 1;
              }),
              Sounds{E::Explode});
    EXPECT_EQ(found([&] { g.ships(enemy).life = -5; }), Sounds{});  // already destroyed
    // Ships built: the player's are heard, the enemy's are not.
    EXPECT_EQ(found([&] {
                  test::addShip(g, 0, 1, 0, 0, 600);
                  test::addShip(g, 1, 1, 0, 0, 700);
              }),
              Sounds{E::Build});
}

TEST_F(EventTest, SelectionAndMoveOrder) {
    EXPECT_EQ(found([&] {
                  g.selectedFlags(own) = 1;
                  g.selectedShip = static_cast<int16_t>(own);
              }),
              Sounds{E::Select});
    EXPECT_EQ(found([&] { g.moveMode = 1; }), Sounds{});  // the move box is only being placed
    EXPECT_EQ(found([&] {
                  g.moveMode = 0;
                  g.selectedFlags(own) = 0;
                  g.selectedShip = 0;
                  g.ships(own).moveX = 300;
              }),
              Sounds{E::OrderMove});
    EXPECT_EQ(found([&] {}), Sounds{});  // the selection dropped is no selection
}

TEST_F(EventTest, AttackAndStop) {
    g.selectedFlags(own) = 1;
    g.selectedShip = static_cast<int16_t>(own);
    Ship& s = g.ships(own);
    s.moveX = 40;
    // The stop zeroes the move of every selected ship and keeps the selection;
    // a ship that only arrived (move not zeroed) is no stop.
    EXPECT_EQ(found([&] { s.moveX = 30; }), Sounds{});
    EXPECT_EQ(found([&] { s.moveX = 0; }), Sounds{E::OrderStop});
    // The click on an enemy: its place less the ship's own, the selection dropped.
    const Ship& e = g.ships(enemy);
    EXPECT_EQ(found([&] {
                  s.moveX = static_cast<int16_t>(e.posX - s.posX);
                  s.moveY = static_cast<int16_t>(e.posY - s.posY);
                  s.moveZ = static_cast<int16_t>(e.posZ - s.posZ);
                  g.selectedFlags(own) = 0;
                  g.selectedShip = 0;
              }),
              Sounds{E::OrderAttack});
}

TEST_F(EventTest, ASideWipedOut) {
    test::addShip(g, 1, 2, 0, 0, 900);
    EXPECT_EQ(found([&] { g.ships(enemy).destroyed = 1; }), Sounds{E::Explode});
    EXPECT_EQ(found([&] { g.ships(3).destroyed = 1; }), (Sounds{E::Explode, E::Victory}));
    EXPECT_EQ(found([&] { g.ships(own).destroyed = 1; }), (Sounds{E::Explode, E::Defeat}));
}

TEST_F(EventTest, PlaceFollowsTheScreenAndTheDistance) {
    // Camera at rest: camera space is world space, the screen centre straight ahead.
    const int full = 80;
    struct Case {
        int x, z;
        int pan;   // -1 left, 0 centre (within the rounding of the turn), 1 right
        int gain;  // expected gain
    };
    const Case cases[] = {
        {0, 500, 0, full},     {-200, 500, -1, full}, {200, 500, 1, full},
        {0, 3000, 0, full / 2}, {0, 6000, 0, full / 4},
        // Behind the camera: the side kept, the gain halved.
        {-200, -500, -1, full / 2}, {200, -500, 1, full / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.z);
        const SoundPlace p = placeOf(g, static_cast<int16_t>(c.x), 0, static_cast<int16_t>(c.z), full);
        EXPECT_EQ(p.pan > 2 ? 1 : p.pan < -2 ? -1 : 0, c.pan) << p.pan;
        EXPECT_NEAR(p.gain, c.gain, 1);
    }
    // Far off the screen's edge the pan stays at the edge.
    EXPECT_EQ(placeOf(g, 5000, 0, 100, full).pan, 100);
    // Nothing behind is louder than the same distance in front, at any distance.
    for (int d = 100; d < 30000; d += 700)
        EXPECT_LE(placeOf(g, 0, 0, static_cast<int16_t>(-d), full).gain,
                  placeOf(g, 0, 0, static_cast<int16_t>(d), full).gain);
}

std::vector<SoundRequest> requests(std::initializer_list<int> gains, int hold = 5) {
    std::vector<SoundRequest> r;
    for (int gain : gains) r.push_back({static_cast<int>(r.size()) + 1, 0, gain, hold});
    return r;
}

TEST(VoicePool, LoudestFirstUpToTheCapThenTheQuietestIsCut) {
    VoicePool pool;
    std::vector<SoundRequest> crowd;
    for (int k = 0; k < kEventVoices + 8; ++k) crowd.push_back({k + 1, 0, 10 + k, 5});
    const auto first = pool.place(1, crowd);
    ASSERT_EQ(first.size(), static_cast<size_t>(kEventVoices));
    std::vector<int> voices;
    for (const SoundStarted& s : first) {
        EXPECT_GE(s.gain, 18);  // the 8 quietest are left out
        voices.push_back(s.voice);
    }
    std::sort(voices.begin(), voices.end());
    EXPECT_EQ(voices.front(), kFirstEventVoice);
    EXPECT_EQ(std::unique(voices.begin(), voices.end()), voices.end());
    EXPECT_EQ(voices.back(), kFirstEventVoice + kEventVoices - 1);

    // While they sound, a louder sound cuts the quietest (gain 18); a quieter one waits for none.
    const auto second = pool.place(2, requests({60, 5}));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].gain, 60);
    EXPECT_EQ(second[0].voice, std::find_if(first.begin(), first.end(), [](auto& s) { return s.gain == 18; })->voice);
    // Once their hold is over the voices are free again.
    EXPECT_EQ(pool.place(6, requests({5, 5, 5})).size(), 3u);
}

TEST(VoicePool, StartsOfOneSoundInAFrameAreOneVoiceAtTheLoudest) {
    VoicePool pool;
    // Sound 7 four times (the loudest at pan 40), sound 8 twice.
    const auto started = pool.place(1, {{7, -60, 30, 5}, {8, 0, 20, 5}, {7, 40, 90, 5}, {7, 10, 90, 5},
                                        {8, 5, 25, 5}, {7, -10, 50, 5}});
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], (SoundStarted{7, started[0].voice, 40, 90}));
    EXPECT_EQ(started[1], (SoundStarted{8, started[1].voice, 5, 25}));
    EXPECT_NE(started[0].voice, started[1].voice);
    // In the next frame the same sound starts again, on a voice of its own.
    const auto next = pool.place(2, {{7, 0, 60, 5}, {7, 0, 30, 5}});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].gain, 60);
    EXPECT_NE(next[0].voice, started[0].voice);
}

}  // namespace
}  // namespace vx
