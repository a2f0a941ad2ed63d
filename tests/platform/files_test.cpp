#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/files.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    fs::path dir, oldCwd;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx_files_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Data" / "Tex");
        for (const char* f : {"Ship.BMP", "ship.bmp", "Tactics.tqm", "Data/Tex/Hull.PCX", "Data/ICON.bmp"})
            std::ofstream(dir / f) << "x";
        fs::create_directories(dir / "Folder.BMP");
        oldCwd = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(oldCwd);
        fs::remove_all(dir);
    }
};

TEST_F(FilesTest, NamesAreFoundWithoutRegardToLetterCase) {
    struct Case {
        const char* asked;
        const char* found;
    } cases[] = {
        {"Ship.BMP", "Ship.BMP"},  // exact names win over other spellings
        {"ship.bmp", "ship.bmp"},
        {"SHIP.bmp", "Ship.BMP"},  // else the first match in name order
        {"tactics.tqm", "Tactics.tqm"},
        {"TACTICS.TQM", "Tactics.tqm"},
        {"tactics.tqm   ", "Tactics.tqm"},  // trailing blanks are not part of the name
        {"data/tex/hull.pcx", "Data/Tex/Hull.PCX"},
        {"DATA/icon.BMP", "Data/ICON.bmp"},
        {"./tactics.TQM", "./Tactics.tqm"},
        {"missing.bmp", ""},
        {"data/missing/hull.pcx", ""},
        {"folder.bmp", ""},  // a folder is not a file
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(findFileNoCase(c.asked), c.found) << '"' << c.asked << '"';
}

TEST_F(FilesTest, AbsolutePathsAreMatchedBelowTheirRoot) {
    EXPECT_EQ(findFileNoCase((dir / "DATA" / "TEX" / "hull.pcx").string()), (dir / "Data/Tex/Hull.PCX").string());
    EXPECT_EQ(findFileNoCase((dir / "nothing").string()), "");
}

TEST(UserStateFolder, FromTheEnvironmentAbsolutePathsOnly) {
    struct Case {
        const char* xdgStateHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/x/state", "/home/u", "/x/state/vantorix"},
        {nullptr, "/home/u", "/home/u/.local/state/vantorix"},
        {"", "/home/u", "/home/u/.local/state/vantorix"},          // empty: unset
        {"rel/state", "/home/u", "/home/u/.local/state/vantorix"},  // relative: ignored
        {"/x/state", nullptr, "/x/state/vantorix"},
        {nullptr, nullptr, ""},
        {nullptr, "home", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdgStateHome ? c.xdgStateHome : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(userStateFolder(c.xdgStateHome, c.home), c.folder);
    }
}

// A writable working folder takes plain names itself; names with a folder part
// and empty names are never moved. (The read-only folder is covered by the
// install test, which runs as a user who cannot write there.)
TEST_F(FilesTest, PlainNamesStayInAWritableFolder) {
    for (const char* name : {"tqfiles.lst", "shot.bmp", "Data/shot.bmp", "/tmp/shot.bmp", "../shot.bmp", ""})
        EXPECT_EQ(placeToWrite(name), name);
}

}  // namespace
}  // namespace vx
