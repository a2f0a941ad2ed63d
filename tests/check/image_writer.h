// Small 8-bit BMP and PCX files for fixtures: w x h pixels, pixel (x, y) =
// (x + y) AND 255, and a palette given as 6-bit values (written as 8-bit, v * 4).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/palette.h"

namespace vx::test {

std::vector<uint8_t> bmpFile(int w, int h, const Palette& palette);
std::vector<uint8_t> pcxFile(int w, int h, const Palette& palette);
// A palette of 64 grey steps, repeated.
Palette greyPalette();

}  // namespace vx::test
