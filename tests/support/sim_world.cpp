/*
 * Builds battlefields by writing ships, mounts and shots straight into the game's tables, then
 * advances them with simFrame. Ships are numbered from 1 and coordinates are wrapped to 16 bits.
 * The random generator can also be run backwards, so a test can choose the next draw.
 */
#include "support/sim_world.h"

#include "base/numbers.h"
#include "sim/shots.h"
#include "sim/simulation_steps.h"

namespace vx::test {

int addShip(Game& g, int side, int classIndex, int x, int y, int z) {
    g.shipCount = static_cast<int16_t>(g.shipCount + 1);
    Ship& s = g.ships(g.shipCount);
    s = Ship{};
    s.side = static_cast<int16_t>(side);
    s.classIndex = static_cast<int16_t>(classIndex);
    s.posX = wrap16(x);
    s.posY = wrap16(y);
    s.posZ = wrap16(z);
    s.life = 100;
    return g.shipCount;
}

void armClassOne(Game& g) {
    g.modelExtent(1) = {20, 10, 30};
    g.shipClasses(1).mountCount = 4;
    for (int m = 1; m <= 4; ++m) g.mounts(1, m).barrelCount = 2;
    g.mounts(1, 1).damage = 10;
    g.mounts(1, 1).shotSpeed = 5;
}

Shot& placeShot(Game& g, int i, int m, int x, int y, int z) {
    Shot& s = g.shots(i, m, 1);
    s = Shot{};
    s.posX = wrap16(x);
    s.posY = wrap16(y);
    s.posZ = wrap16(z);
    s.active = 1;
    return s;
}

void simFrame(Game& g) {
    runSimulationSteps(g);
    updateShotsInFlight(g);
    markDestroyed(g);
}

uint32_t stateBeforeDraw(uint32_t k) {
    constexpr uint32_t kMask = 0xFFFFFF;
    constexpr uint32_t kMul = 16598013, kAdd = 12820163;
    // Inverse of the odd multiplier modulo 2^24 by Newton's iteration.
    uint32_t inv = kMul;
    // An odd number is its own inverse modulo 8, so the start has 3 correct bits and each pass
    // doubles them: 6, 12, 24, which is enough after three passes.
    for (int n = 0; n < 5; ++n) inv *= 2 - kMul * inv;
    return ((k - kAdd) * inv) & kMask;
}

}  // namespace vx::test
