// Where a sound of the battle seems to come from: its pan from the point's place
// on the screen, its gain from the point's distance to the camera.
#pragma once

#include <cstdint>

namespace vx {

struct Game;

struct SoundPlace {
    int pan = 0;   // -100 left .. 100 right
    int gain = 0;  // 0..100
};

// Distances up to this sound at the full gain; beyond, the gain falls as 1 / distance.
inline constexpr double kFullGainDistance = 1500.0;
// A point behind the camera sounds at this share of the gain it would have in front.
inline constexpr double kBehindShare = 0.5;
// Quieter than this, a sound is not started at all.
inline constexpr int kAudibleGain = 3;

// The place of a sound of loudness gain (0..100) at world point (x, y, z) seen
// through the game's camera now.
SoundPlace placeOf(const Game& g, int16_t x, int16_t y, int16_t z, int gain);

}  // namespace vx
