// Vantorix in a browser: the same session as the window (main menu, games one
// after another, the shell and the overlay over the picture) on the browser
// host. The page's data package mounts the data set at /data, the working
// directory; the games are recorded into /games, the settings file is
// /config/settings.toml (both kept in the browser's storage by the page).
#include <emscripten.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/battle_play.h"
#include "app/settings_apply.h"
#include "core/game.h"
#include "platform/browser_host.h"
#include "platform/tick_timer.h"
#include "shell/games_folder.h"
#include "shell/overlay_look.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/shell.h"

// The page reads the game state (for its tests) through a function that holds
// the game's address; vx_state_json is web/state_export.cpp's.
EM_JS(void, vx_js_expose_state, (const void* game), {
    if (!Module.vx) return;
    Module.vx.state = () => {
        const p = _vx_state_json(game);
        const s = UTF8ToString(p);
        _free(p);
        return JSON.parse(s);
    };
});

// What the page asks to start with: 1 a new game at once, 2 the latest game
// continued, 3 the recording the address carried (in /tmp/linked.script)
// continued, 0 the main menu.
EM_JS(int, vx_js_first, (), { return Module.vx && Module.vx.first ? Module.vx.first() : 0; });

// Watch a recording, A file...: the page's file dialog. The page writes the
// file picked into kPicked and hands it over through vx_watch_picked.
EM_JS(void, vx_js_pick_recording, (), {
    if (Module.vx) Module.vx.pickRecording();
});
EM_JS(void, vx_js_expose_shell, (void* shell), {
    if (!Module.vx) return;
    Module.vx.watchPicked = () => _vx_watch_picked(shell) !== 0;
    // What the shell shows now, by name ("MainMenu", "Watch"...), for the page's tests.
    Module.vx.shellMode = () => UTF8ToString(_vx_shell_mode(shell));
});

// Whether this tab keeps the games and settings (another tab open may).
EM_JS(int, vx_js_keeps_store, (), { return Module.vx && Module.vx.keeper === false ? 0 : 1; });

namespace {
constexpr const char* kPicked = "/tmp/picked.script";
constexpr const char* kLinked = "/tmp/linked.script";
constexpr const char* kSettings = "/config/settings.toml";
}  // namespace

// The recording the player picked is watched, when the main menu is up.
extern "C" EMSCRIPTEN_KEEPALIVE int vx_watch_picked(void* shell) {
    return static_cast<vx::Shell*>(shell)->watchPicked(kPicked) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vx_shell_mode(void* shell) {
    using M = vx::Shell::Mode;
    switch (static_cast<vx::Shell*>(shell)->mode()) {
        case M::None: return "None";
        case M::MainMenu: return "MainMenu";
        case M::PauseMenu: return "PauseMenu";
        case M::Result: return "Result";
        case M::Settings: return "Settings";
        case M::Progress: return "Progress";
        case M::Message: return "Message";
        case M::Watch: return "Watch";
        case M::WatchMenu: return "WatchMenu";
        case M::Recordings: return "Recordings";
        case M::SaveAs: return "SaveAs";
    }
    return "";
}

int main() {
    if (chdir("/data") != 0) return 1;
    // The settings that apply in a browser: all but the window's size and its
    // integer scaling (the canvas is the page's 4:3 box).
    vx::SettingsFile settingsFile = vx::loadSettings(kSettings);
    for (const vx::SettingsFault& f : settingsFile.faults) std::cerr << "vantorix: settings: " << f.text << '\n';
    const vx::Settings& settings = settingsFile.settings;
    vx::BrowserHost host;
    host.setSoundSettings({settings.mute, settings.volume});
    host.setMouseSensitivity(settings.mouseSensitivity);
    host.setPicture({false, settings.filter});
    host.setKeyBindings(settings.keys);
    vx::Shell shell(vx::steadyClock(), {.newGames = true, .saves = true});
    host.setPresentHook(&shell);
    shell.setOverlayLook(vx::overlayLook(settings));
    shell.setDocumentsFolder(vx::BrowserHost::kSavedFolder);
    shell.onPickRecording = [] { vx_js_pick_recording(); };
    vx_js_expose_shell(&shell);
    shell.setScreenshotFolder(vx::BrowserHost::kSavedFolder);
    if (const std::string notice = vx::faultNotice(settingsFile); !notice.empty()) shell.tell(notice);
    if (!vx_js_keeps_store()) shell.tell("Open in another tab too: this tab's games and settings are not kept");
    // The window's settings panel, in both menus: each change applies at once
    // and goes into the settings file.
    const auto settingsPanel = vx::useSettingsPanel(
        shell, settingsFile, settings,
        {.fullscreen = [&](bool on) { host.setFullscreen(on); },
         .picture = [&](const vx::PictureOptions& p) { host.setPicture(p); },
         .integerScaling = false,
         .sound = [&](const vx::SoundSettings& s) { host.setSoundSettings(s); },
         .mouseSensitivity = [&](double s) { host.setMouseSensitivity(s); },
         .keys = [&](const vx::KeyBindings& k) { host.setKeyBindings(k); },
         .fullscreenNow = [&] { return host.fullscreen(); },
         .soundNow = [&] { return host.soundSettings(); }});
    vx::SessionSetup setup;
    setup.play = [](vx::Game& g) {
        vx_js_expose_state(&g);
        return vx::playWithBattleSounds(g);
    };
    setup.version = VX_VERSION;
    setup.games = vx::GamesFolder("/games");
    setup.autosave = true;
    const int first = vx_js_first();
    // A shared battle becomes the newest game kept, and goes on from its end as
    // Continue goes on with any other.
    std::string why;
    std::error_code ec;
    if (first == 3 && setup.games.ready(why)) std::filesystem::copy_file(kLinked, setup.games.newName(), ec);
    vx::Session session(host, shell, std::move(setup));
    const int status = session.run(first >= 2 ? vx::Next::Continue : first == 1 ? vx::Next::New : vx::Next::Menu);
    host.showEnded(status);
    return status;
}
