/*
 * Keeps the table that says which key triggers which action, and turns keys into names and back.
 * The table is indexed by action, so actionOf has to search it for a key; defaultKeyBindings fills
 * it with distinct keys and bindKey swaps entries to keep them distinct.
 */
#include "platform/host_keys.h"

namespace vx {

namespace {

// In the order of BindableKey, whose numbers index this array in both directions.
constexpr const char* kNames[kBindableKeyCount] = {"F1",  "F2",   "F3",  "F4",     "F5",     "F6",     "F7",
                                                   "F8",  "F9",   "F10", "F11",    "F12",    "Home",   "End",
                                                   "Insert", "Delete", "PageUp", "PageDown", "Pause", "Down"};

}  // namespace

KeyBindings defaultKeyBindings() {
    // Zeroed entries mean F1, so an action not set below would share Help's key.
    KeyBindings b{};
    auto set = [&](HostKey a, BindableKey k) { b[static_cast<size_t>(a)] = k; };
    set(HostKey::Help, BindableKey::F1);
    set(HostKey::Tags, BindableKey::F2);
    set(HostKey::Pointers, BindableKey::F3);
    set(HostKey::Pause, BindableKey::Pause);
    set(HostKey::Menu, BindableKey::F10);
    set(HostKey::QuickSave, BindableKey::F5);
    set(HostKey::QuickLoad, BindableKey::F9);
    set(HostKey::Screenshot, BindableKey::F12);
    set(HostKey::Slower, BindableKey::PageDown);
    set(HostKey::Faster, BindableKey::PageUp);
    set(HostKey::HelpPage, BindableKey::Down);
    return b;
}

const char* bindableKeyName(BindableKey key) { return kNames[static_cast<int>(key)]; }

std::optional<BindableKey> bindableKeyNamed(const std::string& name) {
    for (int i = 0; i < kBindableKeyCount; ++i)
        if (name == kNames[i]) return static_cast<BindableKey>(i);
    return std::nullopt;
}

void bindKey(KeyBindings& bindings, HostKey action, BindableKey key) {
    const auto a = static_cast<size_t>(action);
    // Must run before the assignment below, while bindings[a] still holds the old key. With the
    // defaults, binding Help to F5 first gives QuickSave F1.
    for (BindableKey& k : bindings)
        if (k == key) k = bindings[a];
    bindings[a] = key;
}

std::optional<HostKey> actionOf(const KeyBindings& bindings, BindableKey key) {
    for (size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i] == key) return static_cast<HostKey>(i);
    return std::nullopt;
}

}  // namespace vx
