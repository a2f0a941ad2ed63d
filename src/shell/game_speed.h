// The speeds a game runs at: 1/2x, 1x, 2x, 4x and 8x. Only the clock changes:
// the game runs the same frames whatever the speed.
#pragma once

#include <string>

#include "platform/present_hook.h"

namespace vx {

class GameSpeed {
public:
    ClockRate rate() const;
    // One step up or down, staying at the ends.
    void faster();
    void slower();
    void reset() { step_ = kNormal; }
    bool normal() const { return step_ == kNormal; }
    // "1/2x", "1x", "2x", "4x", "8x".
    std::string name() const;

private:
    static constexpr int kNormal = 1;
    int step_ = kNormal;  // into kSteps
};

}  // namespace vx
