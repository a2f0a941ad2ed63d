#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "shell/settings_panel.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

using K = PanelKey;

class SettingsPanelTest : public ::testing::Test {
protected:
    fs::path dir;
    SettingsFile file;
    std::vector<std::string> applied, told;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx_settings_panel_" + std::to_string(getpid()));
        fs::remove_all(dir);
        file = loadSettings((dir / "vantorix" / "settings.toml").string());
    }
    void TearDown() override { fs::remove_all(dir); }
    SettingsPanel::Hooks hooks() {
        return {[this](const Settings&, const std::string& key) { applied.push_back(key); },
                [this](const std::string& text) { told.push_back(text); }};
    }
    Settings reloaded() const { return loadSettings(file.path).settings; }
};

// Each step's keys in turn, then where the panel stands and what it applied.
TEST_F(SettingsPanelTest, KeysMoveChangeApplyAndSave) {
    SettingsPanel panel(file, Settings{}, hooks());
    struct Step {
        std::vector<PanelKey> keys;
        SettingsSection section;
        int row;
        std::string label, value;
        std::vector<std::string> applied;
        bool left = false;
    };
    const std::vector<Step> steps = {
        {{}, SettingsSection::Display, 0, "Section", "Display", {}},
        {{K::Right}, SettingsSection::Sound, 0, "Section", "Sound", {}},
        {{K::Left, K::Left}, SettingsSection::Interface, 0, "Section", "Interface", {}},
        {{K::Right, K::Down}, SettingsSection::Display, 1, "Window scale", "3x  960x720", {}},
        {{K::Right}, SettingsSection::Display, 1, "Window scale", "4x  1280x960", {"scale"}},
        {{K::Down, K::Enter}, SettingsSection::Display, 2, "Full screen", "On", {"fullscreen"}},
        {{K::Down, K::Down, K::Enter}, SettingsSection::Display, 4, "Picture filter", "Smooth", {"filter"}},
        {{K::Enter, K::Enter}, SettingsSection::Display, 4, "Picture filter", "Sharp pixels", {"filter", "filter"}},
        // Up from the first row goes round to Back.
        {{K::Up, K::Up, K::Up, K::Up, K::Up}, SettingsSection::Display, 5, "Back", "", {}},
        {{K::Down, K::Right, K::Down}, SettingsSection::Sound, 1, "Volume", "100%", {}},
        // The ends hold: nothing changes, nothing is applied.
        {{K::Right}, SettingsSection::Sound, 1, "Volume", "100%", {}},
        {{K::Left, K::Left}, SettingsSection::Sound, 1, "Volume", "80%", {"volume", "volume"}},
        {{K::Down, K::Enter}, SettingsSection::Sound, 2, "Mute", "On", {"mute"}},
        {{K::Up, K::Up, K::Right, K::Right, K::Down}, SettingsSection::Interface, 1, "Text size", "2", {}},
        {{K::Right, K::Right, K::Right}, SettingsSection::Interface, 1, "Text size", "4", {"text-size", "text-size"}},
        {{K::Down, K::Left}, SettingsSection::Interface, 2, "Tag colours", "Blue/orange", {}},
        {{K::Enter}, SettingsSection::Interface, 2, "Tag colours", "Blue/yellow", {"tag-colours"}},
        {{K::Back}, SettingsSection::Interface, 2, "Tag colours", "Blue/yellow", {}, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        applied.clear();
        bool left = false;
        for (PanelKey k : s.keys) left = panel.key(k) || left;
        EXPECT_EQ(panel.section(), s.section);
        EXPECT_EQ(panel.selected(), s.row);
        EXPECT_EQ(panel.label(panel.selected()), s.label);
        EXPECT_EQ(panel.value(panel.selected()), s.value);
        EXPECT_EQ(applied, s.applied);
        EXPECT_EQ(left, s.left);
    }
    Settings expected;
    expected.scale = 4;
    expected.fullscreen = true;
    expected.volume = 80;
    expected.mute = true;
    expected.textSize = 4;
    expected.tagColours = TagColours::BlueYellow;
    EXPECT_EQ(panel.settings(), expected);
    EXPECT_EQ(reloaded(), expected);
    EXPECT_TRUE(told.empty());
}

// A key waits for the next bindable key; the action that had it gets the old
// one, and both are applied and saved. Esc keeps the binding.
TEST_F(SettingsPanelTest, AKeyIsBoundByPressingIt) {
    SettingsPanel panel(file, Settings{}, hooks());
    for (PanelKey k : {K::Right, K::Right, K::Down, K::Down}) panel.key(k);
    ASSERT_EQ(panel.label(panel.selected()), "Help key");
    EXPECT_FALSE(panel.boundKey(BindableKey::F4));  // not waiting: the key is the panel's no business
    EXPECT_FALSE(panel.key(K::Enter));
    EXPECT_TRUE(panel.waitingForKey());
    EXPECT_EQ(panel.value(panel.selected()), "press a key");
    panel.key(K::Down);  // the arrows bind nothing
    EXPECT_EQ(panel.label(panel.selected()), "Help key");
    EXPECT_TRUE(panel.boundKey(BindableKey::F2));
    EXPECT_FALSE(panel.waitingForKey());
    EXPECT_EQ(panel.value(panel.selected()), "F2");
    EXPECT_EQ(applied, (std::vector<std::string>{"key-help", "key-tags"}));
    const KeyBindings keys = reloaded().keys;
    EXPECT_EQ(keys[static_cast<size_t>(HostKey::Help)], BindableKey::F2);
    EXPECT_EQ(keys[static_cast<size_t>(HostKey::Tags)], BindableKey::F1);
    EXPECT_EQ(actionOf(keys, BindableKey::F10), HostKey::Menu);

    applied.clear();
    panel.key(K::Enter);
    EXPECT_FALSE(panel.key(K::Back));  // Esc ends the wait, not the panel
    EXPECT_FALSE(panel.waitingForKey());
    EXPECT_EQ(panel.value(panel.selected()), "F2");
    EXPECT_TRUE(applied.empty());

    // The help's page key, Down until it is given another.
    panel.key(K::Down);
    ASSERT_EQ(panel.label(panel.selected()), "Help page key");
    EXPECT_EQ(panel.value(panel.selected()), "Down");
    panel.key(K::Enter);
    EXPECT_TRUE(panel.boundKey(BindableKey::End));
    EXPECT_EQ(applied, (std::vector<std::string>{"key-help-page"}));
    EXPECT_EQ(reloaded().keys[static_cast<size_t>(HostKey::HelpPage)], BindableKey::End);
    panel.key(K::Enter);
    EXPECT_TRUE(panel.boundKey(BindableKey::Down));
    EXPECT_EQ(reloaded().keys[static_cast<size_t>(HostKey::HelpPage)], BindableKey::Down);
}

TEST_F(SettingsPanelTest, ThePointerSelectsStepsAndActs) {
    SettingsPanel panel(file, Settings{}, hooks());
    const int w = 960, h = 720;
    const SettingsLayout l = panel.layout(w, h);
    ASSERT_EQ(static_cast<int>(l.rows.size()), panel.rowCount());
    auto middle = [](const PanelRect& r) { return std::pair{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; };
    for (const SettingsRowLayout& r : l.rows) {
        EXPECT_GE(r.whole.x0, l.frame.x0);
        EXPECT_LE(r.whole.y1, l.frame.y1);
    }
    auto [mx, my] = middle(l.rows[1].more);
    EXPECT_FALSE(panel.pointer(w, h, mx, my, true));
    EXPECT_EQ(panel.settings().scale, 4);
    auto [lx, ly] = middle(l.rows[1].less);
    panel.pointer(w, h, lx, ly, true);
    panel.pointer(w, h, lx, ly, true);
    EXPECT_EQ(panel.settings().scale, 2);
    // Hovering selects without a change; a click on the label acts as Enter.
    applied.clear();
    panel.pointer(w, h, l.rows[3].labelX + 2, l.rows[3].y + 2, false);
    EXPECT_EQ(panel.selected(), 3);
    EXPECT_TRUE(applied.empty());
    panel.pointer(w, h, l.rows[3].labelX + 2, l.rows[3].y + 2, true);
    EXPECT_TRUE(panel.settings().integerScaling);
    // Outside every row: nothing.
    EXPECT_FALSE(panel.pointer(w, h, 1, 1, true));
    EXPECT_EQ(panel.selected(), 3);
    panel.pointer(w, h, l.rows[0].labelX + 2, l.rows[0].y + 2, true);
    EXPECT_EQ(panel.section(), SettingsSection::Sound);
    const PanelRect back = panel.layout(w, h).rows.back().whole;
    EXPECT_TRUE(panel.pointer(w, h, back.x0 + 4, back.y0 + 4, true));
    EXPECT_EQ(reloaded().scale, 2);
    EXPECT_TRUE(reloaded().integerScaling);
}

// Where nothing can be saved the change still applies, and the player is told
// once why it is not kept.
TEST_F(SettingsPanelTest, AChangeThatCannotBeSavedStillAppliesAndSaysSoOnce) {
    SettingsFile nowhere = loadSettings("");
    SettingsPanel panel(nowhere, Settings{}, hooks());
    panel.key(K::Down);
    panel.key(K::Right);
    panel.key(K::Right);
    EXPECT_EQ(panel.settings().scale, 5);
    EXPECT_EQ(applied, (std::vector<std::string>{"scale", "scale"}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Settings not saved: ", 0), 0u) << told[0];
}

// A file that gives the window's size gets the scale's size there: never a
// scale beside a window, which would be a fault at the next start.
TEST_F(SettingsPanelTest, AScaleGoesIntoTheFilesWindowSizeWhenItHasOne) {
    fs::create_directories(fs::path(file.path).parent_path());
    std::ofstream(file.path) << "window = \"800x600\"  # mine\n";
    file = loadSettings(file.path);
    SettingsPanel panel(file, file.settings, hooks());
    panel.key(K::Down);
    EXPECT_EQ(panel.value(1), "800x600");
    panel.key(K::Right);
    EXPECT_EQ(panel.value(1), "4x  1280x960");
    const SettingsFile again = loadSettings(file.path);
    EXPECT_TRUE(again.faults.empty());
    EXPECT_EQ(again.settings.window, "1280x960");
    EXPECT_EQ(again.text, "window = \"1280x960\"  # mine\n");
}

// A host that has no window size shows no Window scale: its rows close up, and
// the file's entry stays as it was.
TEST_F(SettingsPanelTest, SettingsThatDoNotApplyAreNotShown) {
    SettingsPanel::Hooks h = hooks();
    h.notHere = {"scale", "integer-scaling"};
    SettingsPanel panel(file, Settings{}, h);
    std::vector<std::string> labels;
    for (int r = 0; r < panel.rowCount(); ++r) labels.push_back(panel.label(r));
    EXPECT_EQ(labels, (std::vector<std::string>{"Section", "Full screen", "Picture filter", "Back"}));
    panel.key(K::Down);
    panel.key(K::Down);
    panel.key(K::Right);
    EXPECT_EQ(panel.value(2), "Smooth");
    EXPECT_EQ(applied, (std::vector<std::string>{"filter"}));
    EXPECT_EQ(panel.layout(960, 720).rows.size(), 4u);
}

// Opening takes the values the host has now (a mute key pressed in play).
TEST_F(SettingsPanelTest, OpeningTakesTheHostsValues) {
    SettingsPanel panel(file, Settings{}, hooks());
    panel.key(K::Down);
    Settings live;
    live.mute = true;
    panel.opened(live);
    EXPECT_EQ(panel.selected(), 0);
    panel.key(K::Right);
    panel.key(K::Down);
    panel.key(K::Down);
    EXPECT_EQ(panel.value(panel.selected()), "On");
}

}  // namespace
}  // namespace vx
