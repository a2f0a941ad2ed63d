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

// The tags' colours, a pair told apart with any common colour-vision
// deficiency (and by the tags' shapes without colour at all).
struct TagPair {
    Rgb own, enemy;
};
inline constexpr TagPair kBlueOrange{{58, 139, 255}, {230, 159, 0}};
inline constexpr TagPair kBlueYellow{{58, 139, 255}, {240, 228, 66}};
inline constexpr TagPair kSkyVermilion{{86, 180, 233}, {213, 94, 0}};

// The default pair: the player's ships and the enemy's.
inline constexpr Rgb kFriendColour = kBlueOrange.own;
inline constexpr Rgb kEnemyColour = kBlueOrange.enemy;
inline constexpr Rgb kTextColour{254, 250, 230};    // notices and the help text
inline constexpr Rgb kHintColour{151, 229, 253};    // the move placement hint
inline constexpr Rgb kPausedColour{255, 214, 10};   // "PAUSED" and the help title
inline constexpr Rgb kBackingColour{10, 14, 26};    // behind texts, mixed with the picture
inline constexpr Rgb kFrameColour{118, 134, 175};   // the help panel's border

}  // namespace vx
