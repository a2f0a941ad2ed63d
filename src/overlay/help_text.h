// The help panel's lines: every control of the game and of the overlay, and what
// the markers and texts on the screen mean.
#pragma once

#include <span>
#include <string_view>

namespace vx {

struct HelpLine {
    std::string_view text;
    bool heading = false;
};

std::span<const HelpLine> helpLines();

}  // namespace vx
