// The settings panel's model: its sections and items, their values, keyboard
// and mouse navigation, and what a change does (the host applies it at once
// through a callback, and it is saved in the settings file). No drawing and no
// window here: the window and the browser page show it and feed it input.
//
// One section is shown at a time: the first row chooses it (Display, Sound,
// Controls, Interface), then the section's items, then Back. Up and Down move
// between rows; Left and Right change the value (or the section); Enter steps a
// value on, round its end, or, on a key, waits for the key to bind (Esc there
// keeps the key it had); Esc leaves. The pointer selects the row under it; a
// click on a row's "<" or ">" steps its value down or up, elsewhere on the row
// it acts as Enter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_keys.h"
#include "platform/present_hook.h"
#include "shell/panel.h"
#include "shell/settings.h"

namespace vx {

enum class SettingsSection { Display, Sound, Controls, Interface };
inline constexpr int kSettingsSections = 4;

struct SettingsRowLayout {
    PanelRect whole, less, more;  // the row, its "<" and its ">"
    int labelX = 0, valueX = 0, y = 0;
};

struct SettingsLayout {
    int scale = 1;
    PanelRect frame;
    int titleX = 0, titleY = 0, titleScale = 2;
    std::vector<SettingsRowLayout> rows;  // as rowCount()
};

class SettingsPanel {
public:
    struct Hooks {
        // Applies the setting named key of now (its name in the file) at once.
        std::function<void(const Settings& now, const std::string& key)> apply;
        // A line for the player (a change that could not be saved).
        std::function<void(const std::string& text)> tell;
        // The settings (by their names in the file) that do not apply on this
        // host: not shown, their entries kept in the file as they are.
        std::vector<std::string> notHere{};
    };

    // file: where changes are saved; it must outlive the panel.
    SettingsPanel(SettingsFile& file, const Settings& now, Hooks hooks);

    // Shown afresh: the first row selected, values as the host has them now
    // (the sound keys and Alt+Enter change some meanwhile).
    void opened(const Settings& now);

    SettingsSection section() const { return section_; }
    int rowCount() const;
    int selected() const { return selected_; }
    // Row 0 is the section, the last one Back.
    std::string label(int row) const;
    std::string value(int row) const;  // "" for Back
    bool waitingForKey() const { return capturing_; }

    // Each returns true when the panel is left (Back, Esc).
    bool key(PanelKey k);
    bool pointer(int width, int height, int x, int y, bool click);
    // A key that can be bound, pressed while the panel is up: true when it was
    // taken for the binding waited for (then it is nothing else).
    bool boundKey(BindableKey k);

    SettingsLayout layout(int width, int height) const;

    const Settings& settings() const { return now_; }

    struct Item;  // one setting of a section (in the source)

private:
    const Item& item(int row) const;
    bool shown(const Item& i) const;
    bool isBack(int row) const { return row == rowCount() - 1; }
    void step(int row, int by, bool wrap);
    void change(const Item& changed, const Settings& next);
    bool act(int row);

    SettingsFile& file_;
    Settings now_;
    Hooks hooks_;
    SettingsSection section_ = SettingsSection::Display;
    int selected_ = 0;
    bool capturing_ = false;
    bool toldSaveFault_ = false;
};

}  // namespace vx
