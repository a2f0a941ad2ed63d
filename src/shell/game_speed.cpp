/*
 * Holds the speed as an index into a table of ratios, with the steps clamped to its ends.
 */
#include "shell/game_speed.h"

#include <algorithm>
#include <iterator>

namespace vx {

namespace {

// Slowest first; the header's kNormal is index 1, so {1, 1} must stay second.
constexpr ClockRate kSteps[] = {{1, 2}, {1, 1}, {2, 1}, {4, 1}, {8, 1}};
constexpr int kLast = static_cast<int>(std::size(kSteps)) - 1;

}  // namespace

ClockRate GameSpeed::rate() const { return kSteps[step_]; }

void GameSpeed::faster() { step_ = std::min(step_ + 1, kLast); }
void GameSpeed::slower() { step_ = std::max(step_ - 1, 0); }

std::string GameSpeed::name() const {
    const ClockRate r = rate();
    return r.den == 1 ? std::to_string(r.num) + "x" : std::to_string(r.num) + "/" + std::to_string(r.den) + "x";
}

}  // namespace vx
