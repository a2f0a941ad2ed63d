// The player's settings and their file, settings.toml in the user's config
// folder. Each command-line preference is kept under its option's own name
// ("scale = 2" for --scale 2); the rest are the choices of the settings panel.
// A bad file never stops the game: each bad entry is named once and its default
// is used, and the file is written only when the player changes a setting, then
// by editing that one entry in place, so comments, unknown keys and the other
// entries (bad ones too) stay as the player wrote them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host_keys.h"
#include "platform/picture_options.h"

namespace vx {

// The colours of the ships' tags: two colours from a set that people with any
// common colour-vision deficiency tell apart.
enum class TagColours { BlueOrange, BlueYellow, SkyVermilion };

struct Settings {
    std::string data;          // the data folder; "" looks for one as the game does
    int scale = 0;             // a window of 320*scale x 240*scale; 0: not set
    std::string window;        // a window of "WxH" pixels; "": not set
    bool fullscreen = false;
    bool integerScaling = false;  // see PictureOptions
    PictureFilter filter = PictureFilter::Sharp;
    bool noFocusPause = false;  // keep playing while the window has lost the focus
    bool mute = false;
    int volume = 100;  // 0..100
    // How far the game's pointer goes for a given hand motion, the same at every
    // window size: 1.0 is the speed of the default 960x720 window.
    double mouseSensitivity = 1.0;
    // The help and the notices: each font pixel is text-size window pixels at a
    // 960x720 window (so 8 x text-size pixels tall), growing with the window.
    int textSize = 2;
    TagColours tagColours = TagColours::BlueOrange;
    // The keys of the help, tags, arrows, pause, menu, quick save and load,
    // screenshot and game speed ("key-help = \"F1\"", one entry each).
    KeyBindings keys = defaultKeyBindings();

    bool operator==(const Settings&) const = default;
};

// The names of the tag colour sets as the file writes them.
const char* tagColoursName(TagColours colours);

// The names of the picture filters as the file writes them.
const char* filterName(PictureFilter filter);

// The setting name of the key of action ("key-help").
std::string keySettingName(HostKey action);

// "WxH" with both sides 1 to 16384.
bool parseWindowSize(const std::string& text, int& w, int& h);

// $XDG_CONFIG_HOME/vantorix/settings.toml, else ~/.config/vantorix/settings.toml;
// empty when neither base is an absolute path.
std::string settingsPath(const char* xdgConfigHome, const char* home);

// A bad entry, or a fault of the whole file (name empty), and what is wrong.
struct SettingsFault {
    std::string name;
    std::string text;  // a line naming the entry (or the file) and the fault
};

// The settings as read from their file.
struct SettingsFile {
    std::string path;
    Settings settings;
    // One line per bad entry or per fault of the whole file, each naming it.
    std::vector<SettingsFault> faults;
    // The file's text, when it was read and is TOML: then an entry can be
    // changed in place. A file that cannot be read or is not TOML is never
    // written over, so what the player wrote is not lost.
    std::optional<std::string> text;
    bool exists = false;
};

// The largest settings file read; a bigger one is a fault of the file.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;

// Reads the file at path; a missing file gives the defaults and no fault. A
// relative data folder is taken from the file's own folder.
SettingsFile loadSettings(const std::string& path);

// One short line for the player naming every bad entry (or the file's fault),
// "" when there is none.
std::string faultNotice(const SettingsFile& file);

// The setting names, as in the file and on the command line.
std::vector<std::string> settingNames();

// What saving a changed setting did.
struct SettingsSave {
    bool saved = false;
    // Set when the file could not be edited in place and was written afresh
    // from its entries: its comments and layout are gone (say so once).
    bool rewritten = false;
    std::string why;  // why it was not saved
};

// Writes the setting named key with its value in now into the file, whole
// (through a temporary file and a rename), changing nothing else in it; the
// folder is made when missing. file.text and file.settings follow.
SettingsSave saveSetting(SettingsFile& file, const std::string& key, const Settings& now);

}  // namespace vx
