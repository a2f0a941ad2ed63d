// Number conventions of the game: 16-bit wrapping, half-to-even rounding,
// truncating division. Everything that stores an `int` field goes through
// these helpers so that wraps never rely on signed overflow.
#pragma once

#include <cmath>
#include <cstdint>

namespace vx {

// Low 16 bits of v as a signed value (two's complement wrap).
constexpr int16_t wrap16(int64_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu));
}
// Low 32 bits of v as a signed value.
constexpr int32_t wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v) & 0xFFFFFFFFu));
}

constexpr int16_t add16(int32_t a, int32_t b) { return wrap16(int64_t{a} + b); }
constexpr int16_t sub16(int32_t a, int32_t b) { return wrap16(int64_t{a} - b); }
constexpr int16_t mul16(int32_t a, int32_t b) { return wrap16(int64_t{a} * b); }
constexpr int16_t neg16(int32_t a) { return wrap16(-int64_t{a}); }

constexpr int32_t add32(int64_t a, int64_t b) { return wrap32(a + b); }
constexpr int32_t sub32(int64_t a, int64_t b) { return wrap32(a - b); }
constexpr int32_t mul32(int64_t a, int64_t b) { return wrap32(a * b); }

// Round to the nearest integer, halves to the even neighbour. Adding and taking
// away 2^52 leaves a sum whose last place is 1, so the addition itself rounds v
// to a whole number, halves to even (the default rounding mode, which the game
// never changes); no library call. Larger magnitudes are whole already; zeros,
// infinities and NaN come back as they are.
inline double roundHalfEven(double v) {
    constexpr double k = 4503599627370496.0;  // 2^52
    if (v > 0.0 && v < k) return (v + k) - k;
    if (v < 0.0 && v > -k) return (v - k) + k;
    return v;
}

// A real converted to an `int` field: rounded half to even, then wrapped to 16 bits.
// Non-finite values become 0 so a bad number can never reach undefined behaviour.
inline int16_t round16(double v) {
    if (!std::isfinite(v)) return 0;
    double r = roundHalfEven(v);
    if (r > 9.0e15 || r < -9.0e15) return 0;
    return wrap16(static_cast<int64_t>(r));
}
// A real converted to a `long` field.
inline int32_t round32(double v) {
    if (!std::isfinite(v)) return 0;
    double r = roundHalfEven(v);
    if (r > 9.0e15 || r < -9.0e15) return 0;
    return wrap32(static_cast<int64_t>(r));
}

// Whole-number division truncating toward zero; remainder takes the dividend's sign.
// A zero divisor never reaches here in game code; it yields 0 rather than trapping.
constexpr int32_t truncDiv(int32_t a, int32_t b) {
    if (b == 0) return 0;
    return wrap32(int64_t{a} / b);
}
constexpr int32_t truncRem(int32_t a, int32_t b) {
    if (b == 0) return 0;
    return wrap32(int64_t{a} % b);
}

// floor(v) for the random draws, as an int.
inline int32_t floor32(double v) {
    if (!std::isfinite(v)) return 0;
    double f = std::floor(v);
    if (f > 9.0e15 || f < -9.0e15) return 0;
    return wrap32(static_cast<int64_t>(f));
}

}  // namespace vx
