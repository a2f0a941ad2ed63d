// The game's single random source.
#include "core/random.h"

#include "core/game.h"

namespace vx {

double nextRandom(Game& g) {
    // s = (s * 16598013 + 12820163) mod 2^24, in unsigned arithmetic.
    const uint64_t s = (uint64_t{g.randomState} * 16598013u + 12820163u) & 0xFFFFFFu;
    g.randomState = static_cast<uint32_t>(s);
    return static_cast<double>(s) / 16777216.0;
}

}  // namespace vx
