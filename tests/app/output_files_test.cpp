// The game's command-line outputs are looked at before anything is written: the
// files the game reads are found as start-up finds them, and an output that is
// one of them, a folder or a device is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "app/output_files.h"
#include "app/startup.h"
#include "platform/files.h"
#include "support/data_files.h"
#include "support/game_fixture.h"
#include "support/replay_data.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

std::set<std::string> asFound(const std::vector<std::string>& names) {
    std::set<std::string> files;
    for (const std::string& n : names) {
        const std::string found = findFileNoCase(n);
        files.insert(fs::absolute(found.empty() ? n : found).lexically_normal().string());
    }
    return files;
}

// The files listed before start are the very files start-up goes on to read,
// in its order (the data set's digest is taken over them in that order); as
// paths, a missing one (here the title) as named, and the log it writes.
TEST(OutputFiles, TheGameFilesAreThoseStartUpReads) {
    test::TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    for (const char* image : {"tex1.bmp", "ICON2.BMP", "stop.bmp", "TQLOWRES.PCX"}) dir.write(image, "image");
    const StartUpFiles listed = listStartUpFiles();
    const std::vector<std::string> before = filesOfTheGame(listed);

    test::TestGame tg;
    for (int i = 0; i < 3; ++i) tg.host.queueKey("x");
    startUp(tg.g);
    EXPECT_FALSE(listed.stops);
    EXPECT_EQ(listed.names, tg.g.filesRead);
    std::set<std::string> read = asFound(tg.g.filesRead);
    EXPECT_TRUE(read.count((dir.path() / "vantorix.bmp").string())) << "the missing title, as named";
    EXPECT_TRUE(read.count((dir.path() / "ICON2.BMP").string()));
    read.insert((dir.path() / "tqfiles.lst").string());
    EXPECT_EQ(std::set<std::string>(before.begin(), before.end()), read);
}

// A set that stops the game still names what was read up to the stop.
TEST(OutputFiles, ASetThatStopsGivesTheFilesReadUpToTheStop) {
    test::TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    dir.remove("scenario.tqm");
    const StartUpFiles listed = listStartUpFiles();
    EXPECT_TRUE(listed.stops);
    const std::vector<std::string> files = filesOfTheGame(listed);
    for (const char* name : {"shpmdl.lst", "tqimg.lst", "scenario.tqm"})
        EXPECT_NE(std::find(files.begin(), files.end(), (dir.path() / name).string()), files.end()) << name;
}

TEST(OutputFiles, AnOutputOverAGameFileAFolderOrADeviceIsRefused) {
    test::TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    fs::create_directory(dir.path() / "sub");
    fs::create_symlink(dir.path() / "scenario.tqm", dir.path() / "link.tqm");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    dir.write("old.json", "earlier");
    const std::vector<std::string> gameFiles = filesOfTheGame(listStartUpFiles());
    const std::string d = dir.path().string();
    const struct Case {
        std::string path;
        bool replaced;   // written through a rename (the state), else opened (the recording)
        const char* why;  // nullptr: accepted
    } cases[] = {
        {d + "/scenario.tqm", false, "it is a file of the game"},
        {d + "/SCENARIO.TQM", true, "it is a file of the game"},  // the file a rename would replace
        {d + "/sub/../shpmdl.lst", false, "it is a file of the game"},
        {d + "/Tactics.TQM", false, "it is a file of the game"},  // a later start would read it
        {d + "/link.tqm", false, "it is a file of the game"},
        {d + "/link.tqm", true, "it is a file of the game"},
        {d + "/tqfiles.lst", true, "it is a file of the game"},  // written by start-up, not there yet
        {d + "/sub", true, "it is a folder, not a file"},
        {d + "/fifo", false, "it is not a regular file"},
        {"/dev/null", false, "it is not a regular file"},
        {d + "/old.json", true, nullptr},
        {d + "/new.txt", false, nullptr},
        {d + "/sub/scenario.tqm", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.replaced ? " (replaced)" : ""));
        OutputFile out;
        std::string why;
        const bool ok = checkOutput(c.path, c.replaced, gameFiles, out, why);
        if (c.why) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        } else {
            EXPECT_TRUE(ok) << why;
            EXPECT_EQ(out.kind, OutputFile::Kind::File);
        }
    }
    EXPECT_EQ(dir.read("old.json"), "earlier");
}

// A name that leads to the program's own output or error stream is that stream.
TEST(OutputFiles, TheStandardStreamsAreTakenAsStreams) {
    test::TempDataDir dir;
    // When both streams are one (2>&1), the error stream's name leads to the output.
    struct stat out1 {}, out2 {};
    ASSERT_EQ(::fstat(1, &out1), 0);
    ASSERT_EQ(::fstat(2, &out2), 0);
    const bool joined = out1.st_dev == out2.st_dev && out1.st_ino == out2.st_ino;
    for (const auto& [path, kind] :
         {std::pair{"/dev/stdout", OutputFile::Kind::StandardOutput},
          std::pair{"/dev/stderr", joined ? OutputFile::Kind::StandardOutput : OutputFile::Kind::StandardError}}) {
        OutputFile out;
        std::string why;
        struct stat st {};
        if (::stat(path, &st) != 0) GTEST_SKIP() << path << " cannot be looked at here";
        EXPECT_TRUE(checkOutput(path, true, {}, out, why)) << path << ": " << why;
        EXPECT_EQ(out.kind, kind) << path;
    }
}

}  // namespace
}  // namespace vx
