// Work the renderer keeps from one frame to the next. Not game records: each is
// rebuilt whenever what it was made from differs, so it never changes a pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace vx {

// The star sky's pixels (offsets into the layer, in star order) for one camera
// turn, projection scale and star table.
struct StarSkyCache {
    bool valid = false;
    int16_t cameraPitch = 0, cameraYaw = 0;
    int32_t viewScale = 0;
    std::vector<uint64_t> stars;  // the records of stars 1..count when made (their x, y, z count)
    std::vector<uint16_t> pixels;
};

}  // namespace vx
