// Whole-degree angle arithmetic: the cosine table and the rotations built on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vx {

// The game's cosine table: cos(d * P / 180) * 1024 for d = 0..459, P = 22/7 in
// single precision (the 100 entries past 359 serve the sine, 90 further on).
// Start-up builds it once (buildCosTable) and nothing changes it after; every
// entry lies within -1024..1024, so each and its negation fit 16 bits.
class CosTable {
public:
    static constexpr int kEntries = 460;
    // Entry d, for d in 0..459.
    int16_t operator()(int d) const { return entries_[static_cast<std::size_t>(d)]; }

private:
    friend void buildCosTable(CosTable& t);
    std::array<int16_t, kEntries> entries_{};
};

struct Point16 {
    int16_t x = 0, y = 0, z = 0;
    bool operator==(const Point16&) const = default;
};

// Fills t with the game's entries.
void buildCosTable(CosTable& t);
// Remainder by 360 with the dividend's sign, plus 360 when negative: 0..359.
int16_t normalizeAngle(int32_t a);

// One angle's two table entries: its cosine and its negated sine (the cosine 90
// degrees further on).
struct AngleTurn {
    int16_t cos = 1024, negSin = -1;
};
AngleTurn angleTurn(const CosTable& t, int16_t a);

// The table entries of one turn (a, b, c), read once for many points turned
// alike. The negations rotatePoint applies to a coordinate sit on the entry
// instead: (-p) * f and p * (-f) agree modulo 2^32, and -f fits 16 bits where
// -p (for p = -32768) would not.
struct Rotation {
    int16_t cb = 1024, nb = -1, negNb = 1, ca = 1024, na = -1, negNa = 1, cc = 1024, nc = -1, negNc = 1;
};
// The turn by a (pitch), b (yaw) and c (roll) from each angle's entries.
inline Rotation rotationFrom(AngleTurn a, AngleTurn b, AngleTurn c) {
    auto neg = [](int16_t f) { return static_cast<int16_t>(-f); };  // |f| <= 1024
    return {b.cos, b.negSin, neg(b.negSin), a.cos, a.negSin, neg(a.negSin), c.cos, c.negSin, neg(c.negSin)};
}
Rotation rotationOf(const CosTable& t, int16_t a, int16_t b, int16_t c);

namespace detail {
// a * b + c * d for 16-bit values, the products exact in 32 bits and the sum
// wrapping modulo 2^32 (the one sum that leaves 32 bits, 2 * 2^30, needs two
// factors of -32768; the game's entries are at most 1024).
inline int32_t dot16(int16_t a, int16_t b, int16_t c, int16_t d) {
    return static_cast<int32_t>(static_cast<uint32_t>(int32_t{a} * b) + static_cast<uint32_t>(int32_t{c} * d));
}
// A 32-bit sum divided by 1024, truncated toward zero, kept to its low 16 bits.
// An arithmetic shift floors; adding 1023 first to a negative sum makes it
// truncate, exactly as the division does. The sum plus 1023 cannot overflow:
// it is only added when the sum is negative.
inline int16_t scaled(int32_t sum) {
    const int32_t bias = static_cast<int32_t>(static_cast<uint32_t>(sum >> 31) & 1023u);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>((sum + bias) >> 10) & 0xFFFFu));
}
}  // namespace detail

// Turns p by yaw, then pitch, then roll, each step a sum of two products divided
// by 1024 toward zero and kept to 16 bits. Even zero angles move the point by a
// unit or so (cos 90 is -1 in the table and every step truncates); that is the
// game's rotation.
inline Point16 rotatePoint(const Rotation& q, Point16 p) {
    using detail::dot16;
    using detail::scaled;
    const int16_t x1 = scaled(dot16(p.x, q.cb, p.z, q.negNb));
    const int16_t z1 = scaled(dot16(p.x, q.nb, p.z, q.cb));
    Point16 r;
    r.z = scaled(dot16(z1, q.ca, p.y, q.negNa));
    const int16_t z2 = scaled(dot16(z1, q.na, p.y, q.ca));
    r.x = scaled(dot16(x1, q.cc, z2, q.nc));
    r.y = scaled(dot16(z2, q.cc, x1, q.negNc));
    return r;
}
// rotatePoint(rotationOf(t, a, b, c), (x, y, z)).
Point16 rotatePoint(const CosTable& t, int16_t x, int16_t y, int16_t z, int16_t a, int16_t b, int16_t c);
inline Point16 rotatePoint(const CosTable& t, Point16 p, int16_t a, int16_t b, int16_t c) {
    return rotatePoint(t, p.x, p.y, p.z, a, b, c);
}

// Heading 0..360 of the caller's vector, which may be halved in place.
int16_t vectorHeading(int16_t& dx, int16_t& dy, int16_t& dz);
// Elevation 1..360 of the caller's vector; the vector is replaced by its rotated
// (and possibly halved) form and heading by 360 - heading (plus 360 if negative).
int16_t vectorElevation(const CosTable& t, int16_t& dx, int16_t& dy, int16_t& dz, int16_t& heading);

}  // namespace vx
