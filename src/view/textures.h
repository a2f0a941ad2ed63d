// Texture lookups and the depth floor the ship renderer projects with.
#pragma once

#include <cstdint>

#include "core/game.h"

namespace vx {

// Ship centres and face vertices nearer than this are projected as if at this depth.
constexpr int16_t kMinProjectDepth = 10;

inline int16_t atLeastMinDepth(int16_t d) { return d < kMinProjectDepth ? kMinProjectDepth : d; }

// The loaded texture of number t, or none when t names no loaded image.
inline const Sprite* loadedTexture(const Game& g, int16_t t) {
    if (t < 1 || t > g.textureCount || !g.textureImages.inRange(t)) return nullptr;
    return &g.textureImages(t);
}

}  // namespace vx
