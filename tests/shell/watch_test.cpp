// Watching a recording: the watched game is the recorded one frame by frame;
// a seek plays it again from its start to the frame sought; Take over cuts the
// recording there and the player's input drives the game on, which is then the
// game a player would have had giving the recorded input up to the cut and
// their own after it. The game taken over is recorded into the games folder
// beside the recording watched, which stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/state_json.h"
#include "core/game.h"
#include "session_run.h"
#include "shell/games_folder.h"
#include "support/replay_run.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The recorded game's input, given after frame: a drag box, keys, pointer moves.
void recorded(test::SessionRun& s, int64_t frame) {
    switch (frame) {
        case 10: s.host.setPointer(0, 100); break;
        case 40: s.host.setPointer(160, 120); break;
        case 60: s.host.setLeft(true); break;
        case 64: s.host.setPointer(300, 190); break;
        case 70: s.host.setLeft(false); break;
        case 100: s.host.queueKey("d"); break;
        case 200: s.host.queueKey("z"); break;
        case 240: s.host.setPointer(319, 60); break;
        default: break;
    }
}

// What the player gives after taking over.
void later(test::SessionRun& s, int64_t frame) {
    if (frame == 170) s.host.queueKey("a");
    if (frame == 190) s.host.setPointer(20, 30);
}

constexpr int64_t kRecorded = 320, kSeekFrom = 300, kCut = 151, kEnd = 260;

void quitAt(test::SessionRun& s, const Game& g, int64_t frame) {
    if (g.frame != frame) return;
    s.shell.keyPressed(HostKey::Menu);
    s.choose("Quit");
}

TEST(Watch, SeekReplaysTheRecordingAndTakeOverCutsItThere) {
    std::map<int64_t, json> original;
    test::SessionRun made;
    made.onFrame = [&](int, const Game& g) {
        original[g.frame] = stateJson(g);
        recorded(made, g.frame);
        quitAt(made, g, kRecorded);
    };
    ASSERT_EQ(made.run(Next::New), 0);
    const fs::path file = *GamesFolder(made.gamesFolder).newest();

    // The player's game: the recorded input up to the cut, their own after it.
    std::map<int64_t, json> played;
    test::SessionRun live;
    live.onFrame = [&](int, const Game& g) {
        played[g.frame] = stateJson(g);
        if (g.frame < kCut) recorded(live, g.frame);
        else later(live, g.frame);
        quitAt(live, g, kEnd);
    };
    ASSERT_EQ(live.run(Next::New), 0);

    test::SessionRun w;
    w.gamesFolder = made.gamesFolder;
    int64_t firstOfSecond = -1, tookOverAt = -1, compared = 0;
    w.onFrame = [&](int game, const Game& g) {
        const json& want = game == 1 || g.frame <= kCut ? original[g.frame] : played[g.frame];
        EXPECT_TRUE(stateJson(g) == want) << "game " << game << ", frame " << g.frame;
        ++compared;
        if (game == 1) {
            EXPECT_TRUE(w.shell.watching());
            if (g.frame == kSeekFrom) w.shell.panelKey(PanelKey::Left);
            return;
        }
        if (firstOfSecond < 0) firstOfSecond = g.frame;
        if (g.frame == kCut - 1) {
            EXPECT_EQ(w.shell.mode(), Shell::Mode::Watch);
            w.shell.panelKey(PanelKey::Back);
            EXPECT_EQ(w.shell.mode(), Shell::Mode::WatchMenu);
            w.choose("Take over");
        }
        if (tookOverAt < 0 && !w.shell.watching()) tookOverAt = g.frame;
        if (!w.shell.watching()) later(w, g.frame);
        quitAt(w, g, kEnd);
    };
    ASSERT_EQ(w.run(Request{Next::Watch, 0, file.string()}), 0);
    EXPECT_EQ(w.games, 2);
    EXPECT_EQ(firstOfSecond, 1) << "a seek plays the recording again from its start";
    EXPECT_EQ(tookOverAt, kCut);
    EXPECT_EQ(compared, kSeekFrom + kEnd);
    ASSERT_EQ(w.ended.size(), 1u);
    EXPECT_EQ(w.ended[0], played[kEnd]);

    // The game taken over is recorded beside the watched one, which is unchanged.
    const auto all = GamesFolder(made.gamesFolder).recordings();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], file);
    std::ifstream in(all[1]);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const ReplayResult replayed = test::replayScript(w.data.dir.path(), text, kEnd);
    EXPECT_EQ(replayed.state, played[kEnd]);
}

TEST(Watch, ARecordingOfTheCommandLineCanBeWatched) {
    test::SessionRun made({.newGames = false, .saves = false});
    std::ostringstream recording;
    made.record = &recording;
    made.onFrame = [&](int, const Game& g) { quitAt(made, g, 20); };
    ASSERT_EQ(made.run(Next::New), 0);
    const fs::path file = made.data.dir.path() / "made.script";
    std::ofstream(file) << recording.str();

    test::SessionRun w;
    bool watched = false;
    w.onFrame = [&](int, const Game& g) {
        watched = watched || w.shell.watching();
        quitAt(w, g, 5);
    };
    w.host.onRetrace = [&] {
        if (w.shell.mode() == Shell::Mode::Message) {
            ADD_FAILURE() << "refused: " << w.shell.panel().lines()[0];
            w.choose("Back");
        } else if (w.shell.mode() == Shell::Mode::MainMenu) {
            w.choose("Quit");
        }
    };
    ASSERT_EQ(w.run(Request{Next::Watch, 0, file.string()}), 0);
    EXPECT_TRUE(watched);
}

// Where the host offers a file of the player's own (the page's file dialog),
// the Watch list has it first, even with no game recorded; the file picked
// is watched as a recording of the games folder is.
TEST(Watch, AFilePickedFromTheWatchListIsWatched) {
    test::SessionRun made;
    std::map<int64_t, json> original;
    made.onFrame = [&](int, const Game& g) {
        original[g.frame] = stateJson(g);
        recorded(made, g.frame);
        quitAt(made, g, 120);
    };
    ASSERT_EQ(made.run(Next::New), 0);
    const fs::path file = made.data.dir.path() / "picked.script";
    fs::copy_file(*GamesFolder(made.gamesFolder).newest(), file);

    test::SessionRun w;  // a games folder of its own, empty
    int picks = 0;
    w.shell.onPickRecording = [&] { ++picks; };
    EXPECT_FALSE(w.shell.watchPicked(file.string())) << "no menu is up yet";
    int compared = 0;
    w.onFrame = [&](int, const Game& g) {
        EXPECT_TRUE(w.shell.watching());
        EXPECT_FALSE(w.shell.watchPicked(file.string())) << "not while a game is watched";
        EXPECT_TRUE(stateJson(g) == original[g.frame]) << "frame " << g.frame;
        ++compared;
        quitAt(w, g, 100);
    };
    w.host.onRetrace = [&] {
        if (w.shell.mode() == Shell::Mode::MainMenu) {
            w.choose("Watch a recording");
        } else if (w.shell.mode() == Shell::Mode::Recordings && picks == 0) {
            EXPECT_EQ(w.shell.panel().buttons().front().label, "A file...");
            w.choose("A file...");
            EXPECT_EQ(picks, 1);
            EXPECT_TRUE(w.shell.watchPicked(file.string()));
        }
    };
    ASSERT_EQ(w.run(Next::Menu), 0);
    EXPECT_EQ(compared, 100);
}

}  // namespace
}  // namespace vx
