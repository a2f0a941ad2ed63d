#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "shell/settings.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// How many faults name the setting, or the file (its path): by name, in their
// line, and in the notice.
int timesNamed(const SettingsFile& file, const std::string& name) {
    int n = 0;
    const bool whole = name.find('/') != std::string::npos;
    for (const SettingsFault& f : file.faults) {
        if (f.name != (whole ? "" : name)) continue;
        EXPECT_EQ(f.text.rfind(name, 0), 0u) << f.text;
        ++n;
    }
    const std::string notice = faultNotice(file);
    EXPECT_NE(notice.find(whole ? "Settings file not read" : name), std::string::npos) << notice;
    return n;
}

class SettingsTest : public ::testing::Test {
protected:
    fs::path dir, file;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx_settings_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "vantorix" / "settings.toml";
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST(SettingsPath, FollowsTheConfigBaseFolders) {
    EXPECT_EQ(settingsPath("/x/conf", "/home/p"), "/x/conf/vantorix/settings.toml");
    EXPECT_EQ(settingsPath(nullptr, "/home/p"), "/home/p/.config/vantorix/settings.toml");
    EXPECT_EQ(settingsPath("relative", "/home/p"), "/home/p/.config/vantorix/settings.toml");
    EXPECT_EQ(settingsPath("", "relative"), "");
}

TEST_F(SettingsTest, AMissingFileGivesTheDefaultsAndAChangeMakesItWithItsFolder) {
    SettingsFile f = loadSettings(file.string());
    EXPECT_FALSE(f.exists);
    EXPECT_TRUE(f.faults.empty());
    EXPECT_EQ(f.settings, Settings{});
    Settings now;
    now.mouseSensitivity = 1.75;
    now.scale = 2;
    now.tagColours = TagColours::SkyVermilion;
    for (const char* key : {"mouse-sensitivity", "scale", "tag-colours"}) {
        const SettingsSave s = saveSetting(f, key, now);
        EXPECT_TRUE(s.saved) << s.why;
        EXPECT_FALSE(s.rewritten);
    }
    EXPECT_EQ(readAll(file), "mouse-sensitivity = 1.75\nscale = 2\ntag-colours = \"sky-vermilion\"\n");
    const SettingsFile again = loadSettings(file.string());
    EXPECT_TRUE(again.faults.empty());
    EXPECT_EQ(again.settings, now);
    EXPECT_EQ(f.settings, now);
}

// A change edits its own entry where it stands: comments, blank lines, unknown
// keys, tables and the other entries (bad ones too) stay as they were written.
TEST_F(SettingsTest, AChangeKeepsEverythingElseOfTheFile) {
    fs::create_directories(file.parent_path());
    const std::string before =
        "# my settings\n"
        "scale = 2   # big enough\n"
        "\n"
        "fullscreen = \"yes\"  # a bad entry stays\n"
        "future-key = [1, 2]\n"
        "[my.table]\n"
        "scale = 9\n";
    writeAll(file, before);
    SettingsFile f = loadSettings(file.string());
    ASSERT_TRUE(f.text);
    EXPECT_EQ(timesNamed(f, "fullscreen"), 1);
    Settings now = f.settings;
    now.scale = 5;
    now.textSize = 3;
    EXPECT_TRUE(saveSetting(f, "scale", now).saved);
    EXPECT_TRUE(saveSetting(f, "text-size", now).saved);
    EXPECT_EQ(readAll(file),
              "# my settings\n"
              "scale = 5   # big enough\n"
              "\n"
              "fullscreen = \"yes\"  # a bad entry stays\n"
              "future-key = [1, 2]\n"
              "text-size = 3\n"
              "[my.table]\n"
              "scale = 9\n");
    EXPECT_EQ(loadSettings(file.string()).settings.textSize, 3);
}

// A quoted key is the same entry and is edited in place; a setting's name
// used for a table cannot be edited so: the file is written afresh, and the
// caller is told so (to say once that the comments are gone).
TEST_F(SettingsTest, AnEntryTheEditCannotFollowGivesAFreshFile) {
    fs::create_directories(file.parent_path());
    writeAll(file, "# note\n\"scale\" = 2\n");
    SettingsFile f = loadSettings(file.string());
    Settings now = f.settings;
    EXPECT_EQ(now.scale, 2);
    now.scale = 3;
    SettingsSave s = saveSetting(f, "scale", now);
    EXPECT_TRUE(s.saved);
    EXPECT_FALSE(s.rewritten);
    EXPECT_EQ(readAll(file), "# note\n\"scale\" = 3\n");

    for (const char* text : {"# note\n[scale]\nx = 1\n", "# note\n[[scale]]\nx = 1\n"}) {
        writeAll(file, text);
        f = loadSettings(file.string());
        EXPECT_EQ(f.faults.size(), 1u);  // a table is no whole number
        s = saveSetting(f, "scale", now);
        EXPECT_TRUE(s.saved) << s.why;
        EXPECT_TRUE(s.rewritten);
        const SettingsFile again = loadSettings(file.string());
        EXPECT_TRUE(again.faults.empty());
        EXPECT_EQ(again.settings.scale, 3);
    }
}

TEST_F(SettingsTest, BadFilesNeverStopAndAreNeverWrittenOver) {
    fs::create_directories(file.parent_path());
    struct Case {
        const char* name;
        std::string text;             // the file's bytes ("" with a special kind)
        std::vector<std::string> bad;  // the names said to be bad, once each
        bool keptWhole;                // a change in the panel leaves the file as it is
        Settings expected;
    };
    Settings half;  // what the good entries of the wrong-types file give
    half.textSize = 4;
    half.window = "800x600";
    std::vector<Case> cases = {
        {"not TOML", "scale = = 2\n", {file.string()}, true, {}},
        {"binary", std::string("\x00\xff\xfe", 3), {file.string()}, true, {}},
        {"wrong types",
         "scale = \"two\"\nfullscreen = 1\nno-focus-pause = \"no\"\nmouse-sensitivity = true\n"
         "tag-colours = 3\ntext-size = 4\nwindow = \"800x600\"\ndata = 7\nmute = 0\nvolume = 0.5\n"
         "integer-scaling = \"yes\"\nfilter = 1\nkey-help = 112\n",
         {"scale", "fullscreen", "no-focus-pause", "mouse-sensitivity", "tag-colours", "data", "mute", "volume",
          "integer-scaling", "filter", "key-help"},
         false, half},
        {"out of range",
         "scale = 17\ntext-size = 0\nmouse-sensitivity = 0.0\nwindow = \"0x600\"\ntag-colours = \"red-green\"\n"
         "data = \"no/such/folder\"\nvolume = 101\nfilter = \"blurry\"\nkey-menu = \"Q\"\nkey-pause = \"Up\"\n",
         {"scale", "text-size", "mouse-sensitivity", "window", "tag-colours", "data", "volume", "filter",
          "key-menu", "key-pause"},
         false, {}},
        {"huge", "# " + std::string(kSettingsFileLimit, 'x') + "\n", {file.string()}, true, {}},
        {"scale beside window", "scale = 2\nwindow = \"800x600\"\n", {"scale"}, false, half},
    };
    cases.back().expected.textSize = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(file, c.text);
        SettingsFile f = loadSettings(file.string());
        EXPECT_EQ(f.settings, c.expected);
        EXPECT_EQ(f.faults.size(), c.bad.size());
        for (const std::string& name : c.bad) EXPECT_EQ(timesNamed(f, name), 1) << name;
        Settings now = f.settings;
        now.mouseSensitivity = 2;
        const SettingsSave s = saveSetting(f, "mouse-sensitivity", now);
        if (c.keptWhole) {
            EXPECT_FALSE(s.saved);
            EXPECT_FALSE(s.why.empty());
            EXPECT_EQ(readAll(file), c.text);
        } else {
            // The change goes in beside the bad entries, which stay as written.
            EXPECT_TRUE(s.saved) << s.why;
            size_t stillBad = 0;
            for (const std::string& name : c.bad) stillBad += name != "mouse-sensitivity";
            EXPECT_EQ(loadSettings(file.string()).faults.size(), stillBad);
        }
    }
}

// Things at the name that are not files to read: a folder, a FIFO, a link that
// leads nowhere but to itself. None stops or blocks the game, none is replaced.
TEST_F(SettingsTest, WhatIsNoFileIsNamedAndLeftAlone) {
    fs::create_directories(file.parent_path());
    auto folder = [&] { fs::create_directory(file); };
    auto fifo = [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); };
    auto loop = [&] { fs::create_symlink(file, file); };
    for (const auto& make : {std::function<void()>(folder), std::function<void()>(fifo), std::function<void()>(loop)}) {
        fs::remove_all(file);
        make();
        const fs::file_type kind = fs::symlink_status(file).type();
        SettingsFile f = loadSettings(file.string());
        EXPECT_EQ(f.settings, Settings{});
        ASSERT_EQ(f.faults.size(), 1u);
        EXPECT_EQ(timesNamed(f, file.string()), 1) << f.faults[0].text;
        Settings now;
        now.scale = 4;
        EXPECT_FALSE(saveSetting(f, "scale", now).saved);
        EXPECT_EQ(fs::symlink_status(file).type(), kind);
    }
}

// A settings file kept elsewhere and linked in stays linked: its target changes.
TEST_F(SettingsTest, ALinkedFileIsWrittenThroughItsLink) {
    fs::create_directories(file.parent_path());
    writeAll(dir / "kept.toml", "scale = 2\n");
    fs::create_symlink(dir / "kept.toml", file);
    SettingsFile f = loadSettings(file.string());
    Settings now = f.settings;
    now.scale = 3;
    ASSERT_TRUE(saveSetting(f, "scale", now).saved);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readAll(dir / "kept.toml"), "scale = 3\n");
}

}  // namespace
}  // namespace vx
