// The words a replay script names keystrokes with, one for every keystroke a
// host can give the game: a printable character stands for itself; Esc, Enter,
// Backspace and Tab are their names; a keystroke of character 0 (a key that
// types no character: arrows, F-keys, Home...; or a letter the game cannot
// type) is the name of its key where it has one (Up, F1, PgDn...), else
// "scan N" with its scan code N (0..255) in decimal. "scan N" is read for the
// named keys too.
#pragma once

#include <optional>
#include <string>

namespace vx {

// The script word of a keystroke, or nothing for a string that is no keystroke.
std::optional<std::string> scriptKeyName(const std::string& key);
// The keystroke a script word names, or nothing when it names none.
std::optional<std::string> keyOfScriptName(const std::string& word);

}  // namespace vx
