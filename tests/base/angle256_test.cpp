#include <gtest/gtest.h>

#include "base/angle256.h"

namespace vx {
namespace {

TEST(Angle256, TableOfVectors) {
    struct Case {
        int x1, y1, x2, y2, expected;
    } cases[] = {
        {0, 0, 0, 5, 127},   // straight down (+y): 127, not 128
        {3, -9, 3, 40, 127},
        {0, 0, 0, -5, 0},    // straight up
        {4, 4, 4, 4, 0},     // no vector at all
        {0, 0, 10, 0, 64},   // +x
        {0, 0, -10, 0, 192},  // -x
        {0, 0, 10, 10, 96},
        {0, 0, 10, -10, 32},
        {0, 0, -10, 10, 160},
        {0, 0, -10, -10, 224},
        {5, 5, 15, 15, 96},  // only the difference counts
        {0, 0, 100, 1, 64},  // 0.407 rounds down
        {0, 0, 100, 2, 65},  // 0.815 rounds up
        {0, 0, 100, -2, 63},
        {0, 0, 1, 1000, 128},  // t = 63.96 rounds to 64: +64 makes 128
        {0, 0, -1, 1000, 128},  // t = -64 after rounding, then +64 +128
        {0, 0, 1, -1000, 0},   // -63.96 rounds to -64
        // Nearest to a half among small vectors: both sides of it.
        {0, 0, 1567, 2284, 104},   // t = 39.5000003 -> 40
        {0, 0, 2284, 1567, 88},    // t = 24.4999997 -> 24
        {0, 0, 1567, -2284, 24},   // t = -39.5000003 -> -40
        {0, 0, 2284, -1567, 40},   // t = -24.4999997 -> -24
        {0, 0, -1567, 2284, 152},  // left half: -40 + 64 + 128
        {0, 0, -32768, 32767, 160},
        {32767, -32768, -32768, 32767, 160},
    };
    for (const Case& c : cases)
        EXPECT_EQ(angle256(c.x1, c.y1, c.x2, c.y2), c.expected)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
}

}  // namespace
}  // namespace vx
