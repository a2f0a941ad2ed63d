#include "base/angle256.h"

#include <cmath>
#include <numbers>

#include "base/numbers.h"

namespace vx {

// A vector straight along +y gives 127, not 128: the vertical case is decided
// before the arctangent and answers 127 or 0, and the game's direction finding
// relies on that.
int angle256(int x1, int y1, int x2, int y2) {
    if (x2 == x1) return y1 < y2 ? 127 : 0;
    double ratio = (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
    double t = roundHalfEven(std::atan(ratio) * 128.0 / std::numbers::pi);
    int result = static_cast<int>(t) + 64 + (x2 < x1 ? 128 : 0);
    return result & 255;
}

}  // namespace vx
