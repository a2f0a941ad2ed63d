// The fill's sums against exact integer arithmetic, directly: the edge walk's
// column on every row it walks, and the texel walk's estimated sums, at and around
// the bounds their proofs use. A sum that leaves its margin on only a few inputs
// changes few pixels, so these check the margins themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/fill_sums.h"
#include "support/dice.h"

namespace vx {
namespace {

int64_t floorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// Walks the edge p0-p1 from row y as the fill does (at most 200 rows, none past
// the edge's end) and counts the rows whose column is not floor(m / d).
int wrongRows(EdgePoint p0, EdgePoint p1, int64_t y) {
    EdgeColumns e(p0, p1, y);
    const int64_t dy = p1.y - p0.y, d = 2 * dy;
    int64_t m = (2 * p0.x - 1) * dy + (p1.x - p0.x) * (2 * y + 1 - 2 * p0.y) + d - 1;
    int wrong = 0;
    for (int64_t row = y; row < std::min(p1.y, y + 200); ++row) {
        wrong += e.column() != floorDiv(m, d);
        e.nextRow();
        m += 2 * (p1.x - p0.x);
    }
    return wrong;
}

TEST(FillSums, EdgeColumnsMatchTheExactQuotientOnEveryRow) {
    Dice d(21);
    int table = 0, divided = 0, bad = 0;
    for (int i = 0; i < 200000; ++i) {
        // Heights either side of the table's end, runs up to the widest a 16-bit
        // edge has, starts anywhere along the edge; a quarter of the edges are
        // short and steep, where many rows fall exactly on pixel centres.
        const int64_t dy = i % 4 == 0 ? d.range(1, 8) : d.range(1, kReciprocalCount + 60);
        const int64_t y0 = d.range(-32768, static_cast<int>(32767 - dy));
        const int64_t x0 = i % 3 ? d.range(-3000, 3000) : d.range(-32768, 32767);
        const int64_t x1 = i % 4 == 0 ? x0 + d.range(-3, 3) : d.range(-32768, 32767);
        if (x1 < -32768 || x1 > 32767) continue;
        const int64_t y = y0 + d.range(0, static_cast<int>(dy - 1));
        const EdgePoint p0{x0, y0}, p1{x1, y0 + dy};
        const int64_t m = (2 * x0 - 1) * dy + (x1 - x0) * (2 * y + 1 - 2 * y0) + 2 * dy - 1;
        (dy < kReciprocalCount && std::llabs(m) < EdgeColumns::kOneDivisionLimit ? table : divided)++;
        if (wrongRows(p0, p1, y) != 0 && ++bad <= 5)
            ADD_FAILURE() << "edge " << x0 << "," << y0 << " - " << x1 << "," << y0 + dy << " from row " << y;
    }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(table, 20000);
    EXPECT_GT(divided, 20000);
}

// n 2^32 / den <= s < n 2^32 / den + 6, in exact 128-bit products.
bool withinMargin(int64_t n, int64_t den, int64_t s) {
    const __int128 target = static_cast<__int128>(n) << 32;
    return static_cast<__int128>(s) * den >= target && static_cast<__int128>(s - 6) * den < target;
}

TEST(FillSums, EstimatedTexelSumsStayWithinTheirMargin) {
    Dice d(22);
    int bad = 0;
    auto check = [&](int64_t n, int64_t den) {
        if (!withinMargin(n, den, sumAbove(n, 4294967296.0 / static_cast<double>(den))) && ++bad <= 5)
            ADD_FAILURE() << "n " << n << " den " << den;
    };
    const int64_t limit = EdgeColumns::kOneDivisionLimit;  // |n| < 2^21, as for the one-division sums
    // The largest quotients, where the product's rounding is largest: every small
    // den with the numerators nearest 2^21 either side.
    for (int64_t den = 2; den <= 300; ++den)
        for (int64_t k = 1; k <= 3000; ++k) {
            check(limit - k, den);
            check(-(limit - k), den);
        }
    // Dens up to the bound, log-uniform, with any numerator; and the bound itself.
    for (int i = 0; i < 400000; ++i) {
        const int bits = d.range(1, 20);
        const int64_t den =
            std::clamp<int64_t>((int64_t{1} << bits) + d.range(0, (1 << bits) - 1), 2, kEstimatedDenLimit);
        check(d.range(-static_cast<int>(limit) + 1, static_cast<int>(limit) - 1), den);
        check(d.range(-8, 8), kEstimatedDenLimit - d.range(0, 3));
    }
    EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace vx
