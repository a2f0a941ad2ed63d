// Points turned eight at a time against rotatePoint16 one point at a time, and
// against the plain rotatePoint where the factors come from a table rotation.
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

void expectSameAsOneByOne(const Rotation16& f, const Columns& in, const char* what) {
    const int n = static_cast<int>(in.x.size());
    Columns lanes = in;
    turnPoints16(f, lanes.x.data(), lanes.y.data(), lanes.z.data(), n);
    Columns fallback = in;
    detail::turnPoints16OneByOne(f, fallback.x.data(), fallback.y.data(), fallback.z.data(), n);
    for (int i = 0; i < n; ++i) {
        int16_t x = in.x[i], y = in.y[i], z = in.z[i];
        rotatePoint16(f, x, y, z);
        const Point16 want{x, y, z};
        ASSERT_EQ((Point16{lanes.x[i], lanes.y[i], lanes.z[i]}), want) << what << " n=" << n << " point " << i;
        ASSERT_EQ((Point16{fallback.x[i], fallback.y[i], fallback.z[i]}), want)
            << what << " n=" << n << " point " << i;
    }
}

// Any factors at all, -32768 included: every pair of products, up to the one sum
// (2 * 2^30) that leaves 32 bits, and every tail length after whole steps of 16
// (with AVX2) and of 8.
TEST(TurnPoints16, WildFactorsAndPointsMatchOnePointAtATime) {
    Dice dice(0x7A11E5);
    const int16_t extremes[] = {-32768, -32767, 32767, -1, 0, 1, 1024, -1024};
    for (int round = 0; round < 400; ++round) {
        int16_t v[9];
        for (int16_t& e : v) e = dice.range(0, 2) == 0 ? extremes[dice.range(0, 7)] : dice.any16();
        const Rotation16 f{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
        expectSameAsOneByOne(f, wildPoints(dice, round % 41), "wild");
    }
    // Every factor and coordinate -32768: both products are 2^30 in the first steps.
    const Rotation16 corner{-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768};
    const std::vector<int16_t> low(16, -32768);
    expectSameAsOneByOne(corner, Columns{low, low, low}, "all -32768");
}

// The game's own rotations: the lanes give rotatePoint's result.
TEST(TurnPoints16, TableRotationsMatchRotatePoint) {
    Game g;
    buildCosTable(g.cosTable);
    Dice dice(0xC05);
    for (int round = 0; round < 300; ++round) {
        const int16_t a = static_cast<int16_t>(dice.range(0, 359)), b = static_cast<int16_t>(dice.range(0, 359)),
                      c = static_cast<int16_t>(dice.range(0, 359));
        const Rotation q = rotationOf(g.cosTable, a, b, c);
        ASSERT_TRUE(fitsRotation16(q));
        const Columns in = wildPoints(dice, 24);
        Columns out = in;
        turnPoints16(rotation16(q), out.x.data(), out.y.data(), out.z.data(), 24);
        for (int i = 0; i < 24; ++i)
            ASSERT_EQ((Point16{out.x[i], out.y[i], out.z[i]}), rotatePoint(q, {in.x[i], in.y[i], in.z[i]}))
                << "angles " << a << " " << b << " " << c << " point " << i;
    }
}

}  // namespace
}  // namespace vx
