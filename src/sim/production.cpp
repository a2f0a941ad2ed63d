// Production: a building factory spends one unit of the shared ore per frame
// and, once its progress reaches the build time, puts a new ship beside itself.
#include "sim/production.h"

#include <cstdint>

#include "core/game.h"
#include "base/numbers.h"
#include "core/random.h"

namespace vx {

void productionStep(Game& g, int16_t i) {
    Ship& f = g.ships(i);
    if (g.shipClasses(f.classIndex).isFactory != 1 || f.building != 1) return;

    const int16_t total = g.shipClasses(f.buildClass).buildTime;
    // With every ship entry in use a finished build cannot be placed: the factory
    // waits at its total, spending no more ore, with building still 1. Entries
    // are never freed, so in practice it waits for the rest of the game.
    const bool full = g.shipCount >= kMaxShips;
    if (full && f.buildProgress >= total) return;

    if (g.ore > 0) {
        f.buildProgress = add16(f.buildProgress, 1);
        g.ore = sub32(g.ore, 1);
    }
    if (f.buildProgress < total || full) return;

    g.shipCount = add16(g.shipCount, 1);
    Ship& n = g.ships(g.shipCount);
    // The factory's position now, before it moves in this frame.
    n.posX = f.posX;
    n.posY = f.posY;
    n.posZ = f.posZ;
    const double r1 = nextRandom(g);
    const double r2 = nextRandom(g);
    const double r3 = nextRandom(g);
    n.moveY = round16(1 - 500 * r1);
    n.moveX = round16(100 * r2 + 1);
    n.moveZ = round16(100 * r3 + 1);
    n.life = 100;
    n.side = f.side;
    n.classIndex = f.buildClass;

    f.building = 0;
    f.buildProgress = 0;
    f.buildClass = 0;
}

}  // namespace vx
