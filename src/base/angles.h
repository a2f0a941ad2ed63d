// Whole-degree angle arithmetic: the cosine table and the rotations built on it.
#pragma once

#include <cstdint>

#include "base/table.h"

namespace vx {

// cos(d) * 1024 for d = 0..459 (the extra 100 entries serve the sine, 90 further on).
using CosTable = Table<int32_t>;

struct Point16 {
    int16_t x = 0, y = 0, z = 0;
    bool operator==(const Point16&) const = default;
};

// Sizes t 0..459 and fills it with cos(d * P / 180) * 1024, P = 22/7 in single precision.
void buildCosTable(CosTable& t);
// Remainder by 360 with the dividend's sign, plus 360 when negative: 0..359.
int16_t normalizeAngle(int32_t a);
// Turns (x, y, z) by yaw b, then pitch a, then roll c (degrees). Inputs are read
// before the result is formed, so the result may replace an input.
Point16 rotatePoint(const CosTable& t, int16_t x, int16_t y, int16_t z, int16_t a, int16_t b, int16_t c);
inline Point16 rotatePoint(const CosTable& t, Point16 p, int16_t a, int16_t b, int16_t c) {
    return rotatePoint(t, p.x, p.y, p.z, a, b, c);
}
// The six table entries of one (a, b, c), read once for many points turned alike.
struct Rotation {
    int32_t ca = 1024, na = -1, cb = 1024, nb = -1, cc = 1024, nc = -1;
};
Rotation rotationOf(const CosTable& t, int16_t a, int16_t b, int16_t c);

namespace detail {
// a * b + c * d with 32-bit products and sum, wrapping as 32-bit values do
// (table entries are at most 1024, so the game's never wrap).
inline int32_t sum32(int32_t a, int32_t b, int32_t c, int32_t d) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b) +
                                static_cast<uint32_t>(c) * static_cast<uint32_t>(d));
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

// The same result as rotatePoint(t, p, a, b, c) for q = rotationOf(t, a, b, c):
// yaw, then pitch, then roll. Even zero angles move the point by a unit or so
// (cos 90 is -1 in the table and every step truncates); that is the game's rotation.
inline Point16 rotatePoint(const Rotation& q, Point16 p) {
    using detail::scaled;
    using detail::sum32;
    const int16_t x1 = scaled(sum32(p.x, q.cb, -p.z, q.nb));
    const int16_t z1 = scaled(sum32(p.x, q.nb, p.z, q.cb));
    Point16 r;
    r.z = scaled(sum32(z1, q.ca, -p.y, q.na));
    const int16_t z2 = scaled(sum32(z1, q.na, p.y, q.ca));
    r.x = scaled(sum32(x1, q.cc, z2, q.nc));
    r.y = scaled(sum32(z2, q.cc, -x1, q.nc));
    return r;
}

// Heading 0..360 of the caller's vector, which may be halved in place.
int16_t vectorHeading(int16_t& dx, int16_t& dy, int16_t& dz);
// Elevation 1..360 of the caller's vector; the vector is replaced by its rotated
// (and possibly halved) form and heading by 360 - heading (plus 360 if negative).
int16_t vectorElevation(const CosTable& t, int16_t& dx, int16_t& dy, int16_t& dz, int16_t& heading);

}  // namespace vx
