// The mouse cursor sprite: an X of colour 4 with a filled centre of colour 1.
#include "data/cursor.h"

#include <array>

#include "core/game.h"
#include "platform/host.h"

namespace vx {

void makeCursorSprite(Game& g) {
    static constexpr std::array<std::array<uint8_t, 8>, 8> pattern{{
        {4, 0, 0, 0, 0, 0, 0, 4},
        {0, 4, 0, 0, 0, 0, 4, 0},
        {0, 0, 4, 1, 1, 4, 0, 0},
        {0, 0, 1, 1, 1, 1, 0, 0},
        {0, 0, 1, 1, 1, 1, 0, 0},
        {0, 0, 4, 1, 1, 4, 0, 0},
        {0, 4, 0, 0, 0, 0, 4, 0},
        {4, 0, 0, 0, 0, 0, 0, 4},
    }};
    // Drawn on the visible screen, where it stays until start-up clears it.
    Layer& screen = g.screen.visible;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) setPixel(screen, x, y, pattern[y][x]);
    copyToSprite(screen, 0, 0, 7, 7, g.cursorSprite);
}

}  // namespace vx
