#include "sound/battle_sounds.h"

#include <algorithm>

#include "base/numbers.h"
#include "core/game.h"
#include "sound/sound_place.h"

namespace vx {

namespace {

constexpr int kLoopMounts = 4, kLoopBarrels = 2;
// Mounts whose shots fly at least this fast are lasers; slower ones are cannons.
constexpr int16_t kLaserSpeed = 20;

// Gains balanced so that a crowd of shots stays below the explosions and the
// interface's blips are heard over the fight. Holds at 18.2 frames a second.
constexpr EventSoundKind kKinds[] = {
    {35, 5, true},      // LaserOwn
    {35, 5, true},      // LaserEnemy
    {45, 6, true},      // CannonOwn
    {45, 6, true},      // CannonEnemy
    {50, 4, true},      // Hit
    {100, 28, true},    // Explode
    {80, 10, true},     // Build
    {55, 3, false},     // Select
    {65, 4, false},     // OrderMove
    {65, 4, false},     // OrderStop
    {65, 4, false},     // OrderAttack
    {100, 55, false},   // Victory
    {100, 55, false},   // Defeat
};
static_assert(std::size(kKinds) == kEventSoundNames.size());

size_t shotIndex(int i, int m, int b) {
    return (static_cast<size_t>(i) * kLookMounts + static_cast<size_t>(m)) * kLookBarrels + static_cast<size_t>(b);
}

// The mounts and barrels whose shots fly, read only where the tables hold them.
template <class F>
void forFlyingSlots(const Game& g, int i, F&& f) {
    if (i >= kLookShips || !g.ships.inRange(i)) return;
    const int16_t c = g.ships(i).classIndex;
    if (!g.shipClasses.inRange(c)) return;
    const int mounts = std::min<int>(kLoopMounts, g.shipClasses(c).mountCount);
    for (int m = 1; m <= mounts; ++m) {
        if (!g.mounts.inRange(c, m)) return;
        const int barrels = std::min<int>(kLoopBarrels, g.mounts(c, m).barrelCount);
        for (int b = 1; b <= barrels; ++b)
            if (g.shots.inRange(i, m, b)) f(m, b, g.mounts(c, m), g.shots(i, m, b));
    }
}

bool sameFlags(const BattleLook& a, const BattleLook& b) {
    const size_t n = std::max(a.ships.size(), b.ships.size());
    for (size_t k = 0; k < n; ++k) {
        const bool fa = k < a.ships.size() && a.ships[k].flagged;
        const bool fb = k < b.ships.size() && b.ships[k].flagged;
        if (fa != fb) return false;
    }
    return true;
}

bool anyFlagged(const BattleLook& a) {
    return std::any_of(a.ships.begin(), a.ships.end(), [](const ShipLook& s) { return s.flagged; });
}

bool stillMove(const ShipLook& s) { return s.moveX == 0 && s.moveY == 0 && s.moveZ == 0; }

// A click on an enemy sets each selected ship's move to the enemy's place less
// its own, then drops the selection.
bool attackGiven(const BattleLook& before, const BattleLook& now) {
    if (before.selectedShip <= 0 || now.selectedShip != 0 || before.moveMode != 0) return false;
    const size_t n = std::min(before.ships.size(), now.ships.size());
    for (size_t k = 0; k < n; ++k) {
        if (!before.ships[k].flagged) continue;
        const ShipLook& s = now.ships[k];
        for (const ShipLook& t : now.ships)
            if (t.side == 1 && s.moveX == sub16(t.posX, s.posX) && s.moveY == sub16(t.posY, s.posY) &&
                s.moveZ == sub16(t.posZ, s.posZ))
                return true;
    }
    return false;
}

// The stop button sets the move of every selected ship to nothing and keeps the
// selection; a ship off a route that was under way shows it.
bool stopGiven(const BattleLook& before, const BattleLook& now) {
    if (now.selectedShip <= 0 || before.moveMode != 0 || now.moveMode != 0 || !sameFlags(before, now)) return false;
    bool stopped = false;
    const size_t n = std::min(before.ships.size(), now.ships.size());
    for (size_t k = 0; k < n; ++k) {
        if (!now.ships[k].flagged) continue;
        if (!stillMove(now.ships[k])) return false;
        stopped = stopped || (!stillMove(before.ships[k]) && before.ships[k].routeActive == 0 &&
                              now.ships[k].routeActive == 0);
    }
    return stopped;
}

}  // namespace

const EventSoundKind& kindOf(EventSound s) { return kKinds[static_cast<size_t>(s)]; }

BattleLook lookAt(const Game& g) {
    BattleLook look;
    look.shipCount = g.shipCount;
    look.selectedShip = g.selectedShip;
    look.moveMode = g.moveMode;
    const int n = std::min<int>(g.shipCount, g.ships.upper());
    for (int i = 1; i <= n; ++i) {
        const Ship& s = g.ships(i);
        ShipLook l;
        l.life = s.life;
        l.destroyed = s.destroyed;
        l.side = s.side == 0 ? int16_t{0} : int16_t{1};
        l.posX = s.posX, l.posY = s.posY, l.posZ = s.posZ;
        l.moveX = s.moveX, l.moveY = s.moveY, l.moveZ = s.moveZ;
        l.routeActive = s.routeActive;
        l.flagged = g.selectedFlags.inRange(i) && g.selectedFlags(i) == 1;
        look.ships.push_back(l);
        if (s.destroyed == 0) ++look.alive[l.side];
        forFlyingSlots(g, i, [&](int m, int b, const WeaponMount&, const Shot& shot) {
            look.shots[shotIndex(i, m, b)] = {shot.active, shot.age};
        });
    }
    return look;
}

std::vector<EventFound> eventsBetween(const Game& g, const BattleLook& before, const BattleLook& now) {
    std::vector<EventFound> found;
    const auto add = [&](EventSound s, int ship) { found.push_back({s, static_cast<int16_t>(ship)}); };
    const int n = static_cast<int>(now.ships.size());
    for (int i = 1; i <= n; ++i) {
        const ShipLook& s = now.ships[static_cast<size_t>(i - 1)];
        // A launch sets a shot's age to 0 and its first flight to 1, in one frame.
        // The mounts a ship fires together in a frame sound as one shot of each kind.
        bool fired[2] = {false, false};  // cannon, laser
        forFlyingSlots(g, i, [&](int m, int b, const WeaponMount& mount, const Shot&) {
            const ShotLook& was = before.shots[shotIndex(i, m, b)];
            const ShotLook& is = now.shots[shotIndex(i, m, b)];
            if (is.age != 1 || (was.age == 1 && was.active == is.active)) return;
            const bool laser = mount.shotSpeed >= kLaserSpeed;
            if (fired[laser]) return;
            fired[laser] = true;
            const bool own = s.side == 0;
            add(laser ? (own ? EventSound::LaserOwn : EventSound::LaserEnemy)
                      : (own ? EventSound::CannonOwn : EventSound::CannonEnemy),
                i);
        });
        if (i > static_cast<int>(before.ships.size())) {
            if (s.side == 0 && s.destroyed == 0) add(EventSound::Build, i);
            continue;
        }
        const ShipLook& was = before.ships[static_cast<size_t>(i - 1)];
        if (was.destroyed == 0 && s.destroyed != 0) add(EventSound::Explode, i);
        else if (s.destroyed == 0 && s.life < was.life) add(EventSound::Hit, i);
    }
    if (before.moveMode == 1 && now.moveMode == 0) add(EventSound::OrderMove, 0);
    else if (attackGiven(before, now)) add(EventSound::OrderAttack, 0);
    else if (stopGiven(before, now)) add(EventSound::OrderStop, 0);
    else if (anyFlagged(now) && !sameFlags(before, now)) add(EventSound::Select, 0);
    if (before.alive[0] > 0 && now.alive[0] == 0) add(EventSound::Defeat, 0);
    else if (before.alive[1] > 0 && now.alive[1] == 0) add(EventSound::Victory, 0);
    return found;
}

void BattleSounds::mainLoopEntered() {
    for (size_t k = 0; k < kEventSoundNames.size(); ++k)
        game_.host->loadSound(eventSlot(static_cast<EventSound>(k)), kEventSoundNames[k]);
    last_ = lookAt(game_);
    pool_.clear();
}

void BattleSounds::frameCompleted() {
    BattleLook now = lookAt(game_);
    std::vector<SoundRequest> requests;
    for (const EventFound& e : eventsBetween(game_, last_, now)) {
        const EventSoundKind& kind = kindOf(e.sound);
        SoundRequest r{eventSlot(e.sound), 0, kind.gain, kind.hold};
        if (kind.placed) {
            const ShipLook& s = now.ships[static_cast<size_t>(e.ship - 1)];
            const SoundPlace p = placeOf(game_, s.posX, s.posY, s.posZ, kind.gain);
            if (p.gain < kAudibleGain) continue;
            r.pan = p.pan;
            r.gain = p.gain;
        }
        requests.push_back(r);
    }
    last_ = std::move(now);
    for (const SoundStarted& s : pool_.place(game_.frame, std::move(requests)))
        game_.host->playSound(s.sound, s.voice, s.pan, s.gain);
}

}  // namespace vx
