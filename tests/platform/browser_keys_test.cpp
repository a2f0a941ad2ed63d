#include <gtest/gtest.h>

#include "platform/browser_keys.h"
#include "platform/host.h"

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

}  // namespace
}  // namespace vx
