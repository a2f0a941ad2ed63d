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

}  // namespace
}  // namespace vx
