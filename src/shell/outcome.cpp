#include "shell/outcome.h"

#include "platform/tick_timer.h"

namespace vx {

namespace {

int sideOf(const Ship& s) { return s.side == 0 ? 0 : 1; }

}  // namespace

double playedSeconds(int64_t frames) {
    return static_cast<double>(frames) * kTickNumerator / kTickDenominator;
}

void OutcomeWatch::start(const Game& g) {
    *this = OutcomeWatch{};
    started_ = true;
    startShips_ = g.shipCount;
    startOre_ = g.ore;
    tally(g);
    for (int s = 0; s < 2; ++s) hadShips_[s] = now_.side[s].alive > 0;
    slots_.clear();
    for (const Shot& shot : g.shots.raw()) slots_.push_back({shot.active, shot.age});
}

void OutcomeWatch::tally(const Game& g) {
    for (SideTally& t : now_.side) t.alive = t.lost = t.built = 0;
    for (int i = 1; i <= g.shipCount && g.ships.inRange(i); ++i) {
        const Ship& s = g.ships(i);
        SideTally& t = now_.side[sideOf(s)];
        if (s.destroyed != 0) ++t.lost;
        else ++t.alive;
        if (i > startShips_) ++t.built;
    }
    // Only factories spend ore, and nothing gives it back.
    now_.oreSpent = startOre_ - g.ore;
}

// A shot is fired into a slot that was free: it is there after the frame (a
// barrel the flight never moves keeps it at age 0), or it moved once, its age
// now 1. A shot ends on a ship when the hit test ends it: it moved in the
// frame (age one up) and is no longer active; a shot too old ends unmoved.
void OutcomeWatch::frame(const Game& g) {
    if (!started_) start(g);
    now_.frames = g.frame;
    tally(g);
    const auto& shots = g.shots.raw();
    const int perShip = g.shots.dims() == 3 ? (g.shots.upper(1) + 1) * (g.shots.upper(2) + 1) : 1;
    if (slots_.size() != shots.size()) slots_.assign(shots.size(), {});
    for (size_t k = 0; k < shots.size(); ++k) {
        const Slot before = slots_[k];
        const Shot& after = shots[k];
        slots_[k] = {after.active, after.age};
        const int ship = static_cast<int>(k) / perShip;
        if (!g.ships.inRange(ship)) continue;
        const bool fired = before.active == 0 && (after.active == 1 || after.age != before.age);
        const bool moved = fired ? after.age == 1 : after.age != before.age;
        const bool hit = after.active == 0 && (fired || before.active == 1) && moved;
        SideTally& t = now_.side[sideOf(g.ships(ship))];
        if (fired) ++t.shotsFired;
        if (hit) ++t.hits;
    }
    if (now_.result == BattleResult::Playing && hadShips_[0] && hadShips_[1]) {
        const bool mineGone = now_.side[0].alive == 0, theirsGone = now_.side[1].alive == 0;
        if (mineGone && theirsGone) now_.result = BattleResult::BothLost;
        else if (theirsGone) now_.result = BattleResult::Victory;
        else if (mineGone) now_.result = BattleResult::Defeat;
    }
}

}  // namespace vx
