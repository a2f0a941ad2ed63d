// Before an output is written: whether a file can be replaced is found out
// without touching it, and the user's state folder is used only when it is the
// user's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "support/data_files.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(OutputChecks, CanReplaceFileTouchesNothing) {
    test::TempDataDir dir;
    dir.write("old.json", "earlier");
    fs::create_directory(dir.path() / "sub");
    fs::create_directory(dir.path() / "shut");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    const struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"old.json", true},      {"OLD.JSON", true},   {"new.json", true},          {"sub/new.json", true},
        {"sub", false},          {"fifo", false},      {"missing/new.json", false}, {"/dev/null", false},
        {"shut/new.json", getuid() == 0},  // root writes anywhere
    };
    fs::permissions(dir.path() / "shut", fs::perms::owner_read | fs::perms::owner_exec);
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(canReplaceFile(c.name, why), c.ok) << c.name << ": " << why;
        if (!c.ok) {
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
    fs::permissions(dir.path() / "shut", fs::perms::owner_all);
    EXPECT_EQ(dir.read("old.json"), "earlier");
    // Nothing made is left: no temporary file, no new name.
    size_t entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        ++entries;
        EXPECT_EQ(e.path().filename().string().rfind(".vantorix-", 0), std::string::npos) << e.path();
    }
    EXPECT_EQ(entries, 4u);  // old.json, sub, shut, fifo
}

TEST(OutputChecks, TheStateFolderMustBeTheUsersOwnRealFolder) {
    test::TempDataDir dir;
    const fs::path d = dir.path();
    fs::create_directory(d / "own");
    fs::permissions(d / "own", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory(d / "shared");
    fs::permissions(d / "shared", fs::perms::all, fs::perm_options::replace);
    fs::create_directory(d / "group");
    fs::permissions(d / "group", fs::perms::owner_all | fs::perms::group_all, fs::perm_options::replace);
    fs::create_directory(d / "open");
    fs::permissions(d / "open", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    fs::create_directory_symlink(d / "own", d / "link");
    dir.write("file", "");
    const struct Case {
        const char* name;
        const char* fault;  // "" when the folder may be used
    } cases[] = {
        {"own", ""},
        {"open", ""},  // others may read and enter it, not write it
        {"shared", "can be written by other users"},
        {"group", "can be written by other users"},
        {"link", "is a symbolic link, not a folder"},
        {"file", "is not a folder"},
    };
    for (const Case& c : cases) EXPECT_EQ(stateFolderFault((d / c.name).string()), c.fault) << c.name;
    EXPECT_EQ(stateFolderFault((d / "missing").string()).rfind("cannot be made", 0), 0u);
    // Another user's folder: only root can make one.
    if (getuid() == 0) {
        fs::create_directory(d / "theirs");
        fs::permissions(d / "theirs", fs::perms::owner_all, fs::perm_options::replace);
        ASSERT_EQ(::chown((d / "theirs").c_str(), 65534, 65534), 0);
        EXPECT_EQ(stateFolderFault((d / "theirs").string()), "belongs to another user");
    }
}

}  // namespace
}  // namespace vx
