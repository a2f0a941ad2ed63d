// Angle of a 2-D vector in 256ths of a turn.
#pragma once

namespace vx {

// Angle of the vector from (x1, y1) to (x2, y2), 0..255.
int angle256(int x1, int y1, int x2, int y2);

}  // namespace vx
