/*
 * Reads the player's settings out of a TOML file and writes single changes back into it. One
 * static table of entries, each a name with a read and a write function, drives loading, saving
 * and the list of names, so a setting added there is covered by all three. loadSettings parses the
 * file, runs the read functions and gathers the faults in a SettingsFile. saveSetting then needs
 * that same object: its text is what gets edited, and a file that exists without text is refused.
 * A save builds the new text, parses it back to check it, replaces the file and only then updates
 * the SettingsFile.
 */
#include "shell/settings.h"

#include <toml++/toml.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <system_error>

#include "platform/files.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

// Indexed by the number of the TagColours value, for reading and writing alike, so the order must
// stay that of the enum.
constexpr const char* kTagColourNames[] = {"blue-orange", "blue-yellow", "sky-vermilion"};
// Indexed by the number of the PictureFilter value, so a name moved here changes which filter an
// existing file selects.
constexpr const char* kFilterNames[] = {"sharp", "smooth", "scanlines"};
// By HostKey number.
constexpr const char* kKeyActionNames[kHostKeyCount] = {"help",       "tags",       "arrows", "pause",  "menu",
                                                        "quick-save", "quick-load", "screenshot", "slower", "faster", "help-page"};

// The TOML text of a value as the file holds it.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        // As a plain signed char, a UTF-8 byte above 0x7F would be negative and pass for a control
        // character below; unsigned, it is copied as it is.
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", u);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string decimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    // Trailing zeros go, but one digit stays after the point, so that TOML still reads a float:
    // 2.50 becomes 2.5 and 1.00 becomes 1.0.
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    return s;
}

// One setting: its name, how its value is read (a fault text, or "" when
// taken) and how it is written.
struct Entry {
    const char* name;
    // The reader may change the Settings only through what it is given; folder is the settings
    // file's own and matters to the data entry alone.
    std::function<std::string(const toml::node&, Settings&, const fs::path& folder)> read;
    // Gives the value as TOML text, quotes included, ready to stand after "name = ".
    std::function<std::string(const Settings&)> write;
};

std::string readBool(const toml::node& n, bool& out) {
    if (!n.is_boolean()) return "is not true or false";
    out = n.as_boolean()->get();
    return "";
}

std::string readInt(const toml::node& n, int lo, int hi, int& out) {
    if (!n.is_integer()) return "is not a whole number";
    // The range is checked in 64 bits before narrowing, so a huge number in the file is reported
    // and cannot wrap into the range.
    const int64_t v = n.as_integer()->get();
    if (v < lo || v > hi) return std::to_string(v) + " is not in " + std::to_string(lo) + " to " + std::to_string(hi);
    out = static_cast<int>(v);
    return "";
}

const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
        {"data",
         [](const toml::node& n, Settings& s, const fs::path& folder) -> std::string {
             if (!n.is_string()) return "is not a folder name in quotes";
             // Joining with an absolute path yields that path alone, so only a relative name is
             // taken from folder: "../data" beside /a/conf gives /a/data after the normalising
             // below.
             const fs::path p = folder / fs::path(n.as_string()->get());
             std::error_code ec;
             // The error_code form keeps an unreadable path from throwing; it counts as not being
             // a folder.
             if (!fs::is_directory(p, ec)) return p.string() + " is not a folder";
             s.data = p.lexically_normal().string();
             return "";
         },
         [](const Settings& s) { return quoted(s.data); }},
        {"scale",
         [](const toml::node& n, Settings& s, const fs::path&) { return readInt(n, 1, 16, s.scale); },
         [](const Settings& s) { return std::to_string(s.scale); }},
        {"window",
         [](const toml::node& n, Settings& s, const fs::path&) -> std::string {
             // The parsed sides serve only as a check; the setting keeps the text as written.
             int w = 0, h = 0;
             if (!n.is_string() || !parseWindowSize(n.as_string()->get(), w, h))
                 return "is not \"WxH\" with sides 1 to 16384";
             s.window = n.as_string()->get();
             return "";
         },
         [](const Settings& s) { return quoted(s.window); }},
        {"fullscreen",
         [](const toml::node& n, Settings& s, const fs::path&) { return readBool(n, s.fullscreen); },
         [](const Settings& s) { return std::string(s.fullscreen ? "true" : "false"); }},
        {"integer-scaling",
         [](const toml::node& n, Settings& s, const fs::path&) { return readBool(n, s.integerScaling); },
         [](const Settings& s) { return std::string(s.integerScaling ? "true" : "false"); }},
        {"filter",
         [](const toml::node& n, Settings& s, const fs::path&) -> std::string {
             if (n.is_string())
                 for (int i = 0; i < 3; ++i)
                     if (n.as_string()->get() == kFilterNames[i]) {
                         s.filter = static_cast<PictureFilter>(i);
                         return "";
                     }
             return "is not \"sharp\", \"smooth\" or \"scanlines\"";
         },
         [](const Settings& s) { return quoted(filterName(s.filter)); }},
        {"no-focus-pause",
         [](const toml::node& n, Settings& s, const fs::path&) { return readBool(n, s.noFocusPause); },
         [](const Settings& s) { return std::string(s.noFocusPause ? "true" : "false"); }},
        {"mute",
         [](const toml::node& n, Settings& s, const fs::path&) { return readBool(n, s.mute); },
         [](const Settings& s) { return std::string(s.mute ? "true" : "false"); }},
        {"volume",
         [](const toml::node& n, Settings& s, const fs::path&) { return readInt(n, 0, 100, s.volume); },
         [](const Settings& s) { return std::to_string(s.volume); }},
        {"mouse-sensitivity",
         [](const toml::node& n, Settings& s, const fs::path&) -> std::string {
             if (!n.is_number()) return "is not a number";
             // A whole number is accepted too, so 2 is read as 2.0.
             const double v = n.value<double>().value_or(0);
             // Written as a negated range so that nan, which TOML allows and which fails every
             // comparison, is refused as well.
             if (!(v >= 0.1 && v <= 10)) return decimal(v) + " is not in 0.1 to 10";
             s.mouseSensitivity = v;
             return "";
         },
         [](const Settings& s) { return decimal(s.mouseSensitivity); }},
        {"text-size",
         [](const toml::node& n, Settings& s, const fs::path&) { return readInt(n, 1, 4, s.textSize); },
         [](const Settings& s) { return std::to_string(s.textSize); }},
        {"tag-colours",
         [](const toml::node& n, Settings& s, const fs::path&) -> std::string {
             if (n.is_string())
                 for (int i = 0; i < 3; ++i)
                     if (n.as_string()->get() == kTagColourNames[i]) {
                         s.tagColours = static_cast<TagColours>(i);
                         return "";
                     }
             return "is not \"blue-orange\", \"blue-yellow\" or \"sky-vermilion\"";
         },
         [](const Settings& s) { return quoted(tagColoursName(s.tagColours)); }},
    };
    // The key entries are added once, on the first call, to a copy of the table above; their names
    // are built from the action numbers.
    static const std::vector<Entry> withKeys = [] {
        std::vector<Entry> all = table;
        // The entries keep pointers to their names: these strings never move.
        static std::array<std::string, kHostKeyCount> names;
        for (int a = 0; a < kHostKeyCount; ++a) {
            const auto action = static_cast<HostKey>(a);
            names[static_cast<size_t>(a)] = keySettingName(action);
            all.push_back({names[static_cast<size_t>(a)].c_str(),
                           [action](const toml::node& n, Settings& s, const fs::path&) -> std::string {
                               const auto key = n.is_string() ? bindableKeyNamed(n.as_string()->get()) : std::nullopt;
                               if (!key) return "is not a key name such as \"F1\", \"Home\" or \"PageUp\"";
                               // The reader gets the whole set of bindings, not one slot, and the
                               // entries run in action order, not in the order of the file's
                               // lines.
                               bindKey(s.keys, action, *key);
                               return "";
                           },
                           [action](const Settings& s) {
                               return quoted(bindableKeyName(s.keys[static_cast<size_t>(action)]));
                           }});
        }
        return all;
    }();
    return withKeys;
}

// The pointer leads into the static table, so it stays valid for the rest of the program; an
// unknown name gives null.
const Entry* findEntry(const std::string& key) {
    for (const Entry& e : entries())
        if (key == e.name) return &e;
    return nullptr;
}

// Reads every known entry of the parsed file into s; a bad one keeps its default.
void readEntries(const toml::table& root, const fs::path& folder, Settings& s, std::vector<SettingsFault>* faults) {
    for (const Entry& e : entries()) {
        const toml::node* n = root.get(e.name);
        if (!n) continue;
        // Each reader works on a copy, so an entry that fails halfway leaves s untouched.
        Settings trial = s;
        const std::string why = e.read(*n, trial, folder);
        if (why.empty()) s = trial;
        else if (faults) faults->push_back({e.name, std::string(e.name) + " " + why + ": the default is used"});
    }
    // A scale read from the file is at least 1, so 0 can only mean not set. Window wins when both
    // are present, and clearing scale leaves one size in force.
    if (!s.window.empty() && s.scale != 0) {
        if (faults) faults->push_back({"scale", "scale is set beside window: the window size is used"});
        s.scale = 0;
    }
}

// The byte offset in text of a 1-based line and code-point column.
std::size_t byteOffset(const std::string& text, uint32_t line, uint32_t column) {
    // The parser counts columns in code points, while substr needs bytes. In key = "é" the closing
    // quote is column 9 but byte offset 9, not 8, because é takes two bytes. A position past the
    // end stops at text.size().
    std::size_t i = 0;
    for (uint32_t l = 1; l < line && i < text.size(); ++i)
        if (text[i] == '\n') ++l;
    for (uint32_t c = 1; c < column && i < text.size(); ++c) {
        ++i;  // one code point: a lead byte and its continuation bytes
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// The text with key's value set to value: the old value replaced where it
// stands, or a new line before the file's first table (at the end when none).
std::string editedText(const std::string& text, const toml::table& root, const std::string& key,
                       const std::string& value) {
    if (const toml::node* n = root.get(key)) {
        const toml::source_region r = n->source();
        const std::size_t a = byteOffset(text, r.begin.line, r.begin.column);
        const std::size_t b = byteOffset(text, r.end.line, r.end.column);
        // Only the bytes of the value are swapped: "scale = 2 # big" with value 3 cuts at offsets
        // 8 and 9 and keeps the comment.
        return text.substr(0, a) + value + text.substr(b);
    }
    uint32_t firstTable = 0;
    // The table iterates by key, not by line, so the smallest line has to be searched for; lines
    // start at 1, which leaves 0 free for none found. Inline tables are ordinary values and do not
    // end the root's entries.
    for (auto&& [k, v] : root) {
        const bool block = (v.is_table() && !v.as_table()->is_inline()) || v.is_array_of_tables();
        if (block && (firstTable == 0 || v.source().begin.line < firstTable)) firstTable = v.source().begin.line;
    }
    // A line added after a [table] header would belong to that table, hence the place before the
    // first one.
    const std::string line = key + " = " + value + "\n";
    // A last line without a newline is ended first, or the new entry would run on from it.
    if (firstTable == 0) return text + (text.empty() || text.back() == '\n' ? "" : "\n") + line;
    const std::size_t at = byteOffset(text, firstTable, 1);
    return text.substr(0, at) + line + text.substr(at);
}

// The table a file's entries make with key set to value (a fresh file's contents).
toml::table withEntry(toml::table root, const std::string& key, const std::string& value) {
    // The little parsed table lives until the end of this statement, long enough for its node to
    // be copied into root.
    root.insert_or_assign(key, *toml::parse(key + " = " + value).get(key));
    return root;
}

// The parsed text; a text that is not TOML gives an empty table, or with
// marked a table that no settings equal (a key no entry has).
toml::table parseOrEmpty(const std::string& text, bool marked = false) {
    try {
        return toml::parse(text);
    } catch (const toml::parse_error&) {
        toml::table t;
        // With the mark, an edit that broke the syntax cannot pass saveSetting's comparison as an
        // empty file.
        if (marked) t.insert("not TOML", true);
        return t;
    }
}

}  // namespace

const char* tagColoursName(TagColours colours) { return kTagColourNames[static_cast<int>(colours)]; }

const char* filterName(PictureFilter filter) { return kFilterNames[static_cast<int>(filter)]; }

std::string keySettingName(HostKey action) { return std::string("key-") + kKeyActionNames[static_cast<int>(action)]; }

// On false, w and h may already have been written: "640xabc" sets w before the second half fails.
bool parseWindowSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        const std::string a = text.substr(0, x), b = text.substr(x + 1);
        // stoi would take a leading plus sign, so it is refused here; a minus sign gets through to
        // the range check at the end.
        if (a.empty() || b.empty() || a[0] == '+' || b[0] == '+') return false;
        w = std::stoi(a, &used);
        // stoi stops at the first character that is no digit, so the count must cover the whole
        // part: in "1280x720x2" the second part is "720x2", of which only 3 of 5 characters are
        // used.
        if (used != a.size()) return false;
        h = std::stoi(b, &used);
        if (used != b.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    return w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

std::string settingsPath(const char* xdgConfigHome, const char* home) {
    fs::path base;
    // An unset, empty or relative value falls through to the home folder.
    if (xdgConfigHome && fs::path(xdgConfigHome).is_absolute()) base = xdgConfigHome;
    else if (home && fs::path(home).is_absolute()) base = fs::path(home) / ".config";
    else return "";
    return (base / "vantorix" / "settings.toml").string();
}

std::string faultNotice(const SettingsFile& file) {
    if (file.faults.empty()) return "";
    // A fault of the whole file ends loadSettings at once, so it can only be the first and sole
    // fault.
    if (file.faults[0].name.empty()) return "Settings file not read: defaults used (see the terminal)";
    std::string names;
    for (const SettingsFault& f : file.faults) names += (names.empty() ? "" : ", ") + f.name;
    return "Settings not used: " + names + " (see the terminal)";
}

std::vector<std::string> settingNames() {
    std::vector<std::string> names;
    for (const Entry& e : entries()) names.push_back(e.name);
    return names;
}

SettingsFile loadSettings(const std::string& path) {
    SettingsFile f;
    f.path = path;
    if (path.empty()) return f;
    std::string bytes;
    const FileFault fault = readFileNoCase(path, kSettingsFileLimit, bytes);
    if (fault == FileFault::Missing) return f;
    // From here on, a return without text leaves exists set and text empty, the state in which
    // saveSetting refuses to write.
    f.exists = true;
    if (fault == FileFault::TooLarge) {
        f.faults.push_back({"", path + " is larger than " + std::to_string(kSettingsFileLimit / 1024) +
                                    " KiB: the defaults are used"});
        return f;
    }
    if (fault != FileFault::None) {
        f.faults.push_back({"", path + " " + faultText(fault) + ": the defaults are used"});
        return f;
    }
    toml::table parsed;
    try {
        parsed = toml::parse(bytes, path);
    } catch (const toml::parse_error& e) {
        f.faults.push_back({"", path + ":" + std::to_string(e.source().begin.line) + ": not TOML (" +
                                    std::string(e.description()) + "): the defaults are used"});
        return f;
    }
    // Kept only once the parse has succeeded, since saveSetting edits this text by the parser's
    // positions.
    f.text = std::move(bytes);
    readEntries(parsed, fs::path(path).parent_path(), f.settings, &f.faults);
    return f;
}

SettingsSave saveSetting(SettingsFile& file, const std::string& key, const Settings& now) {
    SettingsSave result;
    const Entry* entry = findEntry(key);
    if (!entry) {
        result.why = key + " is not a setting";
        return result;
    }
    if (file.path.empty()) {
        result.why = "there is no settings folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return result;
    }
    // A missing file passes this test and is built up from empty text.
    if (file.exists && !file.text) {
        result.why = file.path + " could not be read as settings, so it is kept as it is";
        return result;
    }
    // Only this entry is taken from now; other differences between now and the file are not saved.
    const std::string value = entry->write(now);
    const std::string before = file.text.value_or("");
    const toml::table root = parseOrEmpty(before);
    std::string text = editedText(before, root, key, value);
    // The edit must change that one entry and nothing else; where it does not
    // (a layout the edit cannot follow), the file is written afresh.
    const toml::table wanted = withEntry(root, key, value);
    // Tables compare by content, not by layout, so this catches a changed neighbour or a misplaced
    // line but not a comment.
    if (parseOrEmpty(text, true) != wanted) {
        std::ostringstream out;
        out << wanted << '\n';
        text = out.str();
        result.rewritten = true;
    }
    // A failure here is not reported by itself; the result of replaceFile decides.
    std::error_code made, ec;
    fs::create_directories(fs::path(file.path).parent_path(), made);
    // A settings file that is a link (to a file kept with the player's other
    // settings) stays a link: its target is what is written.
    std::string target = file.path;
    // For a link whose target is missing, canonical sets ec, and the save ends below before
    // anything is written.
    if (fs::is_symlink(fs::symlink_status(file.path, made))) target = fs::canonical(file.path, ec).string();
    if (ec || !replaceFile(target, text, result.why)) {
        if (ec) result.why = file.path + ": " + ec.message();
        // Nothing was replaced, so the old layout still stands and the caller must not announce
        // its loss.
        result.rewritten = false;
        return result;
    }
    file.text = text;
    file.exists = true;
    // Reading back from the text makes the settings match the file, rounding included: a
    // sensitivity of 1.256 is written, and now held, as 1.26. No fault list is passed, so entries
    // that were already bad are not reported again.
    readEntries(parseOrEmpty(text), fs::path(file.path).parent_path(), file.settings, nullptr);
    result.saved = true;
    return result;
}

}  // namespace vx
