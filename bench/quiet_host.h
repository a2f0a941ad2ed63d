// The headless host for benches that run the shot pass.
#pragma once

#include "platform/headless_host.h"

namespace vx::bench {

// The headless host, but keeping no record of the sounds started: a strike
// plays a sound, and the record (there for replay tests) would grow by every
// strike of every timed frame and be timed with them (the crowded frame took
// 0.97 ms with it, 0.28 ms without). The calls themselves are still made.
struct QuietHost : vx::HeadlessHost {
    void playSound(int, int, int, int) override {}
    void stopVoice(int) override {}
};

}  // namespace vx::bench
