// Games one after another in one session: Restart and Main menu start a fresh
// game value in the same process, and that game is the game a new process
// plays; with one game only (the command line records it or asks for its
// state) the menu ends it with its state written.
#include <gtest/gtest.h>

#include <string>

#include "app/state_json.h"
#include "core/game.h"
#include "session_run.h"
#include "support/replay_run.h"

namespace vx {
namespace {

using nlohmann::json;

// The input the compared games get, as a script and as the test gives it.
constexpr const char* kScript = "text abc\nframes 20\nkey d\nframes 10\nmouse 2 100\nframes 70\n";
constexpr int64_t kFrames = 100;

void giveScriptInput(test::SessionRun& s, const Game& g) {
    if (g.frame == 20) s.host.queueKey("d");
    if (g.frame == 30) s.host.setPointer(2, 100);
}

TEST(Session, RestartAndMainMenuStartTheGameANewProcessPlays) {
    test::SessionRun s;
    std::vector<json> atEnd;
    s.host.onRetrace = [&] {
        if (s.shell.mode() == Shell::Mode::MainMenu) s.choose("New game");
    };
    s.onFrame = [&](int game, const Game& g) {
        if (game == 1) {
            // Other input than the later games get.
            if (g.frame == 5) s.host.queueKey("D");
            if (g.frame == 8) s.host.setPointer(300, 20);
            if (g.frame == 60) {
                s.shell.keyPressed(HostKey::Menu);
                s.choose("Restart");
            }
            return;
        }
        giveScriptInput(s, g);
        if (g.frame != kFrames) return;
        atEnd.push_back(stateJson(g));
        s.shell.keyPressed(HostKey::Menu);
        s.choose(game == 2 ? "Main menu" : "Quit");
    };
    EXPECT_EQ(s.run(Next::Menu), 0);
    EXPECT_EQ(s.games, 3);
    ASSERT_EQ(atEnd.size(), 2u);
    ASSERT_EQ(s.ended.size(), 1u);

    const ReplayResult fresh = test::replayScript(s.data.dir.path(), kScript, kFrames);
    ASSERT_EQ(fresh.status, 0);
    EXPECT_EQ(atEnd[0], fresh.state) << "the restarted game differs from a new process";
    EXPECT_EQ(atEnd[1], fresh.state) << "the game after the main menu differs from a new process";
    EXPECT_EQ(s.ended[0], fresh.state);
}

TEST(Session, OneGameAloneOffersNoRestartAndEndsWithItsState) {
    test::SessionRun s({.newGames = false});
    s.onFrame = [&](int, const Game& g) {
        if (g.frame != 40) return;
        s.shell.keyPressed(HostKey::Menu);
        for (const PanelButton& b : s.shell.panel().buttons()) {
            if (b.label == "Restart" || b.label == "Main menu") {
                EXPECT_FALSE(b.enabled) << b.label;
            }
        }
        s.choose("Quit");
    };
    EXPECT_EQ(s.run(Next::New), 0);
    EXPECT_EQ(s.games, 1);
    ASSERT_EQ(s.ended.size(), 1u);
    EXPECT_EQ(s.ended[0]["frame"], 40);
}

}  // namespace
}  // namespace vx
