// Many points turned alike: rotatePoint over columns, eight or sixteen points a step.
#pragma once

#include <cstdint>

#include "base/angles.h"

namespace vx {

// Turns points 0..n-1 of the columns x, y, z in place, each exactly as
// rotatePoint(q, {x[i], y[i], z[i]}) does.
void turnPoints(const Rotation& q, int16_t* x, int16_t* y, int16_t* z, int n);

}  // namespace vx
