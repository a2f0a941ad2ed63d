// The game's own 8x8 font, printable ASCII 32..126.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/raster.h"

namespace vx {

// Row bitmaps of the glyph for character ch (bit 7 = leftmost pixel); blank for
// characters outside the font.
const std::array<uint8_t, 8>& glyph(unsigned char ch);
// Draws text with its top-left corner at (x, y) in colour; background transparent.
void drawText(Layer& layer, int x, int y, std::string_view text, int colour);

}  // namespace vx
