// Which key does what for the layer above the game: each HostKey is bound to
// one key of a small set, keys that type no character (F-keys, Home, End,
// Insert, Delete, PgUp, PgDn, Pause, and Down, the help's page key unless the
// player moves it). The game's own commands are all typed characters, so none
// of these keys is a game command and a binding never changes what the game
// does with a key. While a panel takes the input the arrows are its own,
// whatever Down is bound to; the other arrows are left out.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/present_hook.h"

namespace vx {

enum class BindableKey {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Home, End, Insert, Delete, PageUp, PageDown, Pause, Down
};
inline constexpr int kBindableKeyCount = 20;

inline constexpr int kHostKeyCount = 11;  // every HostKey

// The key of each HostKey, by the HostKey's number.
using KeyBindings = std::array<BindableKey, kHostKeyCount>;

// F1 help, F2 tags, F3 arrows, Pause, F10 menu, F5 quick save, F9 quick load,
// F12 screenshot, PgDn slower, PgUp faster, Down the help's next page.
KeyBindings defaultKeyBindings();

// "F1", "Home", "PageUp", "Down"..., as the settings file and the panel name them.
const char* bindableKeyName(BindableKey key);
std::optional<BindableKey> bindableKeyNamed(const std::string& name);

// Binds action to key; the action that had key gets action's old key, so every
// action keeps a key of its own.
void bindKey(KeyBindings& bindings, HostKey action, BindableKey key);

// The action bound to key, if any.
std::optional<HostKey> actionOf(const KeyBindings& bindings, BindableKey key);

}  // namespace vx
