// Fighting: every ship picks the lowest-numbered enemy near it, flies a random
// tactic route toward it and fires its mounts at enemies in its sectors.
#include "sim/targeting.h"

#include <array>
#include <cstdint>

#include "base/angles.h"
#include "core/game.h"
#include "base/numbers.h"
#include "core/random.h"

namespace vx {

namespace {

constexpr int kWindow = 500;
constexpr int kReadyAge = 15;

// Open window on x and y; z is not compared. The bounds are 16-bit sums and wrap,
// so near the edge of the coordinate range the window can be empty.
bool inWindow(const Ship& a, const Ship& b) {
    return sub16(a.posX, kWindow) < b.posX && b.posX < add16(a.posX, kWindow) &&
           sub16(a.posY, kWindow) < b.posY && b.posY < add16(a.posY, kWindow);
}

void acquireFrom(Game& g, int i, int16_t enemySide) {
    const int16_t count = g.shipCount;
    for (int j = 1; j <= count; ++j) {
        const Ship& e = g.ships(j);
        if (e.side == enemySide && e.destroyed == 0 && inWindow(g.ships(i), e)) {
            g.ships(i).targetShip = static_cast<int16_t>(j);
            return;
        }
    }
}

// One axis of a route: toward the target along this axis; on equal coordinates
// the old route values stay as they were.
void routeAxis(std::array<int16_t, 6>& route, int16_t self, int16_t target, int16_t scale,
               const Game& g, int tactic, int16_t TacticStep::*factor) {
    if (target == self) return;
    for (int k = 1; k <= 5; ++k) {
        const int16_t f = g.tactics(tactic, k).*factor;
        route[k] = target > self ? mul16(f, scale) : mul16(neg16(f), scale);
    }
}

int32_t sectorOf(int32_t degrees) { return floor32(degrees / 30.0); }

// One launch step of mount m. Readiness is judged on the barrel the cycle stood at
// and the shot goes into the next one; the cycle 1, 2, 3 runs past barrels the
// shot loop never visits; the jams that follow are part of the game.
void launchStep(Game& g, int i, int m) {
    const int16_t b = g.nextBarrel(i, m);
    const bool ready = b == 0 || g.shots(i, m, b).age > kReadyAge;
    const int16_t nb = b > 2 ? int16_t{1} : static_cast<int16_t>(b + 1);
    g.nextBarrel(i, m) = nb;
    Shot& shot = g.shots(i, m, nb);
    if (ready && shot.active == 0) {
        const Ship& s = g.ships(i);
        shot.active = 1;
        shot.posX = s.posX;
        shot.posY = s.posY;
        shot.posZ = s.posZ;
        shot.pitch = round16(s.pitch);
        shot.heading = round16(s.heading);
        shot.age = 0;
    }
}

}  // namespace

void acquireTargets(Game& g) {
    const int16_t count = g.shipCount;
    for (int i = 1; i <= count; ++i) {
        if (g.ships(i).destroyed != 0) continue;
        if (g.ships(i).side == 1) acquireFrom(g, i, 0);
        if (g.ships(i).side == 0) acquireFrom(g, i, 1);
    }
}

void planAttackRoutes(Game& g) {
    const int16_t count = g.shipCount;
    for (int i = 1; i <= count; ++i) {
        Ship& s = g.ships(i);
        if (s.destroyed != 0 || s.targetShip <= 0 || s.routeActive != 0) continue;
        const Ship& t = g.ships(s.targetShip);
        if (t.destroyed != 0) continue;

        // The route scale comes from model 1 whatever the classes involved.
        const ModelExtent& ext = g.modelExtent(1);
        const int16_t sx = mul16(2, ext.extentX);
        const int16_t sy = mul16(2, ext.extentY);
        const int16_t sz = mul16(2, ext.extentZ);

        nextRandom(g);  // drawn and discarded: it keeps the game's random sequence
        const int tactic = floor32(nextRandom(g) * g.tacticCount + 1);

        routeAxis(s.routeX, s.posX, t.posX, sx, g, tactic, &TacticStep::dx);
        routeAxis(s.routeY, s.posY, t.posY, sy, g, tactic, &TacticStep::dy);
        routeAxis(s.routeZ, s.posZ, t.posZ, sz, g, tactic, &TacticStep::dz);
        s.routeStep = kRoutePlanned;
        s.routeActive = 1;
    }
}

void fireWeapons(Game& g) {
    const int16_t count = g.shipCount;
    for (int i = 1; i <= count; ++i) {
        if (g.ships(i).destroyed != 0 || g.ships(i).targetShip <= 0) continue;
        const int32_t pitchSector = sectorOf(round32(g.ships(i).pitch));
        const int32_t headingSector = sectorOf(round32(g.ships(i).heading));
        const int16_t mountCount = g.shipClasses(g.ships(i).classIndex).mountCount;

        const int16_t inner = g.shipCount;
        for (int j = 1; j <= inner; ++j) {
            const Ship& s = g.ships(i);
            const Ship& e = g.ships(j);
            if (e.side == s.side || e.destroyed != 0) continue;
            int16_t dx = sub16(e.posX, s.posX);
            int16_t dy = sub16(e.posY, s.posY);
            int16_t dz = sub16(e.posZ, s.posZ);
            const int16_t h = vectorHeading(dx, dy, dz);
            int16_t hCopy = h;
            const int16_t el = vectorElevation(g.cosTable, dx, dy, dz, hCopy);
            if (sectorOf(normalizeAngle(el)) != pitchSector ||
                sectorOf(normalizeAngle(h)) != headingSector)
                continue;
            // Every mount of the class takes part, however many there are.
            for (int m = 1; m <= mountCount; ++m) launchStep(g, i, m);
        }
    }
}

void updateTargeting(Game& g) {
    acquireTargets(g);
    planAttackRoutes(g);
    fireWeapons(g);
}

}  // namespace vx
