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
// The same result as rotatePoint(t, p, a, b, c) for the r = rotationOf(t, a, b, c).
Point16 rotatePoint(const Rotation& r, Point16 p);
// Heading 0..360 of the caller's vector, which may be halved in place.
int16_t vectorHeading(int16_t& dx, int16_t& dy, int16_t& dz);
// Elevation 1..360 of the caller's vector; the vector is replaced by its rotated
// (and possibly halved) form and heading by 360 - heading (plus 360 if negative).
int16_t vectorElevation(const CosTable& t, int16_t& dx, int16_t& dy, int16_t& dz, int16_t& heading);

}  // namespace vx
