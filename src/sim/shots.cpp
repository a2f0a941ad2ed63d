// Shots in flight: expiry, the hit test against every other living ship and
// the flight step.
#include "sim/shots.h"

#include <algorithm>
#include <cstdint>

#include "base/numbers.h"
#include "core/game.h"
#include "sim/movement.h"

namespace vx {

namespace {

constexpr int kMaxAge = 70;
constexpr int kLoopMounts = 4;
constexpr int kLoopBarrels = 2;

// Strict on both sides. The bounds are exact (not wrapped), so a ship near the
// edge of the coordinate range still has its whole box.
bool inside(int16_t p, int16_t centre, int16_t half) {
    return int32_t{centre} - half < p && p < int32_t{centre} + half;
}

void hitTest(Game& g, int16_t i, Shot& shot, int16_t px, int16_t py, int16_t pz) {
    const Ship& firing = g.ships(i);
    // The box is that of the firing ship's class, whatever is struck.
    const ModelExtent& ext = g.modelExtent(firing.classIndex);
    const int16_t ex = mul16(4, ext.extentX);
    const int16_t ey = mul16(4, ext.extentY);
    const int16_t ez = mul16(4, ext.extentZ);
    const int16_t damage = g.mounts(firing.classIndex, 1).damage;

    const int16_t count = g.shipCount;
    // A box with a half size of 0 or less holds no point: the test can strike
    // nothing, and it changes nothing (ships past the table would still stop
    // the program, as the checked reads below do).
    const bool empty = ex <= 0 || ey <= 0 || ez <= 0;
    // Ships within the table are read directly; a count beyond it reaches the
    // checked read at its first ship outside, and stops there as before.
    const int inTable = std::min<int>(count, g.ships.upper());
    Ship* const ships = inTable >= 1 ? &g.ships(0) : nullptr;
    for (int j = empty ? std::max(1, inTable + 1) : 1; j <= count; ++j) {
        if (j == i) continue;
        Ship& s = j <= inTable ? ships[j] : g.ships(j);
        if (s.destroyed == 1) continue;
        if (!inside(px, s.posX, ex) || !inside(py, s.posY, ey) || !inside(pz, s.posZ, ez)) continue;
        // A ship of the firing side ends the shot unharmed. The test goes on
        // with the next ship: one shot may strike several overlapping ships.
        if (firing.side != s.side) s.life = sub16(s.life, damage);
        shot.active = 0;
        if (s.life <= 0) {
            s.explosionFrame = 1;
            s.destroyed = 1;
            s.explosionTicks = 0;
        }
    }
}

}  // namespace

void updateShot(Game& g, int16_t i, int16_t m, int16_t b) {
    Shot& shot = g.shots(i, m, b);
    if (shot.age > kMaxAge) {
        shot.active = 0;
        return;
    }
    const int16_t px = shot.posX, py = shot.posY, pz = shot.posZ;
    const int16_t c = g.ships(i).classIndex;

    hitTest(g, i, shot, px, py, pz);

    // The shot flies on in the frame of a hit as well, at mount 1's speed.
    const Point16 d = forwardStep(g, g.mounts(c, 1).shotSpeed, shot.pitch, shot.heading, true);
    shot.posX = add16(shot.posX, d.x);
    shot.posY = add16(shot.posY, d.y);
    shot.posZ = add16(shot.posZ, d.z);
    shot.age = add16(shot.age, 1);

    // Drawn where it was before this frame's flight.
    g.shotsToDraw.push_back({i, m, b, px, py, pz});
}

void updateShotsInFlight(Game& g) {
    g.shotsToDraw.clear();
    const int16_t count = g.shipCount;
    for (int i = 1; i <= count; ++i) {
        const int16_t c = g.ships(i).classIndex;
        int mountCount = g.shipClasses(c).mountCount;
        if (mountCount > kLoopMounts) mountCount = kLoopMounts;
        for (int m = 1; m <= mountCount; ++m) {
            int barrels = g.mounts(c, m).barrelCount;
            if (barrels > kLoopBarrels) barrels = kLoopBarrels;
            for (int b = 1; b <= barrels; ++b)
                if (g.shots(i, m, b).active == 1)
                    updateShot(g, static_cast<int16_t>(i), static_cast<int16_t>(m),
                               static_cast<int16_t>(b));
        }
    }
}

}  // namespace vx
