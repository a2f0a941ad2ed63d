// Every name the game opens or writes, in every shape a file system can give it:
// a data file (the reader), an image, the log and a screenshot. Nothing may hang,
// read outside the data folder, follow a link when writing, or lose a file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>

#include "core/game.h"
#include "base/stop.h"
#include "data/loaded_files.h"
#include "data/reader.h"
#include "platform/files.h"
#include "platform/image.h"
#include "support/data_files.h"
#include "support/file_shapes.h"
#include "support/game_fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::Shape;

// Runs check as a player would (see runUnprivileged) for mode-000 cases, else here.
int asPlayer(Shape s, const std::function<int()>& check) {
    if (s != Shape::NoAccess) return check();
    return test::runUnprivileged(check);
}

TEST(FileShapes, ReadingNamesOfEveryShape) {
    struct Expect {
        Shape shape;
        FileFault fault;       // readFileNoCase
        const char* stop;      // the data reader's stop, "" when it reads the file
    };
    const Expect table[] = {
        {Shape::Folder, FileFault::Folder, "File not found"},
        {Shape::LinkToFile, FileFault::None, ""},
        {Shape::LinkLoop, FileFault::LinkLoop, "File not found"},
        {Shape::Fifo, FileFault::NotRegular, "File not found"},
        {Shape::NoAccess, FileFault::NoAccess, "File not found"},
        {Shape::SparseHuge, FileFault::TooLarge, "File too large: scenario.tqm is over 16 MiB"},
    };
    for (const Expect& e : table) {
        test::TempDataDir dir;
        test::makeShape(dir.path(), "scenario.tqm", e.shape);
        const int status = asPlayer(e.shape, [&] {
            std::string bytes;
            const FileFault f = readFileNoCase("SCENARIO.TQM", kMaxTextFileBytes, bytes);
            const std::string stop = test::stopMessageOf([] { DataReader r("scenario.tqm"); });
            auto layer = std::make_unique<Layer>();
            Palette palette{};
            palette[0] = 9;
            const ImageResult image = loadDataImage("scenario.tqm", *layer, 0, 0, palette);
            const bool imageOk = e.fault == FileFault::None ? image.error != 0 && !image.reason.empty()
                                                            : image.error != 0 && palette[0] == 9;
            return (f == e.fault ? 0 : 1) | (stop == e.stop ? 0 : 2) | (imageOk ? 0 : 4);
        });
        if (status == -1) GTEST_SKIP() << "cannot become an unprivileged user here, so mode 000 cannot be tried";
        EXPECT_EQ(status, 0) << test::shapeName(e.shape) << ": 1 = fault, 2 = reader stop, 4 = image";
    }
}

TEST(FileShapes, DataSetNamesStayInsideTheDataFolder) {
    test::TempDataDir dir;
    fs::create_directories(dir.path() / "sub");
    dir.write("sub/part.mdl", "7");
    dir.write("real.lst", "8");
    struct Case {
        const char* name;
        bool inside;
    } cases[] = {
        {"/etc/passwd", false},   {"/dev/zero", false},        {"/proc/self/environ", false},
        {"../real.lst", false},   {"sub/../real.lst", false},  {"sub/part.mdl", true},
        {"SUB/PART.MDL", true},   {"./real.lst", true},        {"real.lst   ", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(staysInFolder(c.name), c.inside) << c.name;
        const std::string stop = test::stopMessageOf([&] { DataReader r(c.name); });
        EXPECT_EQ(stop, c.inside ? "" : "File not found") << c.name;
        auto layer = std::make_unique<Layer>();
        Palette palette{};
        const ImageResult image = loadDataImage(c.name, *layer, 0, 0, palette);
        EXPECT_NE(image.error, 0) << c.name;  // none of them is an image
        if (!c.inside) {
            EXPECT_EQ(image.reason, faultText(FileFault::OutsideFolder)) << c.name;
        }
    }
    EXPECT_FALSE(staysInFolder(std::string("real.lst\0/../../x", 17)));
}

// The log and the screenshot write through a temporary file and a rename.
TEST(FileShapes, WritingOverNamesOfEveryShape) {
    struct Expect {
        Shape shape;
        bool written;  // the name now holds the new bytes
    };
    const Expect table[] = {
        {Shape::Folder, false}, {Shape::LinkToFile, true}, {Shape::LinkLoop, true},
        {Shape::Fifo, false},   {Shape::NoAccess, true},   {Shape::SparseHuge, true},
    };
    for (const Expect& e : table) {
        for (const char* name : {"tqfiles.lst", "shot.bmp"}) {
            test::TempDataDir dir;
            test::makeShape(dir.path(), name, e.shape);
            std::string why;
            const bool ok = replaceFile(name, "new", why);
            EXPECT_EQ(ok, e.written) << test::shapeName(e.shape) << ' ' << name << ": " << why;
            if (e.written) {
                EXPECT_FALSE(fs::is_symlink(dir.path() / name)) << "a link is replaced, not followed";
                EXPECT_EQ(dir.read(name), "new") << test::shapeName(e.shape);
            } else {
                EXPECT_FALSE(why.empty());
            }
            if (e.shape == Shape::LinkToFile) {
                EXPECT_EQ(dir.read("target.txt"), "target");
            }
            if (e.shape == Shape::Fifo) {
                EXPECT_EQ(fs::status(dir.path() / name).type(), fs::file_type::fifo);
            }
            // No temporary file is left behind, whatever happened.
            int entries = 0;
            for (const auto& entry : fs::directory_iterator(dir.path()))
                entries += entry.path().filename().string().rfind(".vantorix-", 0) == 0;
            EXPECT_EQ(entries, 0);
        }
    }
    // Devices are never replaced, even where the user may (root on /dev/null), nor
    // links that lead to one.
    std::string why;
    EXPECT_FALSE(replaceFile("/dev/null", "x", why));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    test::TempDataDir dir;
    fs::create_symlink("/dev/null", dir.path() / "out.bmp");
    EXPECT_FALSE(replaceFile("out.bmp", "x", why));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "out.bmp"));
}

TEST(FileShapes, TheLogReplacesAnEarlierLogInAnyLetterCase) {
    test::TempDataDir dir;
    dir.write("TQFILES.LST", "old");
    test::TestGame tg;
    test::sizeTables(tg.g);
    tg.g.loadedCount = 1;
    appendLoadedFile(tg.g, "shpmdl.lst");
    writeLoadedFilesLog(tg.g);
    EXPECT_EQ(dir.read("TQFILES.LST"), " 1 \r\nshpmdl.lst          \r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "tqfiles.lst") && !fs::equivalent(dir.path() / "tqfiles.lst",
                                                                           dir.path() / "TQFILES.LST"));
}

// A disk that fills up mid-write (a file size limit stands in for it) leaves the
// earlier file whole, for the log and for a screenshot alike.
TEST(FileShapes, AFullDiskLeavesTheEarlierFile) {
    test::TempDataDir dir;
    dir.write("tqfiles.lst", "earlier log");
    dir.write("shot.bmp", "earlier picture");
    const int status = test::runInChild([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4, 4};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 8;
        std::string why;
        const bool log = replaceFile("tqfiles.lst", std::string(100, 'x'), why);
        auto layer = std::make_unique<Layer>();
        const int shot = saveBmp("shot.bmp", *layer, 0, 0, 319, 199, Palette{});
        return (log ? 1 : 0) | (shot == 0 ? 2 : 0) | (why.find("too large") != std::string::npos ? 0 : 4);
    });
    EXPECT_EQ(status, 0) << "1: the log was reported written, 2: the screenshot was, 4: another failure";
    EXPECT_EQ(dir.read("tqfiles.lst"), "earlier log");
    EXPECT_EQ(dir.read("shot.bmp"), "earlier picture");
}

}  // namespace
}  // namespace vx
