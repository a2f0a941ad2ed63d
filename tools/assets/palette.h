// The game palette: colours 0-15 the standard VGA colours the interface uses,
// then ramps for hulls, fire, glass, plasma and the title sky; 255 is white.
#pragma once

#include "platform/palette.h"

namespace vxa {

// First index of each ramp and its length; a ramp runs dark to bright.
struct Ramp {
    int first;
    int length;
    // Colour at level 0..length-1, clamped.
    int at(int level) const { return first + (level < 0 ? 0 : level >= length ? length - 1 : level); }
};

inline constexpr Ramp kGrey{16, 32};    // neutral steel
inline constexpr Ramp kSteel{48, 32};   // blue steel
inline constexpr Ramp kRed{80, 32};     // red hull
inline constexpr Ramp kFire{112, 32};   // black, red, orange, yellow, white
inline constexpr Ramp kGold{144, 32};   // ochre to yellow
inline constexpr Ramp kGlass{176, 16};  // deep to light cyan
inline constexpr Ramp kGreen{192, 16};  // green plasma
inline constexpr Ramp kBlue{208, 16};   // engine and plasma blue
inline constexpr Ramp kPlanet{224, 16}; // planet surface
inline constexpr Ramp kNebula{240, 15}; // violet sky glow
inline constexpr int kWhite = 255;

vx::Palette gamePalette();

}  // namespace vxa
