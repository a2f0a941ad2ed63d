/*
 * Translates keystroke strings to script words and back. Both directions use the same four named
 * keys, the same printable range 32..126 and one shared table, so a word made from a keystroke
 * reads back as that keystroke.
 */
#include "platform/script_keys.h"

#include <charconv>

#include "platform/host.h"

namespace vx {

namespace {

// Keys that type no character, by their PC scan code.
struct NamedCode {
    const char* name;
    unsigned char code;
};

// Searched by code one way and by name the other, so neither column may hold duplicates: the first
// match would hide the second.
constexpr NamedCode kNamedCodes[] = {
    {"F1", 0x3B},   {"F2", 0x3C},    {"F3", 0x3D},   {"F4", 0x3E},    {"F5", 0x3F},   {"F6", 0x40},
    {"F7", 0x41},   {"F8", 0x42},    {"F9", 0x43},   {"F10", 0x44},   {"F11", 0x85},  {"F12", 0x86},
    {"Home", 0x47}, {"Up", 0x48},    {"PgUp", 0x49}, {"Left", 0x4B},  {"Right", 0x4D}, {"End", 0x4F},
    {"Down", 0x50}, {"PgDn", 0x51},  {"Insert", 0x52}, {"Delete", 0x53},
};

constexpr const char* kScanWord = "scan ";

// The zero byte is built by count, since a plain "\0" literal would convert to an empty string.
std::string extended(unsigned char code) { return std::string(1, '\0') + static_cast<char>(code); }

}  // namespace

std::optional<std::string> scriptKeyName(const std::string& key) {
    if (key == kKeyEsc) return "Esc";
    if (key == kKeyEnter) return "Enter";
    if (key == kKeyBackspace) return "Backspace";
    if (key == kKeyTab) return "Tab";
    if (key.size() == 1 && key[0] >= 32 && key[0] <= 126) return key;
    if (key.size() == 2 && key[0] == '\0') {
        // Unsigned, so that F11's 0x85 compares as 133 and not as a negative char.
        const auto code = static_cast<unsigned char>(key[1]);
        for (const NamedCode& n : kNamedCodes)
            if (n.code == code) return std::string(n.name);
        return kScanWord + std::to_string(code);
    }
    return std::nullopt;
}

std::optional<std::string> keyOfScriptName(const std::string& word) {
    if (word == "Esc") return kKeyEsc;
    if (word == "Enter") return kKeyEnter;
    if (word == "Backspace") return kKeyBackspace;
    if (word == "Tab") return kKeyTab;
    if (word.size() == 1 && word[0] >= 32 && word[0] <= 126) return word;
    for (const NamedCode& n : kNamedCodes)
        if (word == n.name) return extended(n.code);
    const std::string scan = kScanWord;
    if (word.compare(0, scan.size(), scan) == 0) {
        // Plain decimal digits only: no sign, no blanks.
        const char* first = word.data() + scan.size();
        const char* last = word.data() + word.size();
        unsigned code = 0;
        const auto [end, ec] = std::from_chars(first, last, code);
        // Turns down "scan " without digits, "scan 7x" for its tail and "scan 300" for its size; a
        // number too big for unsigned fails through ec. Leading zeros pass: "scan 072" is the same
        // keystroke as Up.
        if (first != last && *first >= '0' && *first <= '9' && ec == std::errc{} && end == last && code <= 255)
            return extended(static_cast<unsigned char>(code));
    }
    return std::nullopt;
}

}  // namespace vx
