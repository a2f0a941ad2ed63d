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

// Every angle rotationOf reads: 0..359 (a negated sine is the cosine 90 further on).
constexpr int kAnglesRead = 360;
// The table's entries, for loops that read them without a check: its storage
// when it holds every entry rotationOf reads (one dimension, angles 0..359 at
// least), so that no read can stop the program; nullptr otherwise.
inline const int32_t* wholeCosines(const CosTable& t) {
    return t.dims() == 1 && t.upper() >= kAnglesRead - 1 ? t.raw().data() : nullptr;
}
// rotationOf's two entries of angle a, read from wholeCosines' storage.
struct AngleEntries {
    int32_t cos, negSin;
};
inline AngleEntries angleEntries(const int32_t* cosines, int16_t a) {
    const int n = a >= 0 && a < kAnglesRead ? int{a} : int{normalizeAngle(a)};
    return {cosines[n], cosines[n >= 270 ? n - 270 : n + 90]};
}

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

// A rotation's six table entries as 16-bit factors, for loops that turn many
// points in 16-bit lanes (plain x86-64 multiplies eight at a time). The
// negations rotatePoint applies to a coordinate sit on the factor instead:
// (-p) * f and p * (-f) agree modulo 2^32, and -f fits 16 bits where -p (for
// p = -32768) would not.
struct Rotation16 {
    int16_t cb, nb, negNb, ca, na, negNa, cc, nc, negNc;
};
// Whether every entry of q fits a Rotation16 (the game's table: at most 1024).
inline bool fitsRotation16(const Rotation& q) {
    auto fits = [](int32_t f) { return f >= -32767 && f <= 32767; };
    return fits(q.ca) && fits(q.na) && fits(q.cb) && fits(q.nb) && fits(q.cc) && fits(q.nc);
}
// Meant for a q that fits; any other keeps the low 16 bits of each entry.
inline Rotation16 rotation16(const Rotation& q) {
    auto s = [](int32_t f) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(f))); };
    auto neg = [](int32_t f) { return static_cast<int16_t>(static_cast<uint16_t>(0u - static_cast<uint32_t>(f))); };
    return {s(q.cb), s(q.nb), neg(q.nb), s(q.ca), s(q.na), neg(q.na), s(q.cc), s(q.nc), neg(q.nc)};
}
namespace detail {
// a * b + c * d for 16-bit values, the products exact in 32 bits and the sum
// wrapping as sum32's does.
inline int32_t dot16(int16_t a, int16_t b, int16_t c, int16_t d) {
    return static_cast<int32_t>(static_cast<uint32_t>(int32_t{a} * b) + static_cast<uint32_t>(int32_t{c} * d));
}
}  // namespace detail
// rotatePoint(q, p) in place for f = rotation16(q).
inline void rotatePoint16(const Rotation16& f, int16_t& x, int16_t& y, int16_t& z) {
    using detail::dot16;
    using detail::scaled;
    const int16_t x1 = scaled(dot16(x, f.cb, z, f.negNb));
    const int16_t z1 = scaled(dot16(x, f.nb, z, f.cb));
    const int16_t rz = scaled(dot16(z1, f.ca, y, f.negNa));
    const int16_t z2 = scaled(dot16(z1, f.na, y, f.ca));
    x = scaled(dot16(x1, f.cc, z2, f.nc));
    y = scaled(dot16(z2, f.cc, x1, f.negNc));
    z = rz;
}

// Heading 0..360 of the caller's vector, which may be halved in place.
int16_t vectorHeading(int16_t& dx, int16_t& dy, int16_t& dz);
// Elevation 1..360 of the caller's vector; the vector is replaced by its rotated
// (and possibly halved) form and heading by 360 - heading (plus 360 if negative).
int16_t vectorElevation(const CosTable& t, int16_t& dx, int16_t& dy, int16_t& dz, int16_t& heading);

}  // namespace vx
