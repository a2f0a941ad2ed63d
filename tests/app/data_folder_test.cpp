// Finding the data set: the folder asked for, the working folder, then the
// bundled folders, each holding a set only when it has its model list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "support/data_files.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The rows share one folder tree and differ in what is asked for, the working folder and the
// bundled list. A hit ends the search, so no later folder may appear in `looked`.
TEST(DataFolder, LookedForInOrder) {
    test::TempDataDir dir;
    const fs::path root = dir.path();
    // The last entry makes a directory named like the model list, so a check for mere existence
    // would accept folderOnly. The folders must exist before the streams below, which create files
    // but not their parents.
    for (const char* f : {"work", "bin", "install", "build", "upper", "none", "folderOnly/shpmdl.lst"})
        fs::create_directories(root / f);
    std::ofstream(root / "work/shpmdl.lst") << "1\n";
    std::ofstream(root / "install/shpmdl.lst") << "1\n";
    std::ofstream(root / "build/shpmdl.lst") << "1\n";
    // On a case-sensitive file system this set is found only if the lookup ignores the case of the
    // name.
    std::ofstream(root / "upper/SHPMDL.LST") << "1\n";
    const std::vector<fs::path> bundled{root / "install", root / "build"};
    const std::vector<fs::path> noneBundled{root / "none", root / "build"};

    struct Case {
        const char* name;
        std::string asked;
        fs::path working;
        std::vector<fs::path> bundled;
        fs::path found;
        // Folders tried, in order, including the one found; a folder that is both working and
        // bundled is listed twice.
        std::vector<fs::path> looked;
    } cases[] = {
        {"asked folder, from the working folder", "upper", root, bundled, root / "upper", {root / "upper"}},
        {"asked absolute", (root / "build").string(), root / "none", bundled, root / "build", {root / "build"}},
        {"asked without a set: no other folder", "../none", root / "work", bundled, "", {root / "none"}},
        {"working folder first", "", root / "work", bundled, root / "work", {root / "work"}},
        {"then the install tree", "", root / "none", bundled, root / "install", {root / "none", root / "install"}},
        {"then the build tree", "", root / "none", noneBundled, root / "build",
         {root / "none", root / "none", root / "build"}},
        {"a folder named like the list is no set", "", root / "folderOnly", {root / "none"}, "",
         {root / "folderOnly", root / "none"}},
        {"nowhere", "", root / "bin", {root / "none"}, "", {root / "bin", root / "none"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DataFolderSearch s = findDataFolder(c.asked, c.working, c.bundled);
        EXPECT_EQ(s.found, c.found);
        // Paths compare element by element, so "../none" asked from work must come back as
        // root/none, its dots resolved.
        EXPECT_EQ(s.looked, c.looked);
    }
}

TEST(DataFolder, BundledFoldersBesideTheProgram) {
    // Entries are taken from the program's folder, /opt/vx/bin: "../../data" climbs to /opt/data,
    // and the empty entry is dropped.
    EXPECT_EQ(bundledDataFolders("/opt/vx/bin/vantorix", {"../share/vantorix", "../../data", ""}),
              (std::vector<fs::path>{"/opt/vx/share/vantorix", "/opt/data"}));
}

TEST(DataFolder, TheMessageNamesEveryFolderAndTheOption) {
    const std::string m = noDataSetMessage({"", {"/a/work", "/b/share/vantorix", "/c/data"}});
    // The newlines and indent around each folder require it to stand on a line of its own.
    for (const char* part : {"shpmdl.lst", "\n  /a/work\n", "\n  /b/share/vantorix\n", "\n  /c/data\n", "--data DIR"})
        EXPECT_NE(m.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace vx
