/*
 * Checks the bounds rule of Table and the 16-bit and rounding helpers at the values where they
 * wrap, tie or change sign.
 */
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "base/table.h"

namespace vx {
namespace {

TEST(Table, IndexOutsideBoundsStopsWithSubscriptMessage) {
    Table<int> t;
    EXPECT_THROW(t(0), ProgramStop);  // never sized
    // The size given is the highest valid index, not a count: size(3) accepts 0 to 3.
    t.size(3);
    t(0) = 1;
    t(3) = 4;
    EXPECT_EQ(t(3), 4);
    for (int bad : {-1, 4}) {
        try {
            t(bad);
            FAIL() << bad;
        } catch (const ProgramStop& s) {
            EXPECT_EQ(s.message, "Subscript out of range");
        }
    }
    Table<int> t3;
    t3.size(2, 1, 3);
    t3(2, 1, 3) = 7;
    EXPECT_EQ(t3(2, 1, 3), 7);
    // Each index has its own bound, so 2 in the second place fails although the first place allows
    // it.
    EXPECT_THROW(t3(2, 2, 0), ProgramStop);
    EXPECT_THROW(t3(1), ProgramStop);  // wrong number of indices
}

TEST(Numbers, WrapRoundAndDivide) {
    EXPECT_EQ(add16(32767, 1), -32768);
    EXPECT_EQ(sub16(-32768, 1), 32767);
    EXPECT_EQ(mul16(300, 300), static_cast<int16_t>(90000 - 65536));
    // 32768 does not fit 16 bits, so negating the lowest value returns it unchanged.
    EXPECT_EQ(neg16(-32768), -32768);
    const std::pair<double, double> rounding[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0},
                                                  {-1.5, -2}, {-2.5, -2}, {2.4, 2}, {-2.6, -3}};
    for (auto [v, r] : rounding) EXPECT_EQ(roundHalfEven(v), r) << v;
    EXPECT_EQ(round16(32768.0), -32768);
    EXPECT_EQ(truncDiv(-7, 2), -3);
    EXPECT_EQ(truncRem(-7, 2), -1);
    EXPECT_EQ(truncRem(7, -2), 1);
}

}  // namespace
}  // namespace vx
