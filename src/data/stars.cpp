// The star field: 1500 stars on a sphere of radius 100 around (0, 0, 100),
// placed by the random source, about one in ten marked with colour 1.
#include "data/stars.h"

#include "base/angles.h"
#include "core/game.h"
#include "base/numbers.h"
#include "core/random.h"
#include "platform/host.h"
#include "platform/text_screen.h"

namespace vx {

void generateStars(Game& g) {
    textPrint(g.screen, "Stars: ");
    g.starCount = kStarCount;
    g.stars.size(kStarCount);
    for (int s = 1; s <= kStarCount; ++s) {
        const int16_t a = round16(nextRandom(g) * 360 + 1);
        const int16_t b = round16(nextRandom(g) * 360 + 1);
        const Point16 p = rotatePoint(g.cosTable, 0, 0, 100, a, b, 0);
        Star& star = g.stars(s);
        star = {p.x, p.y, add16(p.z, 100), 255};
        if (floor32(nextRandom(g) * 10 + 1) == 1) star.colour = 1;
    }
    textPrint(g.screen, "Done");
    textNewLine(g.screen);
}

}  // namespace vx
