/*
 * Tests scripted replays at three levels: the replay tool run through its arguments, the script
 * parser, and the in-process harness. A test lays out a small data set in a temporary folder,
 * feeds a script to the run, and then compares the exit status, the messages and the JSON state
 * left behind. Start-up waits for a key three times before the main loop, which is why so many
 * scripts begin with "text abc". A "frames N" line is a barrier that holds back the rest of the
 * script while N frames go by. The tool's statuses tell the outcomes apart: 1 when the game stops
 * itself, 2 for bad arguments, scripts or unwritable pictures, 3 for a run starved short of its
 * frames.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/data_files.h"
#include "support/file_shapes.h"
#include "support/replay_data.h"
#include "support/replay_run.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::readJsonFile;
using test::replayScript;
using test::runReplayTool;
using test::TempDataDir;

// A data folder and a scratch folder for the tool's outputs.
struct ToolDirs {
    // Must stay declared before out, whose initializer calls data.path(): members are built in the
    // order of their declaration.
    TempDataDir data;
    // Lies inside the data folder but one level down, so scripts, states and pictures do not mix
    // with the files the game reads.
    fs::path out = data.path() / "out";
    ToolDirs() {
        test::writeSmallDataSet(data.path());
        fs::create_directories(out);
    }
    // Writes the text to the one file run.script and returns its path. A second call replaces the
    // first script, so a test must finish a run before it asks for the next script.
    std::string script(const std::string& text) const {
        const fs::path p = out / "run.script";
        // The unnamed stream closes at the end of this statement, so the whole text is in the file
        // before the tool opens it. Binary mode keeps line ends and control characters as given.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Only builds the path and creates nothing; the bad-argument test relies on that for its
    // missing script.
    std::string at(const std::string& name) const { return (out / name).string(); }
};

// The first three keys answer the start-up waits, the barrier keeps q back for ten frames, and q
// then quits before an eleventh is counted, so the state says frame 10. The comment and the blank
// line in the script must pass without effect.
TEST(ReplayTool, ThreeWaitsTenFramesThenQuit) {
    ToolDirs d;
    const auto run = runReplayTool({"--data", d.data.path().string(), "--script",
                                    d.script("# the three waits\nkey a\nkey Enter\nkey 7\n\nframes 10\nkey q\n"),
                                    "--state", d.at("state.json"), "--text", d.at("screen.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto state = readJsonFile(d.at("state.json"));
    EXPECT_EQ(state["frame"], 10);
    EXPECT_EQ(state["cameraPitch"], 30);
    EXPECT_EQ(state["shipCount"], 2);
    EXPECT_EQ(state["loadedFiles"].size(), 26u);
    std::ifstream in(d.at("screen.txt"), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const char* line : {"Established stat structures\n", "Loading shipmodels:Done.\n", "Textures [........]\n",
                             "Loading scenario [....]\n", "Init mouse\n", "Final init\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The list of loaded files appears once start-up gets through; the test without a mouse checks
    // the opposite.
    EXPECT_TRUE(fs::exists(d.data.path() / "tqfiles.lst"));
}

// A class name in Latin-1 (not UTF-8) is written byte for byte, and the state
// file is whole.
TEST(ReplayTool, NamesAreWrittenByteForByte) {
    ToolDirs d;
    std::string cls = d.data.read("c1.cls");
    // Byte E9 on its own is not valid UTF-8, and nlohmann::json by default throws when it dumps
    // such a string. Byte 01 is a control character, which JSON allows only in escaped form.
    cls.replace(0, 5, "Sc\xe9ne\x01");
    d.data.write("c1.cls", cls);
    const auto run = runReplayTool({"--data", d.data.path().string(), "--script", d.script("text abc\nframes 2\n"),
                                    "--state", d.at("state.json")});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto state = readJsonFile(d.at("state.json"));
    const std::string name = state["shipClasses"][0]["name"];
    // E9 comes back as the code point U+00E9, which UTF-8 writes as the two bytes C3 A9. The six
    // bytes put into the class file are therefore seven here, hence the length of 7.
    EXPECT_EQ(name.substr(0, 7), "Sc\u00e9ne\x01");
    EXPECT_EQ(state["frame"], 2);
    // Where the user points the state at a stream, it goes there.
    const auto piped = runReplayTool({"--data", d.data.path().string(), "--script", d.script("text abc\n"), "--frames",
                                      "0", "--state", "/dev/stdout"});
    // The frame count of 0 ends this run on entering the main loop, with the state already
    // complete enough to hold the ship classes.
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.out.find("\"shipClasses\""), std::string::npos);
}

// Asked for N frames, a run that ends sooner for want of a key says so.
TEST(ReplayTool, ARunThatEndsShortOfItsFramesAtAWaitHasAStatusOfItsOwn) {
    struct Case {
        const char* script;
        const char* frames;
        int status;
    } cases[] = {
        {"text ab\n", "5", 3},          // the third start-up wait finds no key
        {"text ab\n", "0", 3},          // not even the main loop was reached
        {"text abc\nkey 0\n", "5", 3},  // the screenshot prompt waits for a name
        {"text abc\n", "5", 0},         // five frames: the run asked for
        {"text ab\n", nullptr, 0},      // no frames asked: the script's end is the run's end
    };
    for (const Case& c : cases) {
        ToolDirs d;
        std::vector<std::string> args = {"--data", d.data.path().string(), "--script", d.script(c.script)};
        // A null frames must not reach the std::string that would be built from it. Leaving the
        // option out is also what the last case tests: the same starved script then ends with
        // status 0.
        if (c.frames) args.insert(args.end(), {"--frames", c.frames});
        const auto run = runReplayTool(args);
        EXPECT_EQ(run.status, c.status) << c.script << " frames " << (c.frames ? c.frames : "-") << '\n' << run.err;
        // The message and status 3 must come together: the check fails if either appears without
        // the other.
        EXPECT_EQ(run.err.find("at a wait for a key") != std::string::npos, c.status == 3) << run.err;
    }
}

// Two keys suffice because the mouse is looked for before the third wait. Had the run gone on to
// that wait, the script's end would have given status 0, not 1.
TEST(ReplayTool, WithoutMouseTheMessageAndNoLog) {
    ToolDirs d;
    const auto run = runReplayTool({"--data", d.data.path().string(), "--script", d.script("text ab\n"), "--no-mouse",
                                    "--text", d.at("screen.txt"), "--state", d.at("state.json")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    std::ifstream in(d.at("screen.txt"), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("Loading scenario [....]\nmouse not detected.\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Init mouse"), std::string::npos);
    EXPECT_FALSE(fs::exists(d.data.path() / "tqfiles.lst"));
    // The state is written even though the game stopped with status 1, and no frame was played.
    EXPECT_EQ(readJsonFile(d.at("state.json"))["frame"], 0);
}

TEST(ReplayTool, StopPrintsItsMessageAloneAndStillWritesTheState) {
    ToolDirs d;
    // The tactics are read after the ship classes and before the stars and ships are set up, so
    // taking this file away stops start-up between the two. The checks on the state below depend
    // on that order.
    d.data.remove("Tactics.tqm");
    const auto run = runReplayTool({"--data", d.data.path().string(), "--script", d.script("text ab\n"), "--state",
                                    d.at("state.json")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "File not found\n");
    EXPECT_EQ(run.out, "");
    const auto state = readJsonFile(d.at("state.json"));
    EXPECT_EQ(state["modelCount"], 2);  // the classes were loaded before the stop
    EXPECT_EQ(state["stars"].size(), 0u);
    EXPECT_EQ(state["ships"].size(), 0u);
}

TEST(ReplayTool, BadArgumentsAndScriptsGiveStatusTwo) {
    ToolDirs d;
    const std::string data = d.data.path().string();
    // Each set spoils one thing, so the status can be put down to it. In the last one shpmdl.lst
    // is a file of the data set, and no folder can be made below a file.
    const std::vector<std::vector<std::string>> argSets = {
        {"--data", (d.data.path() / "nowhere").string()},
        {"--data", data, "--script", d.at("no-such-script")},
        {"--data", data, "--frames", "-1"},
        {"--data", data, "--every", "5"},                        // --every needs --screens
        {"--data", data, "--bogus"},
        {"--data", data, "--screens", (d.data.path() / "shpmdl.lst" / "shots").string()},  // cannot be made
    };
    for (const auto& args : argSets) {
        const auto run = runReplayTool(args);
        EXPECT_EQ(run.status, 2) << args.back();
    }
    // The accepted forms are narrow. Scan codes are plain decimal numbers from 0 to 255, so 256,
    // -1, 0x1E and +3 all fail. Key names are matched by case, so "up" fails where "Up" passes. In
    // "key a, release" the first line is good, yet the bad second line refuses the whole script.
    const char* badScripts[] = {"jump 3\n", "key ab\n", "key\n", "frames -2\n", "frames x\n",
                                "mouse 10\n", "move 1 2 3\n", "press middle\n", "key a\nrelease\n",
                                "key up\n", "key scan\n", "key scan 256\n", "key scan -1\n", "key scan 0x1E\n",
                                "key scan +3\n", "key F13\n"};
    for (const char* s : badScripts) {
        const auto run = runReplayTool({"--data", data, "--script", d.script(s)});
        EXPECT_EQ(run.status, 2) << s;
        EXPECT_NE(run.err, "") << s;
    }
}

// A script is read as a data file is: a regular file of at most 16 MiB. What it
// holds is shown with its control characters escaped.
TEST(ReplayTool, ScriptsAreReadLikeDataFilesAndShownEscaped) {
    ToolDirs d;
    // A sparse file has a great length while taking up hardly any disk space. The pipe on the next
    // line has no writer, so simply opening it to read would block: the type has to be checked
    // first, or the test hangs.
    test::makeShape(d.out, "huge.script", test::Shape::SparseHuge);
    test::makeShape(d.out, "fifo.script", test::Shape::Fifo);
    // Printed raw, ESC followed by [2J clears a terminal. The expected message shows such bytes as
    // a backslash, x and two upper-case hex digits.
    std::ofstream(d.out / "controls.script", std::ios::binary) << "ju\x01mp\x1b[2J 3\n";
    struct Case {
        std::string script, message;
    } cases[] = {
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {d.at("fifo.script"), "fifo.script: is not a regular file"},
        {d.at("huge.script"), "huge.script: is larger than the 16 MiB a script may hold"},
        {d.at("controls.script"), "controls.script:1: unknown command \"ju\\x01mp\\x1B[2J\""},
        {d.script("key a\nkey \x7f\n"), "run.script:2: bad argument for \"key\": \"\\x7F\""},
    };
    for (const Case& c : cases) {
        const auto run = runReplayTool({"--data", d.data.path().string(), "--script", c.script});
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The line end is the one control character the messages may contain.
        EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end(), [](char ch) { return ch != '\n' && (ch < 32 || ch == 127); }))
            << run.err;
    }
}

// Each of the three waits gives a picture whatever --every says, while of the ten frames only the
// multiples of 5 do: frames 5 and 10.
TEST(ReplayTool, ScreensAtTheStartUpWaitsAndEveryKthFrame) {
    ToolDirs d;
    const fs::path shots = d.out / "screens";
    const auto run = runReplayTool({"--data", d.data.path().string(), "--script", d.script("text abc\n"), "--frames",
                                    "10", "--screens", shots.string(), "--every", "5"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(shots)) names.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no set order, so the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame00005.bmp", "frame00010.bmp", "startup1.bmp", "startup2.bmp",
                                               "startup3.bmp"}));
}

// A picture that cannot be written is reported, and the run exits 2; no
// temporary file is left behind.
TEST(ReplayTool, ScreensThatCannotBeWrittenExitTwo) {
    struct Case {
        const char* what;
        bool sizeLimit;          // a file-size limit far below one picture
        const char* folderAt;    // a folder where this picture goes, or nullptr
        const char* message;
    } cases[] = {
        {"a file-size limit", true, nullptr, "File too large"},
        {"a folder in the way", false, "frame00002.bmp", "frame00002.bmp: is a folder"},
    };
    for (const Case& c : cases) {
        ToolDirs d;
        const fs::path shots = d.out / "screens";
        fs::create_directories(shots);
        // Without --every, frame 2 is pictured too, so the run meets this folder where its picture
        // should go.
        if (c.folderAt) fs::create_directory(shots / c.folderAt);
        const std::vector<std::string> args = {"--data", d.data.path().string(), "--script", d.script("text abc\n"),
                                               "--frames", "3", "--screens", shots.string()};
        const fs::path errFile = d.out / "err.txt";
        // The limit and the ignored signal belong to the whole process, and a lowered hard limit
        // cannot be raised again without privilege. A child process keeps both away from the other
        // tests.
        const int status = test::runInChild([&] {
            // By default SIGXFSZ kills the process that writes past the limit. With it ignored,
            // the write fails with EFBIG instead, which is the "File too large" the case expects.
            if (c.sizeLimit) {
                std::signal(SIGXFSZ, SIG_IGN);  // as the shell's trap '' XFSZ; kept across exec
                const rlimit small{20000, 20000};
                // 99 is none of the tool's statuses, so a limit that could not be set shows up as
                // a failure of its own kind.
                if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 99;
            }
            const auto run = runReplayTool(args);
            // The child's memory is not shared with the test, so the messages travel through a
            // file. They are far shorter than the 20000 bytes allowed.
            std::ofstream(errFile) << run.err;
            return run.status;
        });
        std::ifstream in(errFile);
        const std::string err{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(status, 2) << c.what << ": " << err;
        EXPECT_NE(err.find("vantorix-replay: screens not written: "), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        // rfind with position 0 matches only at the start of the name, so this looks for leftovers
        // with the temporary prefix.
        for (const auto& e : fs::directory_iterator(shots))
            EXPECT_NE(e.path().filename().string().rfind(".vantorix-", 0), 0u) << c.what << ": " << e.path();
    }
}

TEST(ReplayScript, CommandsAndTheirArguments) {
    using K = ScriptCommand::Kind;
    // Mixes both kinds of line end, which must parse alike. In "key" with two blanks the first
    // separates and the second is the key itself, while the blanks around "key Esc" are dropped.
    const std::string script =
        "# a comment\r\n"
        "\r\n"
        "key a\r\n"
        "key  \n"           // the space bar
        "  key Esc  \n"
        "key Enter\n"
        "key Backspace\n"
        "text a b \n"       // blanks kept as typed
        "mouse -5  300\n"
        "move 3 -2\n"
        "press right\n"
        "release left\n"
        "frames 0\n"
        "   # indented comment\n";
    std::vector<ScriptCommand> cmds;
    ScriptError err;
    ASSERT_TRUE(parseScript(script, cmds, err)) << err.line << ": " << err.message;
    struct Expected {
        K kind;
        std::string text;
        int a, b, line;
    };
    const Expected expected[] = {
        {K::Key, "a", 0, 0, 3},       {K::Key, " ", 0, 0, 4},          {K::Key, "\x1b", 0, 0, 5},
        {K::Key, "\r", 0, 0, 6},      {K::Key, "\b", 0, 0, 7},         {K::Text, "a b ", 0, 0, 8},
        {K::Mouse, "", -5, 300, 9},   {K::Move, "", 3, -2, 10},       {K::Press, "", 1, 0, 11},
        {K::Release, "", 0, 0, 12},   {K::Frames, "", 0, 0, 13},
    };
    // Has to be an ASSERT: the loop runs to cmds.size() and would read past the end of expected if
    // there were more commands.
    ASSERT_EQ(cmds.size(), std::size(expected));
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].kind, expected[i].kind) << "command " << i;
        EXPECT_EQ(cmds[i].text, expected[i].text) << "command " << i;
        EXPECT_EQ(cmds[i].a, expected[i].a) << "command " << i;
        EXPECT_EQ(cmds[i].b, expected[i].b) << "command " << i;
        EXPECT_EQ(cmds[i].line, expected[i].line) << "command " << i;
    }
    // "tab" fails only for its case, as "Tab" is a known name. The error must carry the line of
    // the bad command, after two good ones.
    ASSERT_FALSE(parseScript("key a\nframes 2\nkey tab\n", cmds, err));
    EXPECT_EQ(err.line, 3);
}

// The game prints on every frame: the transcript is kept only for --text (or an
// in-process caller that asks), so a long run without it holds none.
TEST(ReplayHarness, TheTranscriptIsKeptOnlyWhenAskedFor) {
    ToolDirs d;
    struct Case {
        std::string textFile;
        bool keep;
        bool kept;
    } cases[] = {{"", false, false}, {d.at("text.txt"), false, true}, {"", true, true}};
    for (const Case& c : cases) {
        ReplayOptions o;
        o.dataDir = d.data.path().string();
        // The script holds only the three start-up keys; the frames asked for keep the run going
        // without input after it ends.
        o.frames = 300;
        o.textFile = c.textFile;
        o.keepTranscript = c.keep;
        ScriptError err;
        ASSERT_TRUE(parseScript("text abc\n", o.script, err));
        const ReplayResult r = runReplay(o);
        ASSERT_EQ(r.frames, 300);
        // The follow flag is printed on every frame: "0 " and a line end.
        EXPECT_EQ(r.transcript.size() > 300 * 3, c.kept) << c.textFile << c.keep;
        // Start-up text must be there as well, so what is kept is the transcript from the
        // beginning and not just its last part. That text also lifts the size above the 900 bytes
        // that 300 frames of three bytes make.
        if (c.kept) EXPECT_NE(r.transcript.find("Loading scenario ["), std::string::npos);
        else EXPECT_EQ(r.transcript, "");
        // A text file gets the very bytes of the transcript in the result, which is therefore kept
        // even with keepTranscript off.
        if (!c.textFile.empty()) {
            std::ifstream in(c.textFile, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), r.transcript);
        }
    }
}

TEST(ReplayHarness, WhereTheRunEnds) {
    struct Case {
        const char* what;
        const char* script;
        // With no value the run ends when the script does. With one, the count decides: it cuts a
        // longer script short and plays on past a shorter one.
        std::optional<int64_t> frames;
        int status;
        int64_t framesDone;
        bool logWritten;
    };
    // In play each frame takes one key, so two frames and then "xyw" make 2 + 3 = 5. In the last
    // case frame 1 opens the prompt, x and Enter answer it within that frame, and five more frames
    // make 6 before q quits, well below the limit of 100.
    const Case cases[] = {
        {"a start-up wait with the script finished", "key a\n", std::nullopt, 0, 0, false},
        {"no script at all", "", std::nullopt, 0, 0, false},
        {"script finished at the hand-over", "text abc\n", std::nullopt, 0, 0, true},
        {"--frames 0 on entering the main loop", "text abc\nframes 4\n", 0, 0, 0, true},
        {"--frames beyond the script", "text abc\nframes 2\n", 7, 0, 7, true},
        {"--frames before the script ends", "text abc\nframes 20\n", 3, 0, 3, true},
        {"a barrier met in a start-up wait passes", "key a\nframes 5\nkey b\nkey c\nframes 3\n", std::nullopt, 0, 3,
         true},
        {"keys after the last barrier are still taken", "text abc\nframes 2\ntext xyw\n", std::nullopt, 0, 5, true},
        {"quit in the game", "text abc\nframes 4\nkey Q\nframes 10\n", std::nullopt, 0, 4, true},
        {"Esc at the frame's end", "text abc\nframes 1\nkey Esc\n", std::nullopt, 0, 1, true},
        // The prompt of frame 1 finds no key: the script runs on within the wait,
        // and what follows the prompt's keys runs from the next frame.
        {"a wait in a frame cuts its barrier short",
         "text abc\nkey 0\nframes 1\ntext x\nkey Enter\nframes 5\nkey q\n", 100, 0, 6, true},
    };
    // Each case needs a fresh folder, or the log written by an earlier one would be taken for its
    // own.
    for (const auto& k : cases) {
        TempDataDir dir;
        test::writeSmallDataSet(dir.path());
        const auto r = replayScript(dir.path(), k.script, k.frames);
        EXPECT_EQ(r.status, k.status) << k.what;
        EXPECT_EQ(r.frames, k.framesDone) << k.what;
        EXPECT_EQ(r.state["frame"], k.framesDone) << k.what;
        EXPECT_EQ(fs::exists(dir.path() / "tqfiles.lst"), k.logWritten) << k.what;
    }
}

TEST(ReplayHarness, ScriptedPointerAndButtonsReachTheGame) {
    TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    // Start-up puts the pointer at (160, 100); moved after the start-up keys by
    // 3 right and 2 up it gives mouseDX 30, mouseDY -20 at step 21.
    const auto r = replayScript(dir.path(), "text abc\nmove 3 -2\nframes 1\n");
    EXPECT_EQ(r.state["mouseDX"], 30);
    EXPECT_EQ(r.state["mouseDY"], -20);
    // The offsets are ten times the distance from the centre (160, 100): (319 - 160) * 10 = 1590
    // and (0 - 100) * 10 = -1000. The frame after the move is needed, since the offsets are worked
    // out during a frame.
    const auto pos = replayScript(dir.path(), "text abc\nmouse 400 -7\nframes 1\n");
    EXPECT_EQ(pos.state["mouseDX"], 1590);  // clamped to 319, 0
    EXPECT_EQ(pos.state["mouseDY"], -1000);
}

// The names are spelled out by hand, so a field that is renamed or dropped fails here; a field
// added to the state is not noticed until it is listed.
TEST(ReplayHarness, StateNamesEveryGlobalAndShipField) {
    TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    const auto r = replayScript(dir.path(), "text abc\nframes 2\n");
    const auto& s = r.state;
    for (const char* name :
         {"modelCount", "shipCount", "starCount", "tacticCount", "textureCount", "buttonCount", "loadedCount", "ore",
          "enemyOrderOdds", "enemyOrderOddsStep", "viewScale", "nearDepth", "cameraPitch", "cameraYaw", "viewOffsetX",
          "viewOffsetY", "viewOffsetZ", "zoomDistance", "selectedShip", "selectedCount", "moveMode", "orderPending",
          "clickHandled", "dragging", "dragStartX", "dragEndX", "dragStartY", "dragEndY", "moveBoxX", "moveBoxY",
          "moveBoxZ", "zoomActive", "zoomStarted", "edgeTurnStep", "followMode", "buildPanelClass",
          "buildPanelShown", "mouseDX", "mouseDY", "lastKey", "frame", "randomState", "ships", "selectedFlags",
          "screenPos", "loadedFiles", "shipClasses", "mounts", "modelFaceCount", "modelExtent", "tactics", "stars",
          "shots"})
        EXPECT_TRUE(s.contains(name)) << name;
    // An ASSERT, because ships[1] is read next and indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(s["ships"].size(), 2u);
    const auto& ship = s["ships"][1];
    for (const char* field :
         {"posX", "posY", "posZ", "pitch", "heading", "roll", "life", "speed", "classIndex", "side", "pitchTarget",
          "headingTarget", "moveX", "moveY", "moveZ", "headingTurn", "pitchTurn", "targetShip", "routeActive",
          "destroyed", "explosionFrame", "routeX", "routeY", "routeZ", "routeStep", "explosionTicks",
          "buildProgress", "buildClass", "building"})
        EXPECT_TRUE(ship.contains(field)) << field;
    EXPECT_EQ(ship["routeX"].size(), 5u);
    EXPECT_EQ(ship["classIndex"], 2);
    EXPECT_EQ(ship["side"], 1);
    // The name keeps the blanks that pad it in the class file; it is not trimmed.
    EXPECT_EQ(s["shipClasses"][0]["name"], "Scout               ");
    EXPECT_EQ(s["mounts"][0].size(), 5u);
    EXPECT_EQ(s["modelExtent"][1]["extentZ"], 120);
    EXPECT_EQ(s["tactics"].size(), 10u);
    EXPECT_EQ(s["tactics"][2][4]["dz"], 5);  // tactic 3, step 5
    EXPECT_EQ(s["stars"].size(), 1500u);
    EXPECT_EQ(s["stars"][0].size(), 4u);
    // One flag for each of the two ships.
    EXPECT_EQ(s["selectedFlags"].size(), 2u);
}

}  // namespace
}  // namespace vx
