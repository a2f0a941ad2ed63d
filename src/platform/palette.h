// 256 colours of 6-bit red, green, blue, and the palette fades.
#pragma once

#include <array>
#include <cstdint>

namespace vx {

using Palette = std::array<uint8_t, 768>;  // r, g, b per colour, each 0..63

class Host;
struct Screen;

// Sets the palette screen shows, at once.
void setPalette(Host& host, Screen& screen, const Palette& palette);
// Fades the screen palette to one colour, at the retrace pace (about half a second).
void fadeToColour(Host& host, Screen& screen, int red, int green, int blue);
// Fades the screen palette from what it shows now to palette.
void fadeIn(Host& host, Screen& screen, const Palette& palette);

// The standard 256-colour palette the display starts with (VGA mode 13h default).
Palette defaultPalette();

}  // namespace vx
