// What the checker says when a name in the set leads to no usable file: the real
// reason, for data files and images alike, and names printed without raw control
// characters. Also the folder the checker cannot read.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "check.h"
#include "fixture_set.h"
#include "image_writer.h"
#include "support/file_shapes.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;
using check::Finding;
using check::Report;

std::string describe(const Report& r) {
    std::string s = "game: \"" + r.gameStop + "\"\n";
    for (const Finding& f : r.findings) s += check::formatFinding(f) + "\n";
    return s;
}

// The file must match exactly and the message only in part. Severity is not compared, so a test
// that cares about it checks loads() as well.
bool hasFinding(const Report& r, const std::string& file, const std::string& message) {
    for (const Finding& f : r.findings)
        if (f.file == file && f.message.find(message) != std::string::npos) return true;
    return false;
}

// Replaces the mode with full rights for the owner and read and enter for everybody else. The
// checks run as another user, who could otherwise not get into a folder that the test's user made.
void openToAll(const fs::path& dir) {
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

TEST(CheckerFileFaults, EachShapeOfADataFileNamesItsReason) {
    struct Case {
        Shape shape;
        const char* stop;
        const char* message;
    } cases[] = {
        {Shape::Folder, "File not found", "is a folder"},
        {Shape::LinkLoop, "File not found", "symbolic link that loops"},
        {Shape::Fifo, "File not found", "not a regular file"},
        {Shape::NoAccess, "File not found", "permission denied"},
        {Shape::SparseHuge, "File too large: b.cls is over 16 MiB", "16777216 bytes (16 MiB)"},
    };
    // 16 MiB is 16 * 1048576 = 16777216 bytes, the figure that the message for the oversized file
    // must quote.
    for (const Case& c : cases) {
        TempFolder dir;
        FixtureSet set = cleanSet();
        // The regular file is left out before writing so that its name is free for the shape made
        // afterwards.
        set.remove("b.cls");
        set.write(dir.path());
        makeShape(dir.path(), "b.cls", c.shape);
        openToAll(dir.path());
        // Root may read a file of mode 000, so the check runs without privileges. It does so in a
        // child process, where a failed assertion would not reach this test; the result comes back
        // as the exit status and the details go to stderr.
        const int status = runUnprivileged([&] {
            const Report r = check::checkDataSet(dir.path().string());
            const bool ok = r.gameStop == c.stop && hasFinding(r, "b.cls", c.message);
            if (!ok) std::fprintf(stderr, "%s", describe(r).c_str());
            return ok ? 0 : 1;
        });
        // -1 means that the user could not be changed, which says nothing about the checker, so
        // the test is skipped rather than failed.
        if (status == -1) GTEST_SKIP() << "cannot become an unprivileged user here, so mode 000 cannot be tried";
        EXPECT_EQ(status, 0) << shapeName(c.shape);
    }
}

TEST(CheckerFileFaults, NamesOutsideTheFolderAreRefusedAndSaidSo) {
    struct Case {
        const char* what;
        std::function<void(FixtureSet&)> change;
        const char* file;
        bool error;
    } cases[] = {
        {"geometry file by absolute name",
         [](FixtureSet& s) { s.put("shpmdl.lst", "3\r\na.mdl,a.cls\r\n/etc/passwd,b.cls\r\nc.mdl,c.cls\r\n"); },
         "/etc/passwd", true},
        {"class file above the folder",
         [](FixtureSet& s) { s.put("shpmdl.lst", "3\r\na.mdl,a.cls\r\nb.mdl,../b.cls\r\nc.mdl,c.cls\r\n"); },
         "../b.cls", true},
        {"texture from a device",
         [](FixtureSet& s) { s.put("tqimg.lst", "12\r\n/dev/zero,0,0\r\n" + textureList(11).substr(4)); },
         "tqimg.lst", false},
    };
    // The geometry and class files are needed to load, so refusing them is an error. A refused
    // texture is only a warning, filed under the list that names it.
    for (const Case& c : cases) {
        TempFolder dir;
        FixtureSet set = cleanSet();
        c.change(set);
        set.write(dir.path());
        const Report r = check::checkDataSet(dir.path().string());
        EXPECT_EQ(r.loads(), !c.error) << c.what << '\n' << describe(r);
        EXPECT_TRUE(hasFinding(r, c.file, "outside the data folder")) << c.what << '\n' << describe(r);
        // The passwd file usually begins with the root entry, so this text in a report would mean
        // that the file had been opened and quoted.
        EXPECT_EQ(describe(r).find("root:"), std::string::npos) << "a line of /etc/passwd was printed";
    }
}

// Overwrites bytes at an offset, lowest byte first, as BMP and PCX store numbers: 9000 in four
// bytes becomes 28 23 00 00 in hexadecimal. It works on its own copy, so one good image serves
// several cases. The range must lie inside the image; it is not checked.
std::vector<uint8_t> patched(std::vector<uint8_t> b, std::size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
}

TEST(CheckerFileFaults, EachImageFailureNamesItsReason) {
    const Palette p = greyPalette();
    const std::vector<uint8_t> bmp = bmpFile(64, 64, p), pcx = pcxFile(64, 64, p);
    std::vector<uint8_t> cut = bmp;
    // Shortens only the end, so the header stays whole and still promises the full 64x64 pixels.
    cut.resize(cut.size() - 100);
    // The palette marker is the byte before the 768-byte palette at the end.
    ASSERT_GT(pcx.size(), 769u);
    std::vector<uint8_t> noMarker = pcx;
    *(noMarker.end() - 769) = 0;
    // The patched offsets are header fields. In a BMP 18 is the width, 28 the bits per pixel and
    // 30 the compression; in a PCX 66 is the bytes per line.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"compressed BMP", patched(bmp, 30, 1, 4), "a compressed BMP"},
        {"4-bit BMP", patched(bmp, 28, 4, 2), "not 8 bits per pixel"},
        {"BMP too wide", patched(bmp, 18, 9000, 4), "larger than 8192 pixels"},
        {"BMP cut off", cut, "cut off"},
        {"PCX without palette marker", noMarker, "no 256-colour palette marker"},
        {"PCX with 32768 bytes per line", patched(pcx, 66, 32768, 2), "bytes per line"},
        {"not an image", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, "neither a BMP nor a PCX"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        FixtureSet set = cleanSet();
        // substr(4) drops the old count line, "11" and its line break. The bad image and the
        // eleven remaining entries then match the new count of 12.
        set.put("tqimg.lst", "12\r\nbad.img,0,0\r\n" + textureList(11).substr(4));
        set.put("bad.img", c.bytes);
        set.write(dir.path());
        const Report r = check::checkDataSet(dir.path().string());
        // The opening bracket is part of the search, so the reason must begin with the given
        // words.
        EXPECT_TRUE(hasFinding(r, "tqimg.lst", std::string("cannot be loaded (") + c.reason)) << c.what << '\n'
                                                                                             << describe(r);
    }
}

TEST(CheckerFileFaults, ControlCharactersInNamesArePrintedEscaped) {
    TempFolder dir;
    FixtureSet set = cleanSet();
    // The name holds an escape sequence that clears a terminal and a bell character. Printed raw,
    // they would act on the screen of whoever runs the checker.
    set.put("buttons.lst", "3\r\nbutton.bmp\r\n\"bad\x1b[2Jname\x07.bmp\"\r\nbutton.bmp\r\n");
    set.write(dir.path());
    const Report r = check::checkDataSet(dir.path().string());
    bool seen = false;
    for (const Finding& f : r.findings) {
        const std::string line = check::formatFinding(f);
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find('\x07'), std::string::npos) << line;
        // Finding the escaped form proves that the name was printed at all; without it, the
        // absence of raw bytes would show nothing.
        seen = seen || line.find("bad\\x1B[2Jname\\x07.bmp") != std::string::npos;
    }
    EXPECT_TRUE(seen) << describe(r);
}

// The program itself: a folder it cannot read is reported with its reason, exit 2.
// Root runs it as the user nobody, from a copy beside the folder (the build tree
// may lie where nobody cannot go).
TEST(CheckerFileFaults, AFolderThatCannotBeReadExitsTwo) {
    TempFolder parent;
    openToAll(parent.path());
    const fs::path locked = parent.path() / "locked";
    FixtureSet set = cleanSet();
    fs::create_directory(locked);
    set.write(locked);
    // Locked only after the set has been written, since an ordinary user could no longer write
    // into it.
    fs::permissions(locked, fs::perms::none);
    std::string tool = VX_CHECK_TOOL;
    if (runningAsRoot()) {
        tool = (parent.path() / "vantorix-check").string();
        fs::copy_file(VX_CHECK_TOOL, tool);
        fs::permissions(tool, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    const std::string err = (parent.path() / "err.txt").string();
    // Created in advance and opened to all, because the other user has no right to make files in
    // the parent folder.
    std::fclose(std::fopen(err.c_str(), "w"));
    fs::permissions(err, fs::perms::all);
    // Exit codes of the child itself, chosen apart from the 2 expected of the program, so a failed
    // start is not taken for its answer.
    constexpr int kCannotReach = 77, kCannotRun = 99;
    const int status = runUnprivileged([&] {
        // Asked inside the child, so the answer holds for the user who will run the program.
        if (::access(tool.c_str(), X_OK) != 0) return kCannotReach;
        // Redirected before execl, because the new program inherits the open streams.
        std::freopen(err.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        execl(tool.c_str(), tool.c_str(), locked.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails, since on success it does not return.
        std::fprintf(stderr, "cannot run %s: %s\n", tool.c_str(), std::strerror(errno));
        return kCannotRun;
    });
    // Access is restored before any skip or assertion can leave the test, so that the folder can
    // be cleaned up.
    fs::permissions(locked, fs::perms::owner_all);
    if (status == -1) GTEST_SKIP() << "cannot become an unprivileged user here, so mode 000 cannot be tried";
    if (status == kCannotReach)
        GTEST_SKIP() << "the user nobody cannot reach " << tool
                     << ", so mode 000 cannot be tried (set TMPDIR to a folder all may enter)";
    std::FILE* f = std::fopen(err.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[512] = {};
    const bool said = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    EXPECT_EQ(status, 2) << line;
    ASSERT_TRUE(said);
    // fgets keeps the line break, so the whole line is compared, up to its end.
    EXPECT_EQ(std::string(line), "vantorix-check: cannot read the folder " + locked.string() + ": Permission denied\n");
}

// A temporary folder that cannot hold the trial run is named as the cause, not
// the data folder.
TEST(CheckerFileFaults, ATemporaryFolderThatCannotBeUsedIsNamed) {
    TempFolder parent;
    const fs::path set = parent.path() / "set";
    fs::create_directory(set);
    cleanSet().write(set);
    std::fclose(std::fopen((parent.path() / "plain-file").c_str(), "w"));
    struct Case {
        fs::path tmpdir;
        const char* why;
    } cases[] = {
        {parent.path() / "no-such-folder", "No such file or directory"},
        {parent.path() / "plain-file", "Not a directory"},
    };
    for (const Case& c : cases) {
        const std::string err = (parent.path() / "err.txt").string();
        // TMPDIR is changed in the child only, so the test's own temporary folders stay where they
        // are.
        const int status = runInChild([&] {
            ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
            std::freopen(err.c_str(), "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            execl(VX_CHECK_TOOL, VX_CHECK_TOOL, set.c_str(), static_cast<char*>(nullptr));
            return 99;
        });
        EXPECT_EQ(status, 2) << c.tmpdir;
        std::FILE* f = std::fopen(err.c_str(), "r");
        ASSERT_NE(f, nullptr);
        // Zeroed and roomy, because the expected line contains a full path.
        char line[1024] = {};
        ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
        std::fclose(f);
        // The data set itself is good here, so the message has to name the TMPDIR value and the
        // system's reason, not the set.
        EXPECT_EQ(std::string(line), "vantorix-check: cannot make the folder for the trial run of 100 frames in the "
                                     "temporary folder (TMPDIR=" + c.tmpdir.string() + "): " + c.why + "\n");
    }
}

}  // namespace
}  // namespace vx::test
