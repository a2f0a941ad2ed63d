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

int16_t halve(int16_t v) { return round16(v / 2.0); }

void halveAll(int16_t& dx, int16_t& dy, int16_t& dz) {
    dx = halve(dx);
    dy = halve(dy);
    dz = halve(dz);
}

int16_t turn256ToDegrees(int v) { return round16(v * kTurn256ToDegrees); }

}  // namespace

void buildCosTable(CosTable& t) {
    for (int d = 0; d < CosTable::kEntries; ++d) {
        double radians = d * kTableP / 180.0;  // d * P first, then / 180
        t.entries_[static_cast<std::size_t>(d)] = round16(std::cos(radians) * 1024.0);
    }
}

int16_t normalizeAngle(int32_t a) {
    if (a >= 0 && a < 360) return static_cast<int16_t>(a);  // most angles already are
    int32_t r = truncRem(a, 360);
    if (r < 0) r += 360;
    return static_cast<int16_t>(r);
}

AngleTurn angleTurn(const CosTable& t, int16_t a) {
    const int n = normalizeAngle(a);
    return {t(n), t(n >= 270 ? n - 270 : n + 90)};
}

Rotation rotationOf(const CosTable& t, int16_t a, int16_t b, int16_t c) {
    return rotationFrom(angleTurn(t, a), angleTurn(t, b), angleTurn(t, c));
}

Point16 rotatePoint(const CosTable& t, int16_t x, int16_t y, int16_t z, int16_t a, int16_t b, int16_t c) {
    return rotatePoint(rotationOf(t, a, b, c), Point16{x, y, z});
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
