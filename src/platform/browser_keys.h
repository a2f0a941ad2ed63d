// The browser host's keyboard: a DOM keydown (its key and code names and the
// modifiers held) to the keystroke the game reads, the same keystrokes the
// window host delivers for the same keys.
#pragma once

#include <optional>
#include <string>

#include "platform/host_keys.h"
#include "platform/present_hook.h"

namespace vx {

struct DomKey {
    std::string key;   // KeyboardEvent.key: "a", "Q", "Enter", "Escape", "End"...
    std::string code;  // KeyboardEvent.code: "KeyA", "Numpad1", "NumpadEnter"...
    bool ctrl = false, alt = false, meta = false;
};

// What a keydown asks of the host beyond a keystroke.
enum class DomKeyAction { None, Keystroke, ToggleFullscreen, ReleaseMouse };

struct DomKeyResult {
    DomKeyAction action = DomKeyAction::None;
    std::string keystroke;  // for Keystroke
    // The browser acts on the key as well: its own shortcuts (Ctrl or Meta
    // combinations, the F-keys) stay its own while the game gets the keystroke.
    bool browserToo = false;
};

DomKeyResult mapDomKey(const DomKey& k);

// The key a binding can name, by its code (so a keyboard layout changes nothing).
std::optional<BindableKey> domBindableKey(const DomKey& k);
// The keys of the layer above the game (help, tags, pause, the menu...), bound
// as in the window; with Ctrl, the menu's key does nothing (Ctrl+F10 is the mouse's).
std::optional<HostKey> domHostKey(const DomKey& k, const KeyBindings& bindings);
// The keys that drive a panel of that layer.
std::optional<PanelKey> domPanelKey(const DomKey& k);

}  // namespace vx
