// Shots in flight: expiry, the hit test against every other living ship and
// the flight step.
#include "sim/shots.h"

#include <algorithm>
#include <array>
#include <bit>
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

// Ships 1..count by their x, made once for a shot pass: ship positions do not
// change while shots fly, so every shot of the pass may look up the ships whose
// x lies inside its box instead of testing all of them.
struct ShipsByX {
    int count = 0;
    std::array<int32_t, kMaxShips> x;
    std::array<uint8_t, kMaxShips> ship;
};

void sortShipsByX(const Game& g, int count, ShipsByX& byX) {
    byX.count = count;
    for (int j = 1; j <= count; ++j) {
        const int32_t x = g.ships(j).posX;
        int k = j - 1;
        for (; k > 0 && byX.x[k - 1] > x; --k) {
            byX.x[k] = byX.x[k - 1];
            byX.ship[k] = byX.ship[k - 1];
        }
        byX.x[k] = x;
        byX.ship[k] = static_cast<uint8_t>(j);
    }
}

// The ship's effect of a shot inside its box.
void strike(const Ship& firing, Ship& s, Shot& shot, int16_t damage) {
    // A ship of the firing side ends the shot unharmed. The test goes on with the
    // next ship: one shot may strike several overlapping ships.
    if (firing.side != s.side) s.life = sub16(s.life, damage);
    shot.active = 0;
    if (s.life <= 0) {
        s.explosionFrame = 1;
        s.destroyed = 1;
        s.explosionTicks = 0;
    }
}

// byX: the pass's ships by x, or none (then every ship is tested).
void hitTest(Game& g, int16_t i, Shot& shot, int16_t px, int16_t py, int16_t pz, const ShipsByX* byX) {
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
    if (empty && inTable == count) return;
    if (!empty && byX != nullptr && byX->count == count && inTable == count) {
        // Only ships with posX - ex < px < posX + ex can hold the shot; they are
        // visited in ship order, as the full loop would reach them.
        const auto first = byX->x.begin(), last = first + count;
        const auto lo = std::upper_bound(first, last, int32_t{px} - ex);
        const auto hi = std::lower_bound(lo, last, int32_t{px} + ex);
        std::array<uint64_t, 2> candidates{};
        for (auto k = lo; k != hi; ++k) {
            const int j = byX->ship[static_cast<size_t>(k - first)];
            candidates[j >> 6] |= uint64_t{1} << (j & 63);
        }
        for (int word = 0; word < 2; ++word)
            for (uint64_t bits = candidates[word]; bits != 0; bits &= bits - 1) {
                const int j = word * 64 + std::countr_zero(bits);
                if (j == i) continue;
                Ship& s = ships[j];
                if (s.destroyed == 1) continue;
                if (!inside(py, s.posY, ey) || !inside(pz, s.posZ, ez)) continue;
                strike(firing, s, shot, damage);
            }
        return;
    }
    for (int j = empty ? std::max(1, inTable + 1) : 1; j <= count; ++j) {
        if (j == i) continue;
        Ship& s = j <= inTable ? ships[j] : g.ships(j);
        if (s.destroyed == 1) continue;
        if (!inside(px, s.posX, ex) || !inside(py, s.posY, ey) || !inside(pz, s.posZ, ez)) continue;
        strike(firing, s, shot, damage);
    }
}

// What a shot pass keeps from one shot to the next: the ships by x, and the last
// flight step (shots of one ship mostly share speed and direction).
struct ShotPass {
    const ShipsByX* byX = nullptr;
    bool stepKept = false;
    int16_t speed = 0, pitch = 0, heading = 0;
    Point16 step;
};

void moveShot(Game& g, int16_t i, int16_t m, int16_t b, ShotPass& pass) {
    Shot& shot = g.shots(i, m, b);
    if (shot.age > kMaxAge) {
        shot.active = 0;
        return;
    }
    const int16_t px = shot.posX, py = shot.posY, pz = shot.posZ;
    const int16_t c = g.ships(i).classIndex;

    hitTest(g, i, shot, px, py, pz, pass.byX);

    // The shot flies on in the frame of a hit as well, at mount 1's speed.
    const int16_t speed = g.mounts(c, 1).shotSpeed;
    if (!pass.stepKept || pass.speed != speed || pass.pitch != shot.pitch || pass.heading != shot.heading) {
        pass.step = forwardStep(g, speed, shot.pitch, shot.heading, true);
        pass.stepKept = true;
        pass.speed = speed, pass.pitch = shot.pitch, pass.heading = shot.heading;
    }
    const Point16 d = pass.step;
    shot.posX = add16(shot.posX, d.x);
    shot.posY = add16(shot.posY, d.y);
    shot.posZ = add16(shot.posZ, d.z);
    shot.age = add16(shot.age, 1);

    // Drawn where it was before this frame's flight.
    g.shotsToDraw.push_back({i, m, b, px, py, pz});
}

}  // namespace

void updateShot(Game& g, int16_t i, int16_t m, int16_t b) {
    ShotPass alone;
    moveShot(g, i, m, b, alone);
}

void updateShotsInFlight(Game& g) {
    g.shotsToDraw.clear();
    const int16_t count = g.shipCount;
    ShipsByX byX;
    ShotPass pass;
    if (count >= 1 && count <= g.ships.upper() && count <= kMaxShips) {
        sortShipsByX(g, count, byX);
        pass.byX = &byX;
    }
    for (int i = 1; i <= count; ++i) {
        const int16_t c = g.ships(i).classIndex;
        int mountCount = g.shipClasses(c).mountCount;
        if (mountCount > kLoopMounts) mountCount = kLoopMounts;
        for (int m = 1; m <= mountCount; ++m) {
            int barrels = g.mounts(c, m).barrelCount;
            if (barrels > kLoopBarrels) barrels = kLoopBarrels;
            for (int b = 1; b <= barrels; ++b)
                if (g.shots(i, m, b).active == 1)
                    moveShot(g, static_cast<int16_t>(i), static_cast<int16_t>(m), static_cast<int16_t>(b), pass);
        }
    }
}

}  // namespace vx
