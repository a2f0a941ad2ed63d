#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "core/game.h"
#include "base/stop.h"
#include "app/startup.h"
#include "platform/font.h"
#include "platform/headless_host.h"
#include "support/data_files.h"
#include "support/file_shapes.h"
#include "support/replay_data.h"

namespace vx {
namespace {

using test::TempDataDir;

// Keeps what layer 0 showed at each wait for a key.
class ScreenHost : public HeadlessHost {
public:
    std::vector<Layer> shownAtWait;
    int initError = 0;
    int init(int layers) override {
        HeadlessHost::init(layers);
        return initError;
    }
    std::string waitKey() override {
        shownAtWait.push_back(shown_->visible);
        return HeadlessHost::waitKey();
    }
};

struct StartUpRun {
    ScreenHost host;
    Game g;
    StartUpRun() {
        g.host = &host;
        g.screen.text.keepTranscript = true;
    }
    // Start-up alone, with the three waits passed; the status of an early end, or -1.
    int startUp() {
        host.queueText("a1");
        host.queueKey(kKeyEnter);
        try {
            vx::startUp(g);
        } catch (const ProgramStop& s) {
            host.reportStop(g.screen, s.message);
            return 1;
        } catch (const ProgramExit& e) {
            return e.status;
        }
        return -1;
    }
};

// True when the cell at (row, column) shows ch in colour (its set bits; the cell
// background is the font's business).
bool cellShows(const Layer& screen, int row, int column, char ch, int colour) {
    const auto& rows = glyph(static_cast<unsigned char>(ch));
    bool any = false;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            if (!(rows[y] & (0x80 >> x))) continue;
            any = true;
            if (screen[((row - 1) * 8 + y) * kScreenWidth + (column - 1) * 8 + x] != colour) return false;
        }
    return any;
}

// Each piece appears in the transcript after the one before.
void expectInOrder(const std::string& transcript, const std::vector<std::string>& pieces) {
    std::size_t at = 0;
    for (const auto& p : pieces) {
        std::size_t found = transcript.find(p, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: \"" << p << "\"\nin:\n" << transcript;
        at = found + p.size();
    }
}

TEST(StartUp, InstructionScreenTextsAtTheirCellsAndColours) {
    TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    StartUpRun run;
    ASSERT_EQ(run.startUp(), -1);
    ASSERT_EQ(run.host.shownAtWait.size(), 3u);
    const Layer& screen = run.host.shownAtWait[0];
    struct Cell {
        int row, column;
        char ch;
        int colour;
    };
    const Cell cells[] = {
        {1, 10, 'P', 7},  {1, 34, '.', 7},  {3, 8, 'T', 7},  {4, 7, 'a', 7},
        {4, 39, 'f', 7},  {5, 1, 't', 7},   {5, 4, '.', 7},  // the 40-character line wraps
        {7, 10, 'K', 4},  {9, 8, 'R', 4},   {11, 5, 'F', 4}, {13, 1, 'N', 4},
        {15, 3, 'W', 4},  {17, 3, 'm', 4},
    };
    for (const auto& c : cells)
        EXPECT_TRUE(cellShows(screen, c.row, c.column, c.ch, c.colour))
            << "row " << c.row << " column " << c.column << " '" << c.ch << "'";
    // The title prompt, shown at the second wait.
    EXPECT_TRUE(cellShows(run.host.shownAtWait[1], 23, 10, 'P', 15));
    // The credits stay on screen during loading, up to the last wait.
    EXPECT_TRUE(cellShows(run.host.shownAtWait[2], 22, 1, 'v', 15));
    EXPECT_TRUE(cellShows(run.host.shownAtWait[2], 24, 1, 'M', 15));
}

TEST(StartUp, LoadingLogOnTheTextScreen) {
    TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    StartUpRun run;
    ASSERT_EQ(run.startUp(), -1);
    expectInOrder(run.g.screen.text.transcript,
                  {"Please read README first.\n", "This game was not designed by\n",
                   "  a studio: it is made by a team of two.\n", "         KEYS/CONTROLS:\n",
                   "       Right mouse button - zoom\n", "    F - Follow selected craft(can zoom)\n",
                   "Num 4 and 6: Rotate around selected ship\n", "  While moving ship, RIGHT MOUSE moves\n",
                   "  movement box up and down.\n", "Press a key to continue\n", "\nv1.0.2", "\nPatch 2.\n",
                   "Maybe even release new ships/maps.\n", "Established stat structures\n",
                   "Loading shipmodels:Done.\n", "Icons [..]\n", "Buttons [...]\n", "Textures [........]\n",
                   "Loading scenario [....]\n", "Init mouse\n", "Final init\n"});
    EXPECT_EQ(run.g.screen.text.transcript.find("mouse not detected."), std::string::npos);
}

TEST(StartUp, LoadedFilesLogForTwoClassesAndEightTextures) {
    TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    dir.write("tqfiles.lst", "an older log that must go\r\n");
    StartUpRun run;
    ASSERT_EQ(run.startUp(), -1);

    std::vector<std::string> names = {"report2.wav", "report1.wav", "gun.wav", "expl3.wav", "vantorix.bmp",
                                      "shpmdl.lst", "m1.mdl", "m2.mdl", "c1.cls", "c2.cls", "tactics.tqm",
                                      "icons.lst", "buttons.lst", "move.bmp", "stop.bmp", "spare.bmp",
                                      "tqimg.lst"};
    for (int i = 1; i <= 8; ++i) names.push_back("tex" + std::to_string(i) + ".bmp");
    names.push_back("scenario.tqm");
    std::string expected = " 26 \r\n";
    for (auto n : names) expected += n.append(20 - n.size(), ' ') + "\r\n";
    EXPECT_EQ(dir.read("tqfiles.lst"), expected);
    EXPECT_EQ(run.g.loadedCount, 27);
}

TEST(StartUp, CameraAndGlobalsAfterTheOpeningFrames) {
    TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    StartUpRun run;
    ASSERT_EQ(run.startUp(), -1);
    const Game& g = run.g;
    EXPECT_EQ(g.cameraPitch, 30);
    EXPECT_EQ(g.cameraYaw, 0);
    EXPECT_EQ(g.viewOffsetX, 2000);
    EXPECT_EQ(g.viewOffsetY, 950);
    EXPECT_EQ(g.viewOffsetZ, 1760);
    EXPECT_EQ(g.viewScale, 800);
    EXPECT_EQ(g.zoomDistance, 800);
    EXPECT_EQ(g.nearDepth, 80);
    EXPECT_EQ(g.ore, 99999);
    EXPECT_EQ(g.enemyOrderOdds, 1000.0);
    EXPECT_EQ(g.enemyOrderOddsStep, 0.5);
    EXPECT_EQ(g.modelExtent(1).extentX, 20);
    EXPECT_EQ(g.modelExtent(2).extentZ, 120);
    EXPECT_EQ(g.selectedFlags.upper(), 100);
    EXPECT_EQ(g.frame, 0);
    // Each of the three waits took one key, letter or not.
    EXPECT_FALSE(run.host.keysQueued());
    EXPECT_EQ(run.host.mouseX(), 160);
    EXPECT_EQ(run.host.mouseY(), 100);
    EXPECT_TRUE(run.host.inGraphicsMode);
    // The 60 opening frames each waited for one retrace.
    EXPECT_GE(run.host.retraces, 60);
}

TEST(StartUp, EarlyEndsWriteNoLog) {
    struct Case {
        const char* what;
        const char* removed;  // data file taken away, or nullptr
        bool mouse;
        int status;
        const char* message;  // of the stop, or "" for the orderly end
    };
    const Case cases[] = {
        {"no mouse", nullptr, false, 1, ""},
        {"missing tactics", "Tactics.tqm", true, 1, "File not found"},
        {"missing scenario", "scenario.tqm", true, 1, "File not found"},
    };
    for (const auto& k : cases) {
        TempDataDir dir;
        test::writeSmallDataSet(dir.path());
        if (k.removed) dir.remove(k.removed);
        StartUpRun run;
        run.host.mousePresent = k.mouse;
        EXPECT_EQ(run.startUp(), k.status) << k.what;
        EXPECT_EQ(run.host.stopMessage, k.message) << k.what;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "tqfiles.lst")) << k.what;
        EXPECT_EQ(run.g.screen.text.transcript.find("Init mouse"), std::string::npos) << k.what;
    }
}

TEST(StartUp, WithoutMouseTheWholeLoadingLogThenTheMessage) {
    TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    StartUpRun run;
    run.host.mousePresent = false;
    EXPECT_EQ(run.startUp(), 1);
    expectInOrder(run.g.screen.text.transcript, {"Loading scenario [....]\n", "mouse not detected.\n"});
    EXPECT_FALSE(run.host.inGraphicsMode);
    EXPECT_TRUE(run.host.shutDown);
    // Only the first two waits came before the check.
    EXPECT_EQ(run.host.shownAtWait.size(), 2u);
}

TEST(StartUp, RunProgramStatusAndStopMessages) {
    {
        // The platform's initialisation error, with its number.
        TempDataDir dir;
        ScreenHost host;
        host.initError = 5;
        Game g;
        g.host = &host;
        EXPECT_EQ(runProgram(g), 1);
        EXPECT_EQ(host.stopMessage, "Initialization error 5");
        EXPECT_TRUE(host.shutDown);
        EXPECT_FALSE(host.inGraphicsMode);
    }
    {
        // Esc in the first frame: the orderly end, status 0, in text mode.
        TempDataDir dir;
        test::writeSmallDataSet(dir.path());
        ScreenHost host;
        host.queueText("abc");
        host.queueKey(kKeyEsc);
        Game g;
        g.host = &host;
        EXPECT_EQ(runProgram(g), 0);
        EXPECT_EQ(host.stopMessage, "");
        EXPECT_FALSE(host.inGraphicsMode);
        EXPECT_TRUE(host.shutDown);
        EXPECT_EQ(g.frame, 0);
    }
    {
        // A bad data file: the stop's message, status 1.
        TempDataDir dir;
        test::writeSmallDataSet(dir.path());
        dir.write("scenario.tqm", "2\r\n1,2,3\r\n");
        ScreenHost host;
        host.queueText("abc");
        Game g;
        g.host = &host;
        EXPECT_EQ(runProgram(g), 1);
        EXPECT_EQ(host.stopMessage, "Input past end of file");
    }
}

// The opening frames draw ships into the pick layer; a press held at the hand-over
// must not pick a ship that is no longer drawn there.
TEST(StartUp, ThePickLayerIsClearWhenTheMainLoopBegins) {
    // Notes whether the pick layer held a ship at any retrace of the opening frames.
    class PickWatch : public ScreenHost {
    public:
        bool painted = false;
        void waitRetrace() override {
            painted = painted || !(shown_->pick == Layer{});
            ScreenHost::waitRetrace();
        }
    };
    TempDataDir dir;  // the bundled set: its opening view shows ships
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VX_SOURCE_DIR) / "data"))
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    PickWatch host;
    host.queueText("abc");
    Game g;
    g.host = &host;
    startUp(g);
    EXPECT_TRUE(host.painted) << "the opening frames drew no ship: nothing to clear";
    EXPECT_TRUE(g.screen.pick == Layer{});
}

// A host that runs out of memory at its first wait for a key.
class StarvedHost : public ScreenHost {
public:
    std::string waitKey() override { throw std::bad_alloc(); }
};

TEST(StartUp, OutOfMemoryStopsThroughTheStopPath) {
    {
        TempDataDir dir;
        StarvedHost host;
        Game g;
        g.host = &host;
        EXPECT_EQ(runProgram(g), 1);
        EXPECT_EQ(host.stopMessage, "Out of memory");
    }
    {
        // A scenario of 3 GiB (sparse) is refused before any of it is read.
        TempDataDir dir;
        test::writeSmallDataSet(dir.path());
        test::makeShape(dir.path(), "scenario.tqm", test::Shape::SparseHuge);
        ScreenHost host;
        host.queueText("abc");
        Game g;
        g.host = &host;
        EXPECT_EQ(runProgram(g), 1);
        EXPECT_EQ(host.stopMessage, "File too large: scenario.tqm is over 16 MiB");
    }
}

// A missing data file keeps the game's own message; the host is told which file it was.
TEST(StartUp, AMissingDataFileIsNamedBesideTheGamesMessage) {
    class CauseHost : public ScreenHost {
    public:
        std::vector<std::string> causes;
        void explainStop(const std::string& cause) override { causes.push_back(cause); }
    };
    TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    dir.remove("scenario.tqm");
    CauseHost host;
    host.queueText("abc");
    Game g;
    g.host = &host;
    EXPECT_EQ(runProgram(g), 1);
    EXPECT_EQ(host.stopMessage, "File not found");
    EXPECT_EQ(host.causes, std::vector<std::string>{"data file \"scenario.tqm\": no such file"});
}

// The game goes on without its log, and says so in one line on stderr.
TEST(StartUp, ALogThatCannotBeWrittenIsReportedOnStderr) {
    auto play = [] {
        ScreenHost host;
        host.queueText("abc");
        host.queueKey(kKeyEsc);
        Game g;
        g.host = &host;
        testing::internal::CaptureStderr();
        const int status = runProgram(g);
        const std::string err = testing::internal::GetCapturedStderr();
        const bool oneLine = err.rfind("Log not written: ", 0) == 0 &&
                             err.find('\n') == err.size() - 1;
        return (status == 0 ? 0 : 1) | (oneLine ? 0 : 2);
    };
    {
        TempDataDir dir;
        test::writeSmallDataSet(dir.path());
        std::filesystem::create_directory(dir.path() / "TQFILES.LST");
        EXPECT_EQ(play(), 0) << "1: the game did not go on, 2: not one line on stderr";
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "TQFILES.LST"));
    }
    {
        // A folder nobody may write (root tries it as the user nobody), and no
        // state folder to fall back on: both places lie in that folder.
        TempDataDir dir;
        test::writeSmallDataSet(dir.path());
        namespace fs = std::filesystem;
        const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(dir.path(), readOnly);
        constexpr int kCannotReach = 77;
        const int status = test::runUnprivileged([&] {
            std::error_code ec;
            if (::access(dir.path().c_str(), R_OK | X_OK) != 0) return kCannotReach;
            for (fs::directory_iterator it(dir.path(), ec), end; !ec && it != end; it.increment(ec))
                if (::access(it->path().c_str(), R_OK) != 0) return kCannotReach;
            if (ec) return kCannotReach;
            ::setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
            ::setenv("HOME", dir.path().c_str(), 1);
            return play();
        });
        fs::permissions(dir.path(), fs::perms::owner_all);
        if (status == -1)
            GTEST_SKIP() << "cannot become an unprivileged user here, so a read-only folder cannot be tried";
        if (status == kCannotReach)
            GTEST_SKIP() << "the user nobody cannot read the temporary folder " << dir.path()
                         << ", so a read-only folder cannot be tried (set TMPDIR to a folder all may enter)";
        EXPECT_EQ(status, 0) << "1: the game did not go on, 2: not one line on stderr";
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "tqfiles.lst"));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "state"));
    }
}

// A FIFO where the game opens a texture, the title and the log: nothing waits on
// it; the texture and title count as missing, the log is not written.
TEST(StartUp, FifosInTheDataFolderHoldNothingUp) {
    TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    for (const char* name : {"tex1.bmp", "VANTORIX.BMP", "tqfiles.lst"})
        test::makeShape(dir.path(), name, test::Shape::Fifo);
    ScreenHost host;
    host.queueText("abc");
    host.queueKey(kKeyEsc);
    Game g;
    g.host = &host;
    testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram(g), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Log not written: tqfiles.lst: ", 0), 0u) << err;
    EXPECT_EQ(std::filesystem::status(dir.path() / "tqfiles.lst").type(), std::filesystem::file_type::fifo);
}

}  // namespace
}  // namespace vx
