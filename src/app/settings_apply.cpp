/*
 * Joins the settings panel to a host through setters that may each be empty. An empty setter puts
 * its settings on a list handed to the panel; a change comes back with its key, which picks the
 * setter to call. The shell also gets a function that lays the host's present full-screen and
 * sound state over the panel's settings.
 */
#include "app/settings_apply.h"

#include <iostream>
#include <utility>
#include <vector>

#include "shell/overlay_look.h"
#include "shell/shell.h"

namespace vx {

std::unique_ptr<SettingsPanel> useSettingsPanel(Shell& shell, SettingsFile& file, const Settings& now,
                                                SettingsTarget target) {
    std::vector<std::string> notHere;
    if (!target.windowSize) notHere.push_back("scale");
    if (!target.fullscreen) notHere.push_back("fullscreen");
    if (!target.picture) notHere.push_back("filter");
    if (!target.picture || !target.integerScaling) notHere.push_back("integer-scaling");
    if (!target.sound) notHere.insert(notHere.end(), {"volume", "mute"});
    if (!target.mouseSensitivity) notHere.push_back("mouse-sensitivity");
    if (!target.keys)
        for (int k = 0; k < kHostKeyCount; ++k) notHere.push_back(keySettingName(static_cast<HostKey>(k)));
    // Takes its own copy of target, which is moved away further down. Paired settings travel
    // together: a change of mute sends the volume too. Scale 2 asks for 640 by 480.
    auto apply = [&shell, t = target](const Settings& s, const std::string& key) {
        if (key == "scale" && t.windowSize) t.windowSize(320 * s.scale, 240 * s.scale);
        else if (key == "fullscreen" && t.fullscreen) t.fullscreen(s.fullscreen);
        else if ((key == "integer-scaling" || key == "filter") && t.picture) t.picture({s.integerScaling, s.filter});
        else if ((key == "volume" || key == "mute") && t.sound) t.sound({s.mute, s.volume});
        else if (key == "mouse-sensitivity" && t.mouseSensitivity) t.mouseSensitivity(s.mouseSensitivity);
        else if (key.rfind("key-", 0) == 0 && t.keys) t.keys(s.keys);
        else if (key == "text-size" || key == "tag-colours") shell.setOverlayLook(overlayLook(s));
    };
    auto tell = [&shell](const std::string& text) {
        std::cerr << "vantorix: " << text << '\n';
        shell.tell(text);
    };
    auto panel = std::make_unique<SettingsPanel>(file, now, SettingsPanel::Hooks{apply, tell, std::move(notHere)});
    SettingsPanel& p = *panel;
    // Holds the panel by reference, so the caller must keep the returned pointer while the shell
    // can still call this.
    shell.useSettingsPanel(p, [&p, t = std::move(target)] {
        Settings live = p.settings();
        if (t.fullscreenNow) live.fullscreen = t.fullscreenNow();
        if (t.soundNow) {
            const SoundSettings sound = t.soundNow();
            live.mute = sound.mute;
            live.volume = sound.volume;
        }
        return live;
    });
    return panel;
}

}  // namespace vx
