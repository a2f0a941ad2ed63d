// Rounding of projected coordinates in a form that loops over many points can
// run several lanes at a time.
#pragma once

#include <cstdint>
#include <cstring>

namespace vx {

// round32(r) for |r| < 2^51, without a branch: r plus 1.5 * 2^52 lands where the
// last place is 1, so the sum is r rounded to a whole number, halves to even (the
// default rounding mode, which the game never changes), and the low 32 bits of
// its pattern are that whole number modulo 2^32. Projections stay far inside the
// bound: a 32-bit product over a depth of magnitude at least 1, plus the centre.
inline int32_t roundedLow32(double r) {
    constexpr double kRoundingShift = 6755399441055744.0;
    const double shifted = r + kRoundingShift;
    uint64_t bits;  // std::memcpy: the browser build's library has no std::bit_cast
    std::memcpy(&bits, &shifted, sizeof bits);
    return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

}  // namespace vx
