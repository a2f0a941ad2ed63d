// The result panel's look at the game: the shot rule on a table of slot
// changes, then whole battles on the bundled set, a victory left alone and a
// defeat the player brings about, with the panel once per game.
#include <gtest/gtest.h>

#include "app/state_json.h"
#include "core/game.h"
#include "session_run.h"
#include "shell/outcome.h"
#include "support/game_fixture.h"

namespace vx {
namespace {

using nlohmann::json;

TEST(OutcomeWatch, CountsShotsFiredAndHitsFromHowEachSlotChanged) {
    struct Case {
        const char* what;
        Shot before, after;
        int fired, hits;
    };
    auto shot = [](int16_t active, int16_t age) {
        Shot s;
        s.active = active;
        s.age = age;
        return s;
    };
    const Case cases[] = {
        {"fired and flown once", shot(0, 30), shot(1, 1), 1, 0},
        {"fired into a barrel the flight never moves", shot(0, 30), shot(1, 0), 1, 0},
        {"fired and on a ship in its first step", shot(0, 30), shot(0, 1), 1, 1},
        {"in flight", shot(1, 5), shot(1, 6), 0, 0},
        {"on a ship", shot(1, 5), shot(0, 6), 0, 1},
        {"too old: ends unmoved", shot(1, 71), shot(0, 71), 0, 0},
        {"idle", shot(0, 6), shot(0, 6), 0, 0},
    };
    for (const Case& c : cases) {
        test::TestGame t;
        Game& g = t.g;
        test::sizeTables(g);
        g.shipCount = 2;
        g.ships(1).side = 0;
        g.ships(2).side = 1;
        g.shots(2, 1, 2) = c.before;
        OutcomeWatch w;
        w.start(g);
        g.shots(2, 1, 2) = c.after;
        w.frame(g);
        EXPECT_EQ(w.outcome().side[1].shotsFired, c.fired) << c.what;
        EXPECT_EQ(w.outcome().side[1].hits, c.hits) << c.what;
        EXPECT_EQ(w.outcome().side[0].shotsFired, 0) << c.what;
    }
}

int count(const json& state, int side, int destroyed) {
    int n = 0;
    for (const json& s : state["ships"]) n += s["side"] == side && s["destroyed"] == destroyed;
    return n;
}

struct Battle {
    int results = 0;  // result panels opened
    int64_t decidedAt = -1;
    Outcome outcome;
    json state;  // the game when the panel opened
    int startShips = 0;
    int32_t startOre = 0;
};

// Plays the bundled battle with input(g) after every frame until the panel
// opens, goes on with Watch on for 200 frames more, then quits.
Battle play(const std::function<void(test::SessionRun&, const Game&)>& input) {
    test::SessionRun s;
    Battle b;
    int64_t quitAt = -1;
    s.host.onRetrace = [&] {
        if (s.shell.mode() == Shell::Mode::MainMenu) s.choose("New game");
    };
    s.onFrame = [&](int, const Game& g) {
        if (g.frame == 1) {
            b.startShips = g.shipCount;
            b.startOre = g.ore;
        }
        if (s.shell.mode() == Shell::Mode::Result) {
            ++b.results;
            b.decidedAt = g.frame;
            b.outcome = s.shell.outcome();
            b.state = stateJson(g);
            s.choose("Watch on");
            quitAt = g.frame + 200;
        }
        if (g.frame == quitAt || g.frame == 20000) {
            s.shell.keyPressed(HostKey::Menu);
            s.choose("Quit");
            return;
        }
        if (quitAt < 0) input(s, g);
    };
    EXPECT_EQ(s.run(Next::New), 0);
    return b;
}

void expectTallyOfState(const Battle& b) {
    ASSERT_FALSE(b.state.is_null());
    for (int side : {0, 1}) {
        EXPECT_EQ(b.outcome.side[side].alive, count(b.state, side, 0)) << side;
        EXPECT_EQ(b.outcome.side[side].lost, count(b.state, side, 1)) << side;
    }
    EXPECT_EQ(b.outcome.side[0].built + b.outcome.side[1].built, b.state["shipCount"].get<int>() - b.startShips);
    EXPECT_EQ(b.outcome.oreSpent, b.startOre - b.state["ore"].get<int32_t>());
    EXPECT_EQ(b.outcome.frames, b.decidedAt);
}

TEST(OutcomeWatch, TheBundledBattleLeftAloneIsAVictoryShownOnce) {
    const Battle b = play([](test::SessionRun&, const Game&) {});
    EXPECT_EQ(b.results, 1);
    EXPECT_EQ(b.outcome.result, BattleResult::Victory);
    expectTallyOfState(b);
    EXPECT_EQ(b.outcome.side[1].alive, 0);
    EXPECT_GT(b.outcome.side[0].alive, 0);
    // Every enemy ship went down to the player's shots.
    for (int side : {0, 1}) {
        EXPECT_GT(b.outcome.side[side].hits, 0) << side;
        EXPECT_LT(b.outcome.side[side].hits, b.outcome.side[side].shotsFired) << side;
    }
}

// The player's whole fleet selected with a drag box and self-destructed with
// both buttons held.
TEST(OutcomeWatch, AFleetSelfDestructedIsADefeat) {
    const Battle b = play([](test::SessionRun& s, const Game& g) {
        switch (g.frame) {
            case 2: s.host.setPointer(1, 17); break;
            case 3: s.host.setLeft(true); break;
            case 5: s.host.setPointer(318, 198); break;
            case 7: s.host.setLeft(false); break;
            case 9: s.host.setLeft(true), s.host.setRight(true); break;
            case 15: s.host.setLeft(false), s.host.setRight(false); break;
            default: break;
        }
    });
    EXPECT_EQ(b.results, 1);
    EXPECT_EQ(b.outcome.result, BattleResult::Defeat);
    expectTallyOfState(b);
    EXPECT_EQ(b.outcome.side[0].alive, 0);
    EXPECT_GT(b.outcome.side[1].alive, 0);
}

}  // namespace
}  // namespace vx
