// The settings panel of both menus, wired to a host: each change the player
// makes applies at once through the host's setters and goes into the settings
// file. The window and the browser page differ only in the setters they give;
// a setting without one is not shown on that host.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/host_keys.h"
#include "platform/picture_options.h"
#include "platform/sound_mixer.h"
#include "shell/settings.h"
#include "shell/settings_panel.h"

namespace vx {

class Shell;

// What a host does with the player's settings, and how it has them now (the
// sound keys and the full-screen key change them behind the panel's back).
struct SettingsTarget {
    std::function<void(int width, int height)> windowSize;  // a window of that many pixels
    std::function<void(bool on)> fullscreen;
    std::function<void(const PictureOptions& picture)> picture;
    bool integerScaling = true;  // the host scales by whole multiples when asked
    std::function<void(const SoundSettings& sound)> sound;
    std::function<void(double sensitivity)> mouseSensitivity;
    std::function<void(const KeyBindings& keys)> keys;
    std::function<bool()> fullscreenNow;
    std::function<SoundSettings()> soundNow;
};

// The panel over file (both must outlive the shell's use of it), shown by the
// shell's Settings entries. Its notices go to stderr and onto the picture.
std::unique_ptr<SettingsPanel> useSettingsPanel(Shell& shell, SettingsFile& file, const Settings& now,
                                                SettingsTarget target);

}  // namespace vx
