// What the player sees: the four 320x200 layers, the palette the display shows
// and the text screen's cursor. The game owns its Screen; a host only shows it.
#pragma once

#include <string>

#include "platform/palette.h"
#include "platform/raster.h"

namespace vx {

// The 40x25 text screen's state (see text_screen.h).
struct TextScreen {
    int row = 1;
    int column = 1;
    int colour = 7;
    // Everything printed, in order, line ends where the program ends lines; kept
    // only when keepTranscript is set (by a tool that writes it, or a test). The
    // game prints on every frame, so a transcript kept for a whole game would
    // grow for as long as it runs.
    bool keepTranscript = false;
    std::string transcript;
};

struct Screen {
    Layer visible{};  // layer 0: video memory, what the display shows
    Layer back{};     // layer 1: the next frame is drawn here
    Layer spare{};    // layer 2: reserved, unused by the game
    Layer pick{};     // layer 3: ship numbers, for pointing at ships
    Palette palette{};  // the palette the display shows now
    TextScreen text;
};

}  // namespace vx
