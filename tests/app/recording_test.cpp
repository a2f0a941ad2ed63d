// The recording host: a game played on a host whose input changes at any
// moment (between any two queries, as a window's events do) is written as a
// replay script, and the replay of that script ends in the same state.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/state_json.h"
#include "base/stop.h"
#include "core/game.h"
#include "platform/headless_host.h"
#include "platform/recording_host.h"
#include "support/data_files.h"
#include "support/replay_data.h"
#include "support/replay_run.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A player who acts at any moment: every input query may find the pointer
// moved, a button changed or a key typed. From quitFrame on it quits, with q or
// by closing the window (then every key read answers Esc, as the window host's).
class RestlessHost : public HeadlessHost {
public:
    enum class Quit { KeyQ, CloseWindow };
    RestlessHost(uint32_t seed, int64_t quitFrame, Quit quit) : dice_(seed), quitFrame_(quitFrame), quit_(quit) {
        onFrameCompleted = [this] { ++frames_; };
        // Start-up waits and the screenshot prompt: any letter, an Enter now and then.
        onKeyStarved = [this] {
            const uint32_t r = roll(5);
            queueKey(r == 0 ? kKeyEnter : r == 1 ? std::string("\0P", 2) : std::string(1, static_cast<char>('a' + roll(26))));
            return true;
        };
    }

    int mouseX() override {
        act();
        return HeadlessHost::mouseX();
    }
    int mouseY() override {
        act();
        return HeadlessHost::mouseY();
    }
    bool mouseLeft() override {
        act();
        return HeadlessHost::mouseLeft();
    }
    bool mouseRight() override {
        act();
        return HeadlessHost::mouseRight();
    }
    std::string readKey() override {
        if (closed()) return kKeyEsc;
        act();
        return HeadlessHost::readKey();
    }
    std::string peekKey() override {
        if (closed()) return kKeyEsc;
        act();
        return HeadlessHost::peekKey();
    }
    std::string waitKey() override { return closed() ? kKeyEsc : HeadlessHost::waitKey(); }

private:
    bool closed() const { return quit_ == Quit::CloseWindow && frames_ >= quitFrame_; }

    uint32_t roll(uint32_t n) {
        dice_ = dice_ * 1103515245u + 12345u;
        return (dice_ >> 8) % n;
    }

    void act() {
        if (frames_ >= quitFrame_) {
            if (quit_ == Quit::KeyQ && !quitTyped_) queueKey("q");
            quitTyped_ = true;
            return;
        }
        switch (roll(40)) {
            case 0: movePointer(static_cast<int>(roll(61)) - 30, static_cast<int>(roll(41)) - 20); break;
            case 1: setPointer(static_cast<int>(roll(320)), static_cast<int>(roll(200))); break;
            case 2: setLeft(!mouseLeftNow()); break;
            case 3: setRight(roll(3) == 0 && !mouseRightNow()); break;
            case 4: {
                // "0" opens the screenshot prompt, which then waits for its name.
                static const std::string keys[] = {"f", "4", "6", "a", "z", "d", "0", "x", " ", "F",
                                                   kKeyTab, std::string("\0H", 2), std::string("\0;", 2)};
                queueKey(keys[roll(13)]);
                break;
            }
            default: break;
        }
    }
    bool mouseLeftNow() { return HeadlessHost::mouseLeft(); }
    bool mouseRightNow() { return HeadlessHost::mouseRight(); }

    uint32_t dice_;
    int64_t frames_ = 0;
    int64_t quitFrame_;
    Quit quit_;
    bool quitTyped_ = false;
};

struct Recorded {
    int status = -1;
    nlohmann::json state;
    std::string script;
};

Recorded playAndRecord(uint32_t seed, int64_t quitFrame, RestlessHost::Quit quit) {
    RestlessHost inner(seed, quitFrame, quit);
    std::ostringstream script;
    auto g = std::make_unique<Game>();
    Recorded r;
    {
        RecordingHost host(inner, script);
        g->host = &host;
        r.status = runProgram(*g);
        host.finish();
    }
    r.state = stateJson(*g);
    r.script = script.str();
    return r;
}

// The first top-level field where two states differ, for a readable failure.
std::string firstDifference(const nlohmann::json& a, const nlohmann::json& b) {
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || b[it.key()] != it.value())
            return it.key() + ": " + it.value().dump().substr(0, 200) + " vs " +
                   (b.contains(it.key()) ? b[it.key()].dump().substr(0, 200) : "missing");
    return a.size() == b.size() ? "" : "a field only in the replay";
}

size_t countLines(const std::string& text, const std::string& start) {
    size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0;
    return n;
}

TEST(Recording, ReplayOfTheRecordingEndsInTheSameState) {
    struct Case {
        uint32_t seed;
        int64_t quitFrame;
        RestlessHost::Quit quit;
    };
    const Case cases[] = {
        {1, 300, RestlessHost::Quit::KeyQ},
        {7, 250, RestlessHost::Quit::CloseWindow},
        {42, 400, RestlessHost::Quit::KeyQ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        test::TempDataDir dir;
        for (const auto& f : fs::directory_iterator(fs::path(VX_SOURCE_DIR) / "data"))
            fs::copy_file(f.path(), dir.path() / f.path().filename());

        const Recorded rec = playAndRecord(c.seed, c.quitFrame, c.quit);
        ASSERT_EQ(rec.status, 0);
        EXPECT_GE(rec.state["frame"].get<int64_t>(), c.quitFrame);
        // The player did act: many changes, frames between them, prompts answered.
        EXPECT_GT(countLines(rec.script, "mouse "), 20u);
        EXPECT_GT(countLines(rec.script, "press "), 5u);
        EXPECT_GT(countLines(rec.script, "frames "), 20u);
        EXPECT_GT(countLines(rec.script, "key 0"), 0u);
        EXPECT_EQ(countLines(rec.script, "key Esc"), c.quit == RestlessHost::Quit::CloseWindow ? 1u : 0u);
        EXPECT_EQ(rec.script.substr(rec.script.rfind('#')),
                  "# end after " + std::to_string(rec.state["frame"].get<int64_t>()) + " frames\n");

        const ReplayResult replay = test::replayScript(dir.path(), rec.script);
        EXPECT_EQ(replay.status, 0);
        EXPECT_EQ(firstDifference(rec.state, replay.state), "");
        EXPECT_TRUE(replay.state == rec.state);
    }
}

// The recording is written frame by frame: what was played before a crash is
// in the stream already, and it replays as far as it goes.
TEST(Recording, WrittenAsTheGameGoes) {
    test::TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    HeadlessHost inner;
    inner.queueText("abc");
    std::ostringstream script;
    auto g = std::make_unique<Game>();
    RecordingHost host(inner, script);
    g->host = &host;
    int frames = 0;
    inner.onFrameCompleted = [&] {
        if (++frames == 5) inner.setPointer(10, 20);
        if (frames == 9) {
            // The input of frame 6 is out, before anything else has ended.
            EXPECT_EQ(script.str().substr(script.str().find("frames")), "frames 5\nmouse 10 20\n");
            throw ProgramExit{0};
        }
    };
    EXPECT_EQ(runProgram(*g), 0);
    EXPECT_EQ(script.str(), "key a\nkey b\nkey c\nframes 5\nmouse 10 20\n");
}

TEST(Recording, KeyNamesOfTheScript) {
    auto zero = [](int code) { return std::string(1, '\0') + static_cast<char>(code); };
    const struct {
        std::string key;
        const char* name;  // nullptr: no keystroke
    } cases[] = {
        {kKeyEsc, "Esc"},      {kKeyEnter, "Enter"},    {kKeyBackspace, "Backspace"}, {" ", " "},
        {"q", "q"},            {"#", "#"},              {"~", "~"},                   {kKeyTab, "Tab"},
        {zero(0x48), "Up"},    {zero(0x50), "Down"},    {zero(0x4B), "Left"},         {zero(0x4D), "Right"},
        {zero(0x3B), "F1"},    {zero(0x44), "F10"},     {zero(0x86), "F12"},          {zero(0x53), "Delete"},
        {zero(0x1E), "scan 30"}, {zero(0), "scan 0"},   {zero(255), "scan 255"},      {"ab", nullptr},
        {"", nullptr},         {"\x01", nullptr},       {"\x7f", nullptr},            {zero(0x48) + "x", nullptr},
    };
    for (const auto& c : cases) {
        const auto got = scriptKeyName(c.key);
        if (c.name) {
            ASSERT_TRUE(got.has_value()) << c.key;
            EXPECT_EQ(*got, c.name);
            // The script reads it back as the same keystroke.
            std::vector<ScriptCommand> commands;
            ScriptError err;
            ASSERT_TRUE(parseScript("key " + *got + "\n", commands, err)) << err.message;
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].text, c.key);
        } else {
            EXPECT_FALSE(got.has_value()) << c.key;
        }
    }
}

// Keys that type no character reach the game under a recording as they do
// without one, at the start-up waits and in play, and replay the same.
TEST(Recording, KeysWithoutACharacterAreGivenToTheGameAndReplayed) {
    test::TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    const std::string up = std::string(1, '\0') + '\x48', f12 = std::string(1, '\0') + '\x86';
    const std::string ctrlA = std::string(1, '\0') + '\x1e';
    HeadlessHost inner;
    for (const std::string& k : {up, kKeyTab, f12}) inner.queueKey(k);
    std::ostringstream script;
    auto g = std::make_unique<Game>();
    {
        RecordingHost host(inner, script);
        g->host = &host;
        int frames = 0;
        inner.onFrameCompleted = [&] {
            if (++frames == 2) inner.queueKey(ctrlA);
            if (frames == 4) inner.queueKey(kKeyTab);
            if (frames == 6) throw ProgramExit{0};
        };
        EXPECT_EQ(runProgram(*g), 0);
        host.finish();
    }
    // The three waits took Up, Tab and F12; play took Ctrl+A's scan code and Tab.
    // (The end is thrown inside frame 6's completion, before the recording counts it.)
    EXPECT_EQ(g->frame, 6);
    EXPECT_EQ(script.str(), "key Up\nkey Tab\nkey F12\nframes 2\nkey scan 30\nframes 2\nkey Tab\n# end after 5 frames\n");
    const ReplayResult replay = test::replayScript(dir.path(), script.str(), 6);
    EXPECT_EQ(replay.status, 0);
    EXPECT_TRUE(replay.state == stateJson(*g)) << firstDifference(stateJson(*g), replay.state);
}

}  // namespace
}  // namespace vx
