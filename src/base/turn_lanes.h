// Many points turned alike: rotatePoint16 over arrays, eight or sixteen points a step.
#pragma once

#include <cstdint>

#include "base/angles.h"

namespace vx {

// Turns points 0..n-1 of the columns x, y, z in place, each exactly as
// rotatePoint16(f, x[i], y[i], z[i]) does.
void turnPoints16(const Rotation16& f, int16_t* x, int16_t* y, int16_t* z, int n);

namespace detail {
// The same, a point at a time: the fallback where no lanes are built, and the
// reference the lanes are tested against.
void turnPoints16OneByOne(const Rotation16& f, int16_t* x, int16_t* y, int16_t* z, int n);
}  // namespace detail

}  // namespace vx
