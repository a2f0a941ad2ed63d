// A read-only look at how a battle stands, for the result panel: what each side
// had, lost and built, the ore spent, and the shots each side fired and landed.
// The game keeps no such counts: the look compares the game after each frame
// with the game after the frame before.
#pragma once

#include <cstdint>
#include <vector>

#include "core/game.h"

namespace vx {

struct SideTally {
    int alive = 0;  // ships not destroyed
    int lost = 0;   // ships destroyed
    int built = 0;  // ships a factory of the side put out during the game
    int64_t shotsFired = 0;
    int64_t hits = 0;  // shots that ended on a ship
};

enum class BattleResult { Playing, Victory, Defeat, BothLost };

struct Outcome {
    BattleResult result = BattleResult::Playing;
    int64_t frames = 0;  // main-loop frames played
    int32_t oreSpent = 0;
    SideTally side[2];   // 0 the player's, 1 the enemy's
};

// Seconds of play in frames of the PC timer tick.
double playedSeconds(int64_t frames);

class OutcomeWatch {
public:
    // At the hand-over to the main loop.
    void start(const Game& g);
    // After every main-loop frame.
    void frame(const Game& g);
    const Outcome& outcome() const { return now_; }
    // True from the frame in which a side that had ships lost its last one.
    bool decided() const { return now_.result != BattleResult::Playing; }

private:
    struct Slot {
        int16_t active = 0, age = 0;
    };
    void tally(const Game& g);

    bool started_ = false;
    int startShips_ = 0;
    int32_t startOre_ = 0;
    bool hadShips_[2] = {false, false};
    std::vector<Slot> slots_;  // the shot table after the last frame
    Outcome now_;
};

}  // namespace vx
