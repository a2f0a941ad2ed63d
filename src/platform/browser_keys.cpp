#include "platform/browser_keys.h"

#include "platform/host.h"
#include "platform/host_input.h"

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
// go; Esc, Enter, Backspace and Tab are their control characters; a keypad digit
// types its digit with Num Lock on or off; a key that types one printable ASCII
// character gives that character; any other key of the PC keyboard gives
// character 0 and its scan code. Ctrl+Alt is how some systems report AltGr, so
// it types the character it names.
DomKeyResult mapDomKey(const DomKey& k) {
    if (isEnter(k) && k.alt) return {DomKeyAction::ToggleFullscreen, "", false};
    if (k.key == "F10" && k.ctrl) return {DomKeyAction::ReleaseMouse, "", false};
    const bool shortcut = (k.ctrl || k.meta) && !k.alt;
    auto key = [&](const std::string& s, bool browserToo) { return DomKeyResult{DomKeyAction::Keystroke, s, browserToo}; };
    if (k.key == "Escape") return key(kKeyEsc, false);
    if (isEnter(k)) return key(kKeyEnter, false);
    if (k.key == "Backspace") return key(kKeyBackspace, false);
    if (k.key == "Tab") return key(kKeyTab, false);
    if (char d = keypadDigit(k.code)) return key(std::string(1, d), false);
    if (!shortcut && k.key.size() == 1 && k.key[0] >= 32 && k.key[0] <= 126) return key(k.key, false);
    const PcKey* pc = pcKeyByDomCode(k.code);
    if (!pc) return {};
    const bool fKey = k.code.size() >= 2 && k.code[0] == 'F' && k.code[1] >= '1' && k.code[1] <= '9';
    return key(scanCodeKeystroke(*pc), shortcut || fKey);
}

// The DOM names these keys' codes as the settings file names the keys, but
// for the Down arrow ("ArrowDown").
std::optional<BindableKey> domBindableKey(const DomKey& k) {
    return bindableKeyNamed(k.code == "ArrowDown" ? "Down" : k.code);
}

std::optional<HostKey> domHostKey(const DomKey& k, const KeyBindings& bindings) {
    const std::optional<BindableKey> key = domBindableKey(k);
    if (!key) return std::nullopt;
    const std::optional<HostKey> action = actionOf(bindings, *key);
    if (action == HostKey::Menu && k.ctrl) return std::nullopt;
    return action;
}

std::optional<PanelKey> domPanelKey(const DomKey& k) {
    const std::string& c = k.code;
    if (c == "ArrowUp") return PanelKey::Up;
    if (c == "ArrowDown" || c == "Tab") return PanelKey::Down;
    if (c == "ArrowLeft") return PanelKey::Left;
    if (c == "ArrowRight") return PanelKey::Right;
    if (isEnter(k) && !k.alt) return PanelKey::Enter;
    if (c == "Escape") return PanelKey::Back;
    if (c == "Backspace") return PanelKey::Erase;
    return std::nullopt;
}

}  // namespace vx
