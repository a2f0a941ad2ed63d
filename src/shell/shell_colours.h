// The shell's colours besides the overlay's: like those, each has a channel that
// no palette colour widens to, so a picture tells shell pixels apart.
#pragma once

#include "overlay/overlay_colours.h"

namespace vx {

inline constexpr Rgb kButtonColour{37, 47, 79};        // a button
inline constexpr Rgb kSelectedColour{199, 93, 27};      // the button the keys act on
inline constexpr Rgb kDisabledColour{111, 115, 127};    // a button's text that cannot be chosen
inline constexpr Rgb kSkyColour{5, 7, 19};              // the backdrop
inline constexpr Rgb kStarColour{211, 217, 233};        // the backdrop's stars
inline constexpr Rgb kBarColour{91, 199, 107};          // progress and seek bars

}  // namespace vx
