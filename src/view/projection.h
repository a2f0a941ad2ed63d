// The game's perspective projection, one coordinate at a time: every projected
// point of the game goes through projectCoordinate, in loops over many points
// (which the compiler runs several lanes at a time) and in projectPoint32.
#pragma once

#include <cstdint>
#include <cstring>

namespace vx {

// round32(r) for |r| < 2^51, without a branch: r plus 1.5 * 2^52 lands where the
// last place is 1, so the sum is r rounded to a whole number, halves to even (the
// default rounding mode, which the game never changes), and the low 32 bits of
// its pattern are that whole number modulo 2^32.
inline int32_t roundedLow32(double r) {
    constexpr double kRoundingShift = 6755399441055744.0;
    const double shifted = r + kRoundingShift;
    uint64_t bits;  // std::memcpy: the browser build's library has no std::bit_cast
    std::memcpy(&bits, &shifted, sizeof bits);
    return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

// v * scale as a 32-bit product (wrapping as one does), divided by depth (never
// 0) as reals, plus centre, rounded half to even and kept to its low 32 bits.
// The quotient plus a centre of at most 160 stays far inside roundedLow32's bound.
inline int32_t projectCoordinate(int32_t v, int32_t scale, int32_t depth, double centre) {
    const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(v) * static_cast<uint32_t>(scale));
    return roundedLow32(static_cast<double>(product) / static_cast<double>(depth) + centre);
}

// The screen centre the projection adds.
constexpr double kCentreX = 160.0, kCentreY = 100.0;

}  // namespace vx
