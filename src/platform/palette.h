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

// A 6-bit level widened to 8 bits: the nearest 8-bit value to the level's
// brightness v / 63, so 0 stays 0, 63 becomes 255 and every level between is as
// exact as 8 bits allow (copying the top bits down instead is off by one on ten
// levels). Narrowing back by a shift of 2 gives every level again.
uint8_t widenLevel(uint8_t v);

// The standard 256-colour palette the display starts with (VGA mode 13h default).
Palette defaultPalette();

}  // namespace vx
