// Saving is recording: a game continued from what a killed game left on disk
// goes on exactly as the game never stopped; quick load gives back the state
// of the quick save byte for byte; a recording of another data set or of a
// version that plays another game is refused with a message saying which.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/state_json.h"
#include "core/game.h"
#include "session_run.h"
#include "shell/games_folder.h"
#include "shell/recording_header.h"
#include "support/replay_run.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Input of a whole game by frame: the view turned at the left edge, a drag box
// over the lower half, keys.
void input(test::SessionRun& s, int64_t frame) {
    // The input depends on the frame number alone, so separate runs reaching the same frame get
    // the same input there. It is given after that frame has completed, so the key queued at 150
    // can act from frame 151 at the earliest.
    switch (frame) {
        case 10: s.host.setPointer(0, 100); break;
        case 40: s.host.setPointer(160, 120); break;
        case 60: s.host.setLeft(true); break;
        case 64: s.host.setPointer(300, 190); break;
        case 70: s.host.setLeft(false); break;
        case 150: s.host.queueKey("d"); break;
        case 170: s.host.setPointer(319, 60); break;
        case 200: s.host.setPointer(100, 100); break;
        case 260: s.host.queueKey("A"); break;
        default: break;
    }
}

TEST(Saves, AGameContinuedFromWhatAKilledGameLeftGoesOnAsIfNeverStopped) {
    constexpr int64_t kKilledAt = 180, kEnd = 320;
    // The game never stopped: its state after every frame.
    std::map<int64_t, json> never;
    {
        test::SessionRun s;
        s.onFrame = [&](int, const Game& g) {
            // The state is taken before the frame's input, and the continued game below is
            // compared at the same point. Both sides must keep this order to be comparable.
            never[g.frame] = stateJson(g);
            input(s, g.frame);
            if (g.frame == kEnd) {
                s.shell.keyPressed(HostKey::Menu);
                s.choose("Quit");
            }
        };
        ASSERT_EQ(s.run(Next::New), 0);
    }
    // The same game, its games folder copied as the process is killed: what
    // was flushed by then is all that is left.
    test::SessionRun killed;
    const fs::path left = killed.data.dir.path() / "left";
    killed.onFrame = [&](int, const Game& g) {
        input(killed, g.frame);
        if (g.frame == kKilledAt) {
            // The copy must come before the menu's Quit, or it would also hold whatever an orderly
            // end writes. By frame 180 the last input given is the pointer move at 170.
            fs::copy(killed.gamesFolder, left, fs::copy_options::recursive);
            killed.shell.keyPressed(HostKey::Menu);
            killed.choose("Quit");
        }
    };
    ASSERT_EQ(killed.run(Next::New), 0);

    test::SessionRun s;
    // Only the parent is made here; the copy creates the games folder itself from what was left.
    fs::create_directories(s.gamesFolder.parent_path());
    fs::copy(left, s.gamesFolder, fs::copy_options::recursive);
    int64_t handedAt = -1, compared = 0;
    s.onFrame = [&](int, const Game& g) {
        if (s.shell.mode() == Shell::Mode::Progress) return;  // still replaying
        // The first frame outside Progress is where the replay hands the game over. From there on
        // this callback gives the input, this frame's entry included.
        if (handedAt < 0) handedAt = g.frame;
        // A frame the unstopped game never reached would be a null entry in the map, so it fails
        // the comparison instead of passing unnoticed.
        EXPECT_EQ(stateJson(g), never[g.frame]) << "frame " << g.frame;
        ++compared;
        input(s, g.frame);
        if (g.frame == kEnd) {
            s.shell.keyPressed(HostKey::Menu);
            s.choose("Quit");
        }
    };
    ASSERT_EQ(s.run(Next::Continue), 0);
    // The recording ends at its last input; frames without input after it
    // are the same game whenever they run.
    EXPECT_GT(handedAt, 150);
    EXPECT_LE(handedAt, kKilledAt);
    // Every frame from the handover to the end was compared, both included: a handover at 170
    // gives 320 - 170 + 1 = 151.
    EXPECT_EQ(compared, kEnd - handedAt + 1);
    // The continued game took the earlier recording's place.
    EXPECT_EQ(GamesFolder(s.gamesFolder).recordings().size(), 1u);
}

// The quick save key is pressed after frame 119 and the state it must give back is that of frame
// 120, so the state is noted one callback later. The game then plays on to 230 with more input, so
// the load has to go back. The load starts a second game, whose frames are ignored while it
// replays.
TEST(Saves, QuickLoadGivesBackTheQuickSavesStateByteForByte) {
    test::SessionRun s;
    json saved, loaded;
    int64_t loadedFrame = -1;
    s.onFrame = [&](int game, const Game& g) {
        if (game == 1) {
            input(s, g.frame);
            if (g.frame == 119) s.shell.keyPressed(HostKey::QuickSave);
            if (g.frame == 120) saved = stateJson(g);
            if (g.frame == 230) s.shell.keyPressed(HostKey::QuickLoad);
            return;
        }
        if (s.shell.mode() == Shell::Mode::Progress) return;
        if (loadedFrame < 0) {
            loadedFrame = g.frame;
            loaded = stateJson(g);
            s.shell.keyPressed(HostKey::Menu);
            s.choose("Quit");
        }
    };
    ASSERT_EQ(s.run(Next::New), 0);
    EXPECT_EQ(s.games, 2);
    EXPECT_EQ(loadedFrame, 120);
    // Comparing the dumped text is stricter than comparing the values, where the JSON library
    // takes 1 and 1.0 as equal.
    EXPECT_EQ(loaded.dump(), saved.dump());
}

TEST(Saves, SaveRecordingAsWritesTheGameSoFarUnderTheNameTypedAndKeepsAFileThere) {
    test::SessionRun s;
    const fs::path docs = s.data.dir.path() / "documents";
    s.shell.setDocumentsFolder(docs);
    json at150;
    std::string first;
    // A failed ASSERT leaves only this lambda, not the test, so the game goes on and the checks
    // after the run still happen.
    auto saveAs = [&](const std::string& name) {
        s.shell.keyPressed(HostKey::Menu);
        s.choose("Save recording as...");
        ASSERT_EQ(s.shell.mode(), Shell::Mode::SaveAs);
        EXPECT_NE(s.shell.panel().lines()[0].find("vantorix-"), std::string::npos) << "no default name";
        // The default name must be erased first, or the typed name would be added to it and
        // mine.script would not exist.
        for (int i = 0; i < 200; ++i) s.shell.panelKey(PanelKey::Erase);
        s.shell.panelText(name);
        s.shell.panelKey(PanelKey::Enter);
        // This holds for the second save as well: a name already taken also closes the panel and
        // returns to the game.
        EXPECT_EQ(s.shell.mode(), Shell::Mode::None);
    };
    // A missing file reads as an empty string, which the check that the first save is not empty
    // catches.
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    s.onFrame = [&](int, const Game& g) {
        input(s, g.frame);
        if (g.frame == 150) {
            at150 = stateJson(g);
            saveAs("mine");
            first = read(docs / "mine.script");
        }
        if (g.frame == 200) saveAs("mine");  // there already: left as it is
        if (g.frame == 210) {
            s.shell.keyPressed(HostKey::Menu);
            s.choose("Quit");
        }
    };
    ASSERT_EQ(s.run(Next::New), 0);
    ASSERT_FALSE(first.empty());
    // The pointer moved at 170, between the two saves, so a second recording written over the
    // first would show here.
    EXPECT_EQ(read(docs / "mine.script"), first);
    EXPECT_EQ(std::distance(fs::directory_iterator(docs), fs::directory_iterator()), 1) << "a temporary file was left";
    const ReplayResult replayed = test::replayScript(s.data.dir.path(), first, 150);
    EXPECT_EQ(replayed.state, at150);
}

TEST(Saves, ARecordingOfAnotherDataSetOrVersionIsRefused) {
    test::SessionRun made;
    made.onFrame = [&](int, const Game& g) {
        input(made, g.frame);
        if (g.frame == 100) {
            made.shell.keyPressed(HostKey::Menu);
            made.choose("Quit");
        }
    };
    ASSERT_EQ(made.run(Next::New), 0);
    const fs::path recording = *GamesFolder(made.gamesFolder).newest();

    struct Case {
        const char* what;
        std::function<void(const fs::path& data, const fs::path& recording)> change;
        const char* says;
    };
    const Case cases[] = {
        {"another data set",
         [](const fs::path& data, const fs::path&) { std::ofstream(data / "tex05.bmp", std::ios::app) << '\0'; },
         "another data set"},
        {"another version",
         [](const fs::path&, const fs::path& r) {
             std::ifstream in(r);
             std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
             // The text replaced is 16 characters long and carries the version SessionRun gives
             // its sessions. If it is not found, replace throws, so the case cannot pass on an
             // unchanged recording.
             text.replace(text.find("# vantorix 1.0.2"), 16, "# vantorix 1.1.0");
             std::ofstream(r) << text;
         },
         "made by Vantorix 1.1.0"},
    };
    for (const Case& c : cases) {
        test::SessionRun s;
        fs::create_directories(s.gamesFolder);
        const fs::path copy = s.gamesFolder / recording.filename();
        fs::copy_file(recording, copy);
        c.change(s.data.dir.path(), copy);
        std::string said;
        // No game may start here, so onFrame would never be called; the retrace callback works the
        // panels instead. The message's text is collected before Back leads on to the main menu,
        // where Quit ends the run.
        s.host.onRetrace = [&] {
            if (s.shell.mode() == Shell::Mode::Message) {
                for (const std::string& line : s.shell.panel().lines()) said += line;
                s.choose("Back");
            } else if (s.shell.mode() == Shell::Mode::MainMenu) {
                s.choose("Quit");
            }
        };
        EXPECT_EQ(s.run(Next::Continue), 0) << c.what;
        EXPECT_EQ(s.games, 0) << c.what << ": a game was started";
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        EXPECT_TRUE(fs::exists(copy)) << c.what << ": the refused recording was lost";
    }
}

TEST(RecordingHeader, StatesVersionDataAndQuickSavesAndRefusesWhatDiffers) {
    const RecordingHeader h = readHeader(headerLines("1.0.2", "00ff") + "key a\n" + bookmarkLine(7) + bookmarkLine(90));
    EXPECT_EQ(h.version, "1.0.2");
    EXPECT_EQ(h.data, "00ff");
    EXPECT_EQ(h.bookmarks, (std::vector<int64_t>{7, 90}));
    // A recording from 1.0.2 is accepted by 1.0.7 but refused by 1.1.0, with the recording's own
    // version in the message. An empty string means accepted.
    EXPECT_EQ(refusal(h, "1.0.7", "00ff"), "");
    EXPECT_NE(refusal(h, "1.1.0", "00ff").find("1.0.2"), std::string::npos);
    EXPECT_NE(refusal(h, "1.0.2", "00fe").find("data set"), std::string::npos);
    EXPECT_NE(refusal(readHeader("key a\n"), "1.0.2", "00ff").find("does not say"), std::string::npos);
}

}  // namespace
}  // namespace vx
