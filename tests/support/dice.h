// A fixed pseudo-random source for generated test cases (not the game's own
// random numbers), so the cases are the same on every run.
#pragma once

#include <cstdint>

namespace vx {

struct Dice {
    uint64_t s;
    explicit Dice(uint64_t seed) : s(seed) {}
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(s >> 33);
    }
    // lo..hi, both included.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % (static_cast<uint32_t>(hi - lo) + 1u)); }
    int16_t any16() { return static_cast<int16_t>(static_cast<uint16_t>(next())); }
};

}  // namespace vx
