// The exact sums under the triangle fill: divisions that are exact through
// doubles, the edge walk's columns row by row, and the texel walk's sums
// estimated from above. In a header of their own so that their bounds are tested
// directly, not only through the pixels they lead to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/raster.h"

namespace vx {

// floor(n / d) and ceil(n / d) for 0 < d and |n| < 2^53 through one double
// division, exact: n and d convert exactly, and a correctly rounded quotient q of
// n / d is off by at most |n / d| 2^-53 < 1 / d, while a quotient that is not whole
// lies at least 1 / d from every whole number; so q lands on the same side of
// every whole number (and on it when the quotient is whole). The whole numbers
// near q are exact doubles too, so truncation plus one compare finishes it.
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

// Below this |n|, n 2^32 is below 2^53, an exact double: the 32.32 sums of such
// numerators take one division, or a product with one quotient.
constexpr int64_t kOneDivisionLimit = int64_t{1} << 21;

// ceil(n / d) for d > 0 by integer division. The set-up mixes it with
// ceilDivDouble: the integer and the floating-point dividers work side by side.
inline int64_t ceilDivInteger(int64_t n, int64_t d) {
    const int64_t q = n / d, r = n % d;
    return q + (r > 0);
}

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

// The first pixel column whose centre lies at or right of the edge p0-p1
// (p0.y < p1.y), row by row from a starting row: ceil(xEdge - 0.5), with xEdge
// the edge's x at y + 0.5, which is ceil(n / d) = floor(m / d) for
//     n = (2 p0.x - 1) dy + (p1.x - p0.x)(2y + 1 - 2 p0.y),  d = 2 dy,  m = n + d - 1.
// From one row to the next m grows by g = 2 (p1.x - p0.x). The walk holds m / d in
// 32.32 fixed point, ceil(m 2^32 / d), and adds ceil(g 2^32 / d) per row: k rows
// on, the sum is at or above m 2^32 / d and above it by less than k + 1 units,
// while m / d, when not whole, lies at least 1 / d, that is 2^32 / d units, below
// the next whole number. With 16-bit vertices d <= 2^17 - 2, so 2^32 / d > 32768,
// and at most 200 rows are walked: the whole part is exactly floor(m / d) on every
// row. Only rows between the edge's ends are walked, so every column lies within
// one of the ends' x (|column| <= 2^15 + 1) and the sums stay far inside 64 bits.
// The starting sum's ceilings are exact double divisions: |m| < 2^36, and the
// remainder of m by d times 2^32 below 2^49 (or m 2^32 itself, for |m| < 2^21);
// the step's, |g 2^32| <= 2^49, is an integer division.
//
// Edges under kReciprocalCount rows high with |m| < 2^21 (every edge of on-screen
// size) take no division: with R = ceil(2^40 / dy) from kReciprocals, the sums are
//     acc = (m R + 2^21 + 2^9) >> 9,   step = ((p1.x - p0.x) R + 2^16 + 2^8) >> 8,
// since m 2^32 / d = m 2^40 / dy / 2^9 and g 2^32 / d = (p1.x - p0.x) 2^40 / dy / 2^8.
// m R is within |m| < 2^21 of m 2^40 / dy, so the added constant keeps acc above
// the true sum, by less than (2^22 + 2^9) / 2^9 < 8193 units; with |p1.x - p0.x|
// <= 2^16 the step is above its true value by less than 513 units. After 199 rows
// the sum is above by less than 8193 + 199 * 513 < 2^17 units, far inside the gap
// of 2^32 / d = 2^31 / dy > 2^22 units: the whole part is exact as before. The
// products stay below 2^61.
struct EdgeColumns {
    int64_t acc, step;  // 32.32
    static constexpr int64_t kOneDivisionLimit = vx::kOneDivisionLimit;

    EdgeColumns(EdgePoint p0, EdgePoint p1, int64_t y) {
        const int64_t dy = p1.y - p0.y, d = 2 * dy;
        const int64_t m = (2 * p0.x - 1) * dy + (p1.x - p0.x) * (2 * y + 1 - 2 * p0.y) + d - 1;
        const bool small = m > -kOneDivisionLimit && m < kOneDivisionLimit;
        if (small && dy < kReciprocalCount) {
            const int64_t r = kReciprocals[static_cast<size_t>(dy)];
            acc = (m * r + (int64_t{1} << 21) + (int64_t{1} << 9)) >> 9;
            step = ((p1.x - p0.x) * r + (int64_t{1} << 16) + (int64_t{1} << 8)) >> 8;
            return;
        }
        if (small) {
            acc = ceilDivDouble(m * (int64_t{1} << 32), d);
        } else {
            const int64_t whole = floorDivDouble(m, d);
            acc = whole * (int64_t{1} << 32) + ceilDivDouble((m - whole * d) * (int64_t{1} << 32), d);
        }
        step = ceilDivInteger(2 * (p1.x - p0.x) * (int64_t{1} << 32), d);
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
