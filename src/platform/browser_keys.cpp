#include "platform/browser_keys.h"

#include "platform/host.h"

namespace vx {

namespace {

bool isEnter(const DomKey& k) { return k.key == "Enter" || k.code == "NumpadEnter"; }

// "Numpad0".."Numpad9": the keypad digits, whatever Num Lock makes of their key name.
char keypadDigit(const std::string& code) {
    if (code.size() == 7 && code.compare(0, 6, "Numpad") == 0 && code[6] >= '0' && code[6] <= '9') return code[6];
    return 0;
}

}  // namespace

// As in the window host: Alt+Enter toggles full screen, Ctrl+F10 lets the mouse
// go; Esc, Enter and Backspace are their control characters; a keypad digit types
// its digit with Num Lock on or off; a key that types one printable ASCII
// character gives that character. Ctrl or Meta combinations type nothing (they
// stay the browser's), except Ctrl+Alt, which is how some systems report AltGr.
DomKeyResult mapDomKey(const DomKey& k) {
    if (isEnter(k) && k.alt) return {DomKeyAction::ToggleFullscreen, ""};
    if (k.key == "F10" && k.ctrl) return {DomKeyAction::ReleaseMouse, ""};
    auto key = [](const std::string& s) { return DomKeyResult{DomKeyAction::Keystroke, s}; };
    if (k.key == "Escape") return key(kKeyEsc);
    if (isEnter(k)) return key(kKeyEnter);
    if (k.key == "Backspace") return key(kKeyBackspace);
    if (char d = keypadDigit(k.code)) return key(std::string(1, d));
    if ((k.ctrl || k.meta) && !k.alt) return {};
    if (k.key.size() == 1 && k.key[0] >= 32 && k.key[0] <= 126) return key(k.key);
    return {};
}

}  // namespace vx
