#include <gtest/gtest.h>

#include "platform/browser_keys.h"
#include "platform/host.h"
#include "platform/host_keys.h"

namespace vx {
namespace {

// The page's keydown events give the keystrokes the window host gives for the
// same keys on the same keyboard.
TEST(BrowserKeysTest, KeydownsGiveTheWindowHostsKeystrokes) {
    using A = DomKeyAction;
    const auto ext = [](int code) { return std::string(1, '\0') + static_cast<char>(code); };
    struct Case {
        DomKey in;
        A action;
        std::string keystroke;
        bool browserToo = false;
    } cases[] = {
        {{"a", "KeyA"}, A::Keystroke, "a"},
        {{"Q", "KeyQ"}, A::Keystroke, "Q"},  // shifted: the character typed
        {{" ", "Space"}, A::Keystroke, " "},
        {{"~", "Backquote"}, A::Keystroke, "~"},
        {{"0", "Digit0"}, A::Keystroke, "0"},
        {{"Escape", "Escape"}, A::Keystroke, kKeyEsc},
        {{"Enter", "Enter"}, A::Keystroke, kKeyEnter},
        {{"Enter", "NumpadEnter"}, A::Keystroke, kKeyEnter},
        {{"Backspace", "Backspace"}, A::Keystroke, kKeyBackspace},
        {{"Tab", "Tab"}, A::Keystroke, "\t"},
        // Keypad digits type their digit with Num Lock on or off.
        {{"4", "Numpad4"}, A::Keystroke, "4"},
        {{"ArrowLeft", "Numpad4"}, A::Keystroke, "4"},
        {{"Insert", "Numpad0"}, A::Keystroke, "0"},
        {{"+", "NumpadAdd"}, A::Keystroke, "+"},
        // Keys without a character give character 0 and the PC scan code; the
        // browser keeps its own F-keys and Ctrl or Meta shortcuts as well.
        {{"ArrowLeft", "ArrowLeft"}, A::Keystroke, ext(0x4B)},
        {{"End", "End"}, A::Keystroke, ext(0x4F)},
        {{"F1", "F1"}, A::Keystroke, ext(0x3B), true},
        {{"F5", "F5"}, A::Keystroke, ext(0x3F), true},
        {{"\xc3\xa9", "Digit2"}, A::Keystroke, ext(0x03)},  // a character outside ASCII
        {{"r", "KeyR", true}, A::Keystroke, ext(0x13), true},  // Ctrl+R
        {{"c", "KeyC", false, false, true}, A::Keystroke, ext(0x2E), true},
        {{"@", "KeyQ", true, true}, A::Keystroke, "@"},  // AltGr reported as Ctrl+Alt
        {{"x", "KeyX", false, true}, A::Keystroke, "x"},
        // Keys the PC keyboard gives no keystroke for.
        {{"Shift", "ShiftLeft"}, A::None, ""},
        {{"CapsLock", "CapsLock"}, A::None, ""},
        {{"Delete", "NumpadDecimal"}, A::None, ""},
        // The window host's own keys.
        {{"Enter", "Enter", false, true}, A::ToggleFullscreen, ""},
        {{"F10", "F10", true}, A::ReleaseMouse, ""},
        {{"F10", "F10"}, A::Keystroke, ext(0x44), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + c.in.key + " code " + c.in.code);
        DomKeyResult r = mapDomKey(c.in);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.keystroke, c.keystroke);
        EXPECT_EQ(r.browserToo, c.browserToo);
    }
}

// The layer above the game sees the same physical keys as in the window, as
// bound (by their code, so a keyboard layout changes nothing); Ctrl with the
// menu's key stays the mouse's.
TEST(BrowserKeysTest, LayerAndPanelKeysGoByTheKeysCode) {
    const std::pair<DomKey, std::optional<HostKey>> hostKeys[] = {
        {{"F1", "F1"}, HostKey::Help},          {{"F2", "F2"}, HostKey::Tags},
        {{"F3", "F3"}, HostKey::Pointers},      {{"Pause", "Pause"}, HostKey::Pause},
        {{"F5", "F5"}, HostKey::QuickSave},     {{"F9", "F9"}, HostKey::QuickLoad},
        {{"F12", "F12"}, HostKey::Screenshot},  {{"PageUp", "PageUp"}, HostKey::Faster},
        {{"PageDown", "PageDown"}, HostKey::Slower}, {{"F10", "F10"}, HostKey::Menu},
        {{"F10", "F10", true}, std::nullopt},   {{"a", "KeyA"}, std::nullopt},
    };
    for (const auto& [in, want] : hostKeys) EXPECT_EQ(domHostKey(in, defaultKeyBindings()), want) << in.code;
    // Rebound: the help on Home (F1 then does nothing), the menu on F4 (F10
    // then does nothing, Ctrl+F4 neither), the tags and arrows swapped.
    KeyBindings moved = defaultKeyBindings();
    bindKey(moved, HostKey::Help, BindableKey::Home);
    bindKey(moved, HostKey::Menu, BindableKey::F4);
    bindKey(moved, HostKey::Tags, BindableKey::F3);
    const std::pair<DomKey, std::optional<HostKey>> rebound[] = {
        {{"Home", "Home"}, HostKey::Help},  {{"F1", "F1"}, std::nullopt},     {{"F4", "F4"}, HostKey::Menu},
        {{"F10", "F10"}, std::nullopt},     {{"F4", "F4", true}, std::nullopt}, {{"F3", "F3"}, HostKey::Tags},
        {{"F2", "F2"}, HostKey::Pointers},  {{"End", "Numpad1"}, std::nullopt},
    };
    for (const auto& [in, want] : rebound) EXPECT_EQ(domHostKey(in, moved), want) << in.code;
    const std::pair<DomKey, std::optional<PanelKey>> panelKeys[] = {
        {{"ArrowUp", "ArrowUp"}, PanelKey::Up},        {{"Tab", "Tab"}, PanelKey::Down},
        {{"ArrowLeft", "ArrowLeft"}, PanelKey::Left},  {{"Enter", "NumpadEnter"}, PanelKey::Enter},
        {{"Escape", "Escape"}, PanelKey::Back},        {{"Enter", "Enter", false, true}, std::nullopt},
        {{"Backspace", "Backspace"}, PanelKey::Erase}, {{"4", "Numpad4"}, std::nullopt},
    };
    for (const auto& [in, want] : panelKeys) EXPECT_EQ(domPanelKey(in), want) << in.code;
}

}  // namespace
}  // namespace vx
