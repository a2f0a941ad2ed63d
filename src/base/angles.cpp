// Whole-degree trigonometry: every sine and cosine of the game comes from cosTable.
#include "base/angles.h"

#include <cmath>

#include "base/numbers.h"
#include "base/angle256.h"

namespace vx {

namespace {

// 22/7 as a single-precision number: the table is built with it, not with pi,
// so its entries drift from the true cosine (cos 90 reads -1, cos 270 reads 2).
constexpr double kTableP = 3.142857074737549;
// 256ths of a turn to degrees, the single-precision value of 1.411765.
constexpr double kTurn256ToDegrees = 1.4117649793624878;

int32_t cosOf(const CosTable& t, int16_t a) { return t(a); }
// The negated sine: the cosine 90 degrees further on.
int32_t negSinOf(const CosTable& t, int16_t a) { return t((a + 90) % 360); }

// A 32-bit product of a coordinate and a table entry.
int32_t times(int16_t v, int32_t entry) { return mul32(v, entry); }
// A 32-bit sum divided by 1024, truncated, kept to its low 16 bits.
int16_t scaled(int32_t sum) { return wrap16(truncDiv(sum, 1024)); }

int16_t halve(int16_t v) { return round16(v / 2.0); }

void halveAll(int16_t& dx, int16_t& dy, int16_t& dz) {
    dx = halve(dx);
    dy = halve(dy);
    dz = halve(dz);
}

int16_t turn256ToDegrees(int v) { return round16(v * kTurn256ToDegrees); }

}  // namespace

void buildCosTable(CosTable& t) {
    t.size(459);
    for (int d = 0; d <= 459; ++d) {
        double radians = d * kTableP / 180.0;  // d * P first, then / 180
        t(d) = round32(std::cos(radians) * 1024.0);
    }
}

int16_t normalizeAngle(int32_t a) {
    int32_t r = truncRem(a, 360);
    if (r < 0) r += 360;
    return static_cast<int16_t>(r);
}

Point16 rotatePoint(const CosTable& t, int16_t x, int16_t y, int16_t z, int16_t a, int16_t b, int16_t c) {
    a = normalizeAngle(a);
    b = normalizeAngle(b);
    c = normalizeAngle(c);
    const int32_t ca = cosOf(t, a), na = negSinOf(t, a);
    const int32_t cb = cosOf(t, b), nb = negSinOf(t, b);
    const int32_t cc = cosOf(t, c), nc = negSinOf(t, c);

    // Yaw, then pitch, then roll. Even zero angles move the point by a unit or so
    // (cos 90 is -1 in the table and every step truncates); that is the game's rotation.
    const int16_t x1 = scaled(sub32(times(x, cb), times(z, nb)));
    const int16_t z1 = scaled(add32(times(x, nb), times(z, cb)));
    Point16 r;
    r.z = scaled(sub32(times(z1, ca), times(y, na)));
    const int16_t z2 = scaled(add32(times(z1, na), times(y, ca)));
    r.x = scaled(add32(times(x1, cc), times(z2, nc)));
    r.y = scaled(sub32(times(z2, cc), times(x1, nc)));
    return r;
}

int16_t vectorHeading(int16_t& dx, int16_t& dy, int16_t& dz) {
    // Only large positive components trigger the scaling (signed tests); dy is not tested.
    if (dx > 10000 || dz > 10000) {
        int16_t& deciding = dx > dz ? dx : dz;
        do {
            halveAll(dx, dy, dz);
        } while (deciding > 74);
    }
    int h256 = angle256(0, 0, dx, -int{dz});
    return turn256ToDegrees(h256);
}

int16_t vectorElevation(const CosTable& t, int16_t& dx, int16_t& dy, int16_t& dz, int16_t& heading) {
    if (dx > 10000 || dy > 10000 || dz > 10000) {
        int16_t* deciding = nullptr;
        if (dy < dx && dz < dx) deciding = &dx;
        else if (dy > dx && dy > dz) deciding = &dy;
        else if (dz > dx && dz > dy) deciding = &dz;
        if (deciding == nullptr) {
            // Two components tie for largest: halve exactly once.
            halveAll(dx, dy, dz);
        } else {
            do {
                halveAll(dx, dy, dz);
            } while (*deciding > 74);
        }
    }
    // The caller's heading is replaced (no remainder taken: 0 becomes 360).
    heading = sub16(360, heading);
    if (heading < 0) heading = add16(heading, 360);

    Point16 r = rotatePoint(t, dx, dy, dz, 0, heading, 0);
    dx = r.x;
    dy = r.y;
    dz = r.z;
    int e256 = angle256(0, 0, dz, dy);
    int16_t up = normalizeAngle(int32_t{turn256ToDegrees(e256)} - 90);
    return static_cast<int16_t>(360 - up);
}

}  // namespace vx
