// The overlay's own colours. They never come from the game's palette, which fades
// and changes; each has a channel that no palette colour widens to (palette
// values are multiples of 255/63), so a picture tells overlay pixels apart.
#pragma once

#include <cstdint>

namespace vx {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kFriendColour{58, 139, 255};   // the player's ships
inline constexpr Rgb kEnemyColour{255, 67, 59};     // the enemy's ships
inline constexpr Rgb kTextColour{254, 250, 230};    // notices and the help text
inline constexpr Rgb kHintColour{151, 229, 253};    // the move placement hint
inline constexpr Rgb kPausedColour{255, 214, 10};   // "PAUSED" and the help title
inline constexpr Rgb kBackingColour{10, 14, 26};    // behind texts, mixed with the picture
inline constexpr Rgb kFrameColour{118, 134, 175};   // the help panel's border

}  // namespace vx
