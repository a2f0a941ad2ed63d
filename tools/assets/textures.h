// The 64x64 textures of ship faces, shots and explosions, by texture number.
// The player's classes wear red and black, the enemy's gold and grey.
#pragma once

#include <vector>

#include "image.h"

namespace vxa {

// Texture numbers as the models and class files use them.
enum TextureNumber {
    kTexFighterHull = 1,
    kTexWarshipHull = 2,
    kTexRaiderHull = 3,
    kTexFactoryHull = 4,
    kTexEngine = 5,
    kTexCanopy = 6,
    kTexUnderside = 7,  // the player's ships
    kTexShotGreen = 8,
    kTexShotFire = 9,
    kTexExplosion1 = 10,
    kTexExplosion2 = 11,
    kTexExplosion3 = 12,
    kTexShotGold = 13,
    kTexWing = 14,
    kTexHangar = 15,
    kTexEnemyUnderside = 16,
    kTextureCount = 16,
};

// Entry 0 is empty; entries 1..kTextureCount are the textures.
std::vector<Image> makeTextures();

}  // namespace vxa
