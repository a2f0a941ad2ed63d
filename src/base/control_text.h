// Text from files and command lines shown to a person: a control character in
// it is written as \xNN, never sent to the terminal as it is.
#pragma once

#include <string>
#include <string_view>

namespace vx {

// text with every control character (0..31 and DEL) written as \xNN.
std::string escapeControls(std::string_view text);

}  // namespace vx
