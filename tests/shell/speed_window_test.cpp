// Game speed changes only the clock: a recording watched in the window host
// (SDL's dummy video driver, its real timers) at 8x passes through the same
// states, frame by frame, as at 1x, and both are the states of the game that
// was recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "app/startup.h"
#include "app/state_json.h"
#include "core/game.h"
#include "platform/window_host.h"
#include "session_run.h"
#include "shell/games_folder.h"

namespace vx {
namespace {

using nlohmann::json;

constexpr int64_t kFrames = 90;

// The shell, with every frame's state taken and the session quit after kFrames.
class Watching : public Shell {
public:
    Watching(int faster) : Shell(steadyClock(), {}), faster_(faster) {}
    const Game* game = nullptr;
    std::map<int64_t, json> states;
    void mainLoopEntered() override {
        Shell::mainLoopEntered();
        while (speed().rate().num < faster_) keyPressed(HostKey::Faster);
    }
    void frameCompleted() override {
        Shell::frameCompleted();
        if (!game) return;
        states[game->frame] = stateJson(*game);
        if (game->frame != kFrames) return;
        keyPressed(HostKey::Menu);  // the watch menu: from Watch on round to Quit
        panelKey(PanelKey::Up);
        panelKey(PanelKey::Enter);
    }

private:
    int faster_;
};

std::map<int64_t, json> watchedAt(int rate, const std::filesystem::path& games, const std::string& file) {
    WindowHost window;
    Watching shell(rate);
    window.setPresentHook(&shell);
    SessionSetup setup;
    setup.play = [&](Game& g) {
        if (g.host != &window) shell.game = &g;
        return runProgram(g);
    };
    setup.version = "1.0.2";
    setup.games = GamesFolder(games);
    Session session(window, shell, std::move(setup));
    EXPECT_EQ(session.run(Request{Next::Watch, 0, file}), 0);
    EXPECT_EQ(shell.speed().rate().num, rate);
    return shell.states;
}

TEST(GameSpeed, AtEightTimesTheWindowsGamePassesThroughTheStatesOfOneTime) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::map<int64_t, json> recorded;
    test::SessionRun made;
    made.onFrame = [&](int, const Game& g) {
        recorded[g.frame] = stateJson(g);
        if (g.frame == 10) made.host.setPointer(0, 100);  // the view turns at the edge
        if (g.frame == 30) made.host.setPointer(160, 100);
        if (g.frame == 40) made.host.queueKey("d");
        if (g.frame == 60) made.host.queueKey("f");
        if (g.frame == kFrames + 10) {
            made.shell.keyPressed(HostKey::Menu);
            made.choose("Quit");
        }
    };
    ASSERT_EQ(made.run(Next::New), 0);
    const std::string file = GamesFolder(made.gamesFolder).newest()->string();

    const auto fast = watchedAt(8, made.gamesFolder, file);
    const auto normal = watchedAt(1, made.gamesFolder, file);
    ASSERT_EQ(fast.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(normal.size(), static_cast<size_t>(kFrames));
    for (int64_t f = 1; f <= kFrames; ++f) {
        EXPECT_TRUE(fast.at(f) == normal.at(f)) << "frame " << f;
        EXPECT_TRUE(normal.at(f) == recorded.at(f)) << "frame " << f;
    }
}

}  // namespace
}  // namespace vx
