// The exact sums under the triangle fill: the edge walk's columns row by row,
// the texel walk's sums estimated from above, and the divisions exact through
// doubles that start them. In a header of their own so that their bounds are tested
// directly, not only through the pixels they lead to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/raster.h"

namespace vx {

// floor(n / d) and ceil(n / d) for 0 < d and |n| < 2^53, exact through one double
// division: n and d convert exactly, and the rounded quotient q is off by at most
// |n / d| 2^-53 < 1 / d, while a quotient that is not whole lies at least 1 / d
// from every whole number; so q lies on the same side of every whole number (on
// it when the quotient is whole), and truncation and one compare finish it.
inline int64_t floorDivDouble(int64_t n, int64_t d) {
    const double q = static_cast<double>(n) / static_cast<double>(d);
    const int64_t t = static_cast<int64_t>(q);  // toward zero
    return t - (static_cast<double>(t) > q);
}
inline int64_t ceilDivDouble(int64_t n, int64_t d) {
    const double q = static_cast<double>(n) / static_cast<double>(d);
    const int64_t t = static_cast<int64_t>(q);
    return t + (static_cast<double>(t) < q);
}

// Below this |n|, n 2^32 is below 2^53: a 32.32 sum of n / d takes one division,
// or one product with 2^32 / d.
constexpr int64_t kOneDivisionLimit = int64_t{1} << 21;

// ceil(2^40 / k) for k = 1 .. kReciprocalCount - 1 (entry 0 is 0). The edge walk
// and the line walk multiply by these where they would divide by a short
// height or length.
constexpr int64_t kReciprocalCount = 512;
constexpr std::array<int64_t, kReciprocalCount> kReciprocals = [] {
    std::array<int64_t, kReciprocalCount> r{};
    for (int64_t k = 1; k < kReciprocalCount; ++k) r[static_cast<size_t>(k)] = ((int64_t{1} << 40) + k - 1) / k;
    return r;
}();

struct EdgePoint {
    int64_t x, y;
};

// The first pixel column whose centre lies at or right of the edge p0-p1 on the
// rows from y (16-bit ends, p0.y <= y < p1.y) is floor(m / d), d = 2 dy, m = (2 p0.x
// - 1) dy + (p1.x - p0.x)(2y + 1 - 2 p0.y) + d - 1, which grows by 2 (p1.x - p0.x) a
// row. The walk holds m / d in 32.32, its start above by less than A units and its
// step by less than S; up to 200 rows on, A + 199 S stays under 2^32 / d, the least
// gap from a non-whole m / d up to a whole number: the whole part is exact.
struct EdgeColumns {
    int64_t acc, step;  // 32.32
    static constexpr int64_t kOneDivisionLimit = vx::kOneDivisionLimit;

    EdgeColumns(EdgePoint p0, EdgePoint p1, int64_t y) {
        const int64_t dy = p1.y - p0.y, d = 2 * dy;
        const int64_t m = (2 * p0.x - 1) * dy + (p1.x - p0.x) * (2 * y + 1 - 2 * p0.y) + d - 1;
        if (dy < kReciprocalCount && m > -kOneDivisionLimit && m < kOneDivisionLimit) {
            // m 2^32 / d = m 2^40 / dy / 2^9 and the step (p1.x - p0.x) 2^40 / dy / 2^8;
            // with R = ceil(2^40 / dy) each product is within |m| < 2^21, |p1.x - p0.x|
            // <= 2^16 of its true value and the constants lift it above: A < 2^13 + 1,
            // S < 2^9 + 1, and A + 199 S < 2^17 < 2^31 / dy.
            const int64_t r = kReciprocals[static_cast<size_t>(dy)];
            acc = (m * r + (int64_t{1} << 21) + (int64_t{1} << 9)) >> 9;
            step = ((p1.x - p0.x) * r + (int64_t{1} << 16) + (int64_t{1} << 8)) >> 8;
            return;
        }
        divide(m, d, p1.x - p0.x);
    }
    // Ceilings: A, S < 1 and 200 < 2^15 < 2^32 / d. The divisions are exact in
    // doubles: |m| < 2^36, (m mod d) 2^32 < 2^49 and |2 dx 2^32| < 2^49; whole is
    // the column on row y, within the ends' x, so acc stays below 2^48.
    [[gnu::cold]] void divide(int64_t m, int64_t d, int64_t dx) {
        const int64_t whole = floorDivDouble(m, d);
        acc = whole * (int64_t{1} << 32) + ceilDivDouble((m - whole * d) * (int64_t{1} << 32), d);
        step = ceilDivDouble(2 * dx * (int64_t{1} << 32), d);
    }
    int64_t column() const { return acc >> 32; }  // floor, also below zero
    void nextRow() { acc += step; }
};

// The texel walk's sums for den up to kEstimatedDenLimit, with no division: one
// quotient q = 2^32 / den (a double, within a relative 2^-53 of its value)
// serves the corner value and the steps per column and per row of u and v, each
// taken as trunc(n q) + 3. With |n| < 2^21 the product is within |n 2^32 / den| 2^-52 < 1
// unit of n 2^32 / den (den >= 2), and truncation moves it by less than one
// more, so each value is above its true one by less than 6 units. The sum at a
// pixel is then above by less than 6 (1 + 319 + 199) = 3114 units, inside the
// gap of 2^32 / den units while den <= 2^32 / 3114.
constexpr int64_t kEstimatedDenLimit = (int64_t{1} << 32) / (6 * (1 + kScreenRight + kScreenBottom));

// n 2^32 / den in 32.32 units, at or above it by less than 6 units, for |n| < 2^21,
// 2 <= den <= kEstimatedDenLimit and perDen = 2^32 / den as a double.
inline int64_t sumAbove(int64_t n, double perDen) { return static_cast<int64_t>(static_cast<double>(n) * perDen) + 3; }

}  // namespace vx
