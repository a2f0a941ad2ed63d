// A recording whose writes fail (a full disk, a file-size limit) says so once
// and stops writing, while the game goes on; what was written up to the last
// whole frame replays. Comments never carry a control character raw.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "app/startup.h"
#include "base/stop.h"
#include "core/game.h"
#include "platform/headless_host.h"
#include "platform/recording_host.h"
#include "support/data_files.h"
#include "support/replay_data.h"
#include "support/replay_run.h"

namespace vx {
namespace {

// A stream that takes room bytes and then fails as a full file does, keeping
// what got through and counting the writes tried.
class FillingUp : public std::streambuf {
public:
    explicit FillingUp(size_t room) : room_(room) {}
    const std::string& written() const { return written_; }
    int tries = 0;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        ++tries;
        const auto take = static_cast<std::streamsize>(std::min<size_t>(static_cast<size_t>(n), room_ - written_.size()));
        written_.append(s, static_cast<size_t>(take));
        if (take < n) errno = EFBIG;
        return take;
    }
    int_type overflow(int_type c) override {
        char ch = static_cast<char>(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }

private:
    size_t room_;
    std::string written_;
};

TEST(RecordingFaults, AFailedWriteIsToldOnceAndTheGameGoesOn) {
    test::TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    // The pointer moves every frame: each frame writes a line or two.
    HeadlessHost inner;
    inner.queueText("abc");
    FillingUp buf(300);
    std::ostream out(&buf);
    auto g = std::make_unique<Game>();
    RecordingHost host(inner, out);
    g->host = &host;
    int told = 0;
    int64_t failedAt = -1;
    host.onWriteFailed = [&] {
        ++told;
        failedAt = g->frame;
    };
    host.comment("header");
    inner.onFrameCompleted = [&] {
        inner.setPointer(static_cast<int>(g->frame % 300), 50);
        if (g->frame == 200) throw ProgramExit{0};
    };
    EXPECT_EQ(runProgram(*g), 0);
    host.finish();
    EXPECT_EQ(g->frame, 200);  // the game played on
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(host.writeFailed());
    EXPECT_EQ(host.writeFailure(), "File too large");
    EXPECT_GT(failedAt, 0);
    EXPECT_LT(failedAt, 100);
    // Nothing was tried after the failure.
    const int tries = buf.tries;
    host.comment("later");
    EXPECT_EQ(buf.tries, tries);
    // The recording up to the last whole flush ends at a line's end and replays.
    ASSERT_GT(host.wholeBytes(), 0);
    ASSERT_EQ(buf.written().size(), 300u);  // filled up, the last frame cut off
    ASSERT_LT(host.wholeBytes(), 300);
    const std::string whole = buf.written().substr(0, static_cast<size_t>(host.wholeBytes()));
    EXPECT_EQ(whole.back(), '\n');
    std::vector<ScriptCommand> commands;
    ScriptError err;
    EXPECT_TRUE(parseScript(whole, commands, err)) << err.line << ": " << err.message;
}

TEST(RecordingFaults, ControlCharactersOfACommentAreEscaped) {
    const struct {
        std::string text;
        const char* line;
    } cases[] = {
        {"vantorix-replay --data /a/b", "# vantorix-replay --data /a/b\n"},
        {"/a\nkey q", "# /a\\x0Akey q\n"},
        {"/a\rb\tc\x7f" "d", "# /a\\x0Db\\x09c\\x7Fd\n"},
        {std::string("a\0b", 3), "# a\\x00b\n"},
        {"\xc3\xa9t\xe9", "# \xc3\xa9t\xe9\n"},  // bytes above 127 stay
    };
    for (const auto& c : cases) {
        HeadlessHost inner;
        std::ostringstream out;
        RecordingHost host(inner, out);
        host.comment(c.text);
        EXPECT_EQ(out.str(), c.line);
        std::vector<ScriptCommand> commands;
        ScriptError err;
        EXPECT_TRUE(parseScript(out.str(), commands, err)) << err.message;
        EXPECT_TRUE(commands.empty()) << c.line;
        host.finish();
    }
}

}  // namespace
}  // namespace vx
