// Points turned eight and sixteen at a time against rotatePoint one point at a
// time, for any 16-bit factors and for the game's own rotations.
#include <gtest/gtest.h>

#include <vector>

#include "base/angles.h"
#include "base/turn_lanes.h"
#include "core/game.h"
#include "support/dice.h"

namespace vx {
namespace {

struct Columns {
    std::vector<int16_t> x, y, z;
};

Columns wildPoints(Dice& dice, int n) {
    // Extremes often: they are where a 32-bit sum can wrap and a quotient needs
    // all of its low 16 bits.
    const int16_t edges[] = {-32768, -32767, -1024, -1023, -1, 0, 1, 1023, 1024, 32767};
    auto pick = [&]() { return dice.range(0, 3) == 0 ? edges[dice.range(0, 9)] : dice.any16(); };
    Columns c;
    for (int i = 0; i < n; ++i) {
        c.x.push_back(pick());
        c.y.push_back(pick());
        c.z.push_back(pick());
    }
    return c;
}

void expectSameAsOneByOne(const Rotation& q, const Columns& in, const char* what) {
    const int n = static_cast<int>(in.x.size());
    Columns lanes = in;
    turnPoints(q, lanes.x.data(), lanes.y.data(), lanes.z.data(), n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ((Point16{lanes.x[i], lanes.y[i], lanes.z[i]}), rotatePoint(q, {in.x[i], in.y[i], in.z[i]}))
            << what << " n=" << n << " point " << i;
}

// Any factors at all, -32768 included: every pair of products, up to the one sum
// (2 * 2^30) that leaves 32 bits, and every tail length after whole steps of 16
// (with AVX2) and of 8.
TEST(TurnPoints, WildFactorsAndPointsMatchOnePointAtATime) {
    Dice dice(0x7A11E5);
    const int16_t extremes[] = {-32768, -32767, 32767, -1, 0, 1, 1024, -1024};
    for (int round = 0; round < 400; ++round) {
        int16_t v[9];
        for (int16_t& e : v) e = dice.range(0, 2) == 0 ? extremes[dice.range(0, 7)] : dice.any16();
        const Rotation q{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
        expectSameAsOneByOne(q, wildPoints(dice, round % 41), "wild");
    }
    // Every factor and coordinate -32768: both products are 2^30 in the first steps.
    const Rotation corner{-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768};
    const std::vector<int16_t> low(16, -32768);
    expectSameAsOneByOne(corner, Columns{low, low, low}, "all -32768");
}

// The game's own rotations.
TEST(TurnPoints, TableRotationsMatchRotatePoint) {
    Game g;
    buildCosTable(g.cosTable);
    Dice dice(0xC05);
    for (int round = 0; round < 300; ++round) {
        const int16_t a = static_cast<int16_t>(dice.range(0, 359)), b = static_cast<int16_t>(dice.range(0, 359)),
                      c = static_cast<int16_t>(dice.range(0, 359));
        expectSameAsOneByOne(rotationOf(g.cosTable, a, b, c), wildPoints(dice, 24), "table");
    }
}

}  // namespace
}  // namespace vx
