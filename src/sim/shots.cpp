// Shots in flight: expiry, the hit test against every other living ship and
// the flight step.
#include "sim/shots.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "base/angles.h"
#include "base/numbers.h"
#include "base/stop.h"
#include "core/game.h"
#include "platform/host.h"
#include "sim/movement.h"

namespace vx {

namespace {

constexpr int kMaxAge = 70;

// Ships 1..count (at most kMaxShips) as sets by their place on each axis, made
// once for a shot pass: ship positions and sides do not change while shots fly.
// Per axis, the coordinates sorted (padded with the largest value to 128) and
// below[k], the set of ships at sorted places 0..k-1; the ships with
// lo < coordinate < hi are then below[#coordinates < hi] less
// below[#coordinates <= lo]. A shot's candidates are the three sets intersected.
using ShipSet = std::array<uint64_t, 2>;  // bit j: ship j (0..127)
static_assert(kMaxShips < 128);  // also: a ship's place fits a byte

struct ShipAxis {
    std::array<int32_t, 128> sorted;
    std::array<ShipSet, kMaxShips + 1> below;
};

struct ShipAxes {
    int count = 0;
    std::array<ShipAxis, 3> axis;  // x, y, z
    // What strikes change, kept up to date after each: the ships the test visits
    // (destroyed is not 1) and those with life above 0.
    ShipSet living{}, lifeLeft{};
    std::array<ShipSet, kMaxShips + 1> side;  // side[j]: the ships of ship j's side
};

void put(ShipSet& s, int j, bool in) {
    uint64_t& w = s[static_cast<size_t>(j >> 6)];
    w = (w & ~(uint64_t{1} << (j & 63))) | (uint64_t{in} << (j & 63));
}

// How many sorted coordinates are less than v: a search without branches over
// the 128 entries (the padding is never less than any v a shot asks for).
int countBelow(const std::array<int32_t, 128>& sorted, int32_t v) {
    const int32_t* p = sorted.data();
    p += (p[63] < v) * 64;
    p += (p[31] < v) * 32;
    p += (p[15] < v) * 16;
    p += (p[7] < v) * 8;
    p += (p[3] < v) * 4;
    p += (p[1] < v) * 2;
    p += (p[0] < v);
    return static_cast<int>(p - sorted.data());
}

// Ship numbers 1..count sorted by key(ship), ties by number, without a branch
// on the keys (a sort would mispredict about every other compare). A fleet of
// up to kFewShips ships places each ship by the count of keys below its own (key
// and number make every key distinct), compares the compiler vectorises; a
// larger one by two stable counting passes, by the key's low byte and then by
// its high byte (sign bit flipped, so that negative keys come first), linear in
// the ships and the 256 byte values.
constexpr int kFewShips = 48;

template <class Key>
std::array<int, kMaxShips> shipsSortedBy(int count, Key key) {
    const size_t n = static_cast<size_t>(count);
    std::array<int, kMaxShips> order;
    if (count <= kFewShips) {
        std::array<int32_t, kMaxShips> keys;
        for (size_t k = 0; k < n; ++k) keys[k] = int32_t{key(static_cast<int>(k) + 1)} * 128 + static_cast<int32_t>(k);
        for (size_t a = 0; a < n; ++a) {
            const int32_t mine = keys[a];
            size_t place = 0;
            for (size_t b = 0; b < n; ++b) place += keys[b] < mine;
            order[place] = static_cast<int>(a) + 1;
        }
        return order;
    }
    std::array<uint16_t, kMaxShips> keys;
    std::array<uint8_t, 256> low{}, high{};  // counts, then first places (count <= 100)
    for (size_t k = 0; k < n; ++k) {
        const uint16_t u = static_cast<uint16_t>(static_cast<uint16_t>(key(static_cast<int>(k) + 1)) ^ 0x8000u);
        keys[k] = u;
        ++low[u & 0xFFu];
        ++high[u >> 8];
    }
    uint8_t lowAt = 0, highAt = 0;
    for (size_t v = 0; v < 256; ++v) {
        const uint8_t l = low[v], h = high[v];
        low[v] = lowAt;
        high[v] = highAt;
        lowAt = static_cast<uint8_t>(lowAt + l);
        highAt = static_cast<uint8_t>(highAt + h);
    }
    std::array<uint8_t, kMaxShips> byLow;  // ship index 0..count-1 by low byte
    for (size_t k = 0; k < n; ++k) byLow[low[keys[k] & 0xFFu]++] = static_cast<uint8_t>(k);
    for (size_t k = 0; k < n; ++k) {
        const size_t j = byLow[k];
        order[high[keys[j] >> 8]++] = static_cast<int>(j) + 1;
    }
    return order;
}

void buildAxis(ShipAxis& a, const Ship* ships, int count, int16_t Ship::*coordinate) {
    const auto order = shipsSortedBy(count, [&](int j) { return ships[j].*coordinate; });
    a.sorted.fill(INT32_MAX);
    a.below[0] = {};
    for (int k = 0; k < count; ++k) {
        const int j = order[static_cast<size_t>(k)];
        a.sorted[static_cast<size_t>(k)] = ships[j].*coordinate;
        a.below[static_cast<size_t>(k + 1)] = a.below[static_cast<size_t>(k)];
        put(a.below[static_cast<size_t>(k + 1)], j, true);
    }
}

void buildShipAxes(const Game& g, int count, ShipAxes& axes) {
    const Ship* ships = &g.ships(0);
    axes.count = count;
    buildAxis(axes.axis[0], ships, count, &Ship::posX);
    buildAxis(axes.axis[1], ships, count, &Ship::posY);
    buildAxis(axes.axis[2], ships, count, &Ship::posZ);
    axes.living = {};
    axes.lifeLeft = {};
    for (int j = 1; j <= count; ++j) {
        put(axes.living, j, ships[j].destroyed != 1);
        put(axes.lifeLeft, j, ships[j].life > 0);
    }
    // Runs of one side in side order: each run's set goes to every ship in it.
    const auto order = shipsSortedBy(count, [&](int j) { return ships[j].side; });
    for (int k = 0; k < count;) {
        const int16_t side = ships[order[static_cast<size_t>(k)]].side;
        int end = k;
        ShipSet run{};
        for (; end < count && ships[order[static_cast<size_t>(end)]].side == side; ++end)
            put(run, order[static_cast<size_t>(end)], true);
        for (; k < end; ++k) axes.side[static_cast<size_t>(order[static_cast<size_t>(k)])] = run;
    }
}

// The ships whose coordinate on the axis lies strictly inside (p - half, p + half);
// half > 0. A bound beyond every ship needs no search (boxes of a fleet at close
// range often hold all of it on an axis).
ShipSet shipsInside(const ShipAxis& a, int count, int16_t p, int16_t half) {
    const int32_t hi = int32_t{p} + half, lo = int32_t{p} - half;
    const int upTo = hi > a.sorted[static_cast<size_t>(count - 1)] ? count : countBelow(a.sorted, hi);
    const int atOrBelow = lo < a.sorted[0] ? 0 : countBelow(a.sorted, lo + 1);
    const ShipSet& in = a.below[static_cast<size_t>(upTo)];
    const ShipSet& out = a.below[static_cast<size_t>(atOrBelow)];
    return {in[0] & ~out[0], in[1] & ~out[1]};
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

// What the hit test and the flight take from the firing ship, its class and
// mount 1: read when its first shot of a pass gets past the age test (where
// the reads that may stop the program came before), then kept for its other
// shots, since the pass changes none of it.
struct Firing {
    bool read = false;
    int16_t ship = 0;
    const Ship* firing = nullptr;
    int16_t ex = 0, ey = 0, ez = 0, damage = 0, speed = 0;
    // A box with a half size of 0 or less holds no point: its shots strike nothing.
    bool empty = true;
};

void readFiring(Game& g, int16_t i, Firing& f) {
    if (f.read && f.ship == i) return;
    const Ship& firing = g.ships(i);
    // The box is that of the firing ship's class, whatever is struck.
    const ModelExtent& ext = g.modelExtent(firing.classIndex);
    f.ex = mul16(4, ext.extentX);
    f.ey = mul16(4, ext.extentY);
    f.ez = mul16(4, ext.extentZ);
    f.empty = f.ex <= 0 || f.ey <= 0 || f.ez <= 0;
    const WeaponMount& mount = g.mounts(firing.classIndex, 1);
    f.damage = mount.damage;
    f.speed = mount.shotSpeed;
    f.firing = &firing;
    f.ship = i;
    f.read = true;
}

// The hit test by the pass's ships by place. The living ships inside the box on all three axes, but the firing one: each
// is struck. A strike changes only the struck ship and ends the shot, so ships
// are independent within one shot; one of the firing side with life above 0 is
// left as it is, and only the others need the strike itself, in ship order. A
// strike's ship then joins or leaves the sets.
// Returns the number of ships struck.
int hitTestBySets(Ship* ships, int16_t i, const Firing& f, Shot& shot, int16_t px, int16_t py, int16_t pz,
                  ShipAxes& axes) {
    const int count = axes.count;
    if (f.empty || count < 1) return 0;
    const int16_t ex = f.ex, ey = f.ey, ez = f.ez;
    const int16_t at[3] = {px, py, pz}, half[3] = {ex, ey, ez};
    ShipSet hit = axes.living;
    for (size_t a = 0; a < 3; ++a) {
        const ShipSet in = shipsInside(axes.axis[a], count, at[a], half[a]);
        hit[0] &= in[0];
        hit[1] &= in[1];
    }
    put(hit, i, false);
    if ((hit[0] | hit[1]) == 0) return 0;
    shot.active = 0;
    const ShipSet& friends = axes.side[static_cast<size_t>(i)];
    for (int word = 0; word < 2; ++word) {
        const size_t w = static_cast<size_t>(word);
        for (uint64_t bits = hit[w] & ~(friends[w] & axes.lifeLeft[w]); bits != 0; bits &= bits - 1) {
            const int j = word * 64 + std::countr_zero(bits);
            Ship& s = ships[j];
            strike(*f.firing, s, shot, f.damage);
            // The ship was living (destroyed not 1): it leaves the living when
            // the strike destroys it, that is when its life is 0 or less.
            const uint64_t bit = uint64_t{1} << (j & 63), ended = s.life <= 0 ? bit : 0;
            axes.living[w] &= ~ended;
            axes.lifeLeft[w] = (axes.lifeLeft[w] | bit) & ~ended;
        }
    }
    return std::popcount(hit[0]) + std::popcount(hit[1]);
}

// Each ship struck (of either side) stops voice 4 and plays sound 3 on voice 1:
// one call to the host for all the ships a shot strikes.
void hitSounds(Game& g, int struck) {
    if (g.host != nullptr && struck > 0) g.host->stopAndPlay(4, 3, 1, struck);
}

// What a shot pass keeps from one shot to the next: the ships by place, the
// firing ship's values, and the last flight step (shots of one ship mostly
// share speed and direction).
struct ShotPass {
    ShipAxes axes;
    Ship* ships = nullptr;  // &g.ships(0)
    Firing firing;
    bool stepKept = false;
    int16_t speed = 0, pitch = 0, heading = 0;
    Point16 step;
};

// Ships 1..shipCount by place, for a pass. In play the count never passes
// kMaxShips (the scenario loader and production stop there) and the table holds
// that many; the checked read of the last ship keeps every read inside it.
void startPass(Game& g, ShotPass& pass) {
    const int count = g.shipCount;
    if (count > kMaxShips) stopProgram(kSubscriptOutOfRange);
    pass.ships = &g.ships(0);
    if (count >= 1) (void)g.ships(count);
    buildShipAxes(g, std::max(count, 0), pass.axes);
}

void moveShot(Game& g, int16_t i, int16_t m, int16_t b, Shot& shot, ShotPass& pass) {
    if (shot.age > kMaxAge) {
        shot.active = 0;
        return;
    }
    const int16_t px = shot.posX, py = shot.posY, pz = shot.posZ;
    readFiring(g, i, pass.firing);

    hitSounds(g, hitTestBySets(pass.ships, i, pass.firing, shot, px, py, pz, pass.axes));

    // The shot flies on in the frame of a hit as well, at mount 1's speed.
    const int16_t speed = pass.firing.speed;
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
    startPass(g, alone);
    moveShot(g, i, m, b, g.shots(i, m, b), alone);
}

void updateShotsInFlight(Game& g) {
    // Room for every shot a pass can move, made once.
    if (g.shotsToDraw.capacity() < kMostShotsToDraw) g.shotsToDraw.reserve(kMostShotsToDraw);
    g.shotsToDraw.clear();
    const int16_t count = g.shipCount;
    ShotPass pass;
    startPass(g, pass);
    for (int i = 1; i <= count; ++i) {
        const int16_t c = g.ships(i).classIndex;
        int mountCount = g.shipClasses(c).mountCount;
        if (mountCount > kShotLoopMounts) mountCount = kShotLoopMounts;
        for (int m = 1; m <= mountCount; ++m) {
            int barrels = g.mounts(c, m).barrelCount;
            if (barrels > kShotLoopBarrels) barrels = kShotLoopBarrels;
            for (int b = 1; b <= barrels; ++b)
                if (Shot& shot = g.shots(i, m, b); shot.active == 1)
                    moveShot(g, static_cast<int16_t>(i), static_cast<int16_t>(m), static_cast<int16_t>(b), shot, pass);
        }
    }
}

}  // namespace vx
