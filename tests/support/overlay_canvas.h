// A window picture in memory for the overlay tests: the overlay draws into it as
// the window host's surface, and the tests count what landed where.
#pragma once

#include <cstdint>
#include <vector>

#include "overlay/overlay_colours.h"
#include "platform/present_hook.h"

namespace vx::test {

struct TestCanvas {
    std::vector<uint32_t> pixels;
    WindowCanvas canvas;
    // A width x height picture, all black, channels in the usual 0x00RRGGBB places.
    TestCanvas(int width = 960, int height = 720);
    void clear();
    // Pixels of exactly colour in the window rectangle (x0, y0)-(x1, y1), corners included.
    int count(Rgb colour, int x0, int y0, int x1, int y1) const;
    int count(Rgb colour) const { return count(colour, 0, 0, canvas.width - 1, canvas.height - 1); }
    // Pixels that are not black in the rectangle.
    int drawn(int x0, int y0, int x1, int y1) const;
    // The mean position of the pixels of colour; false when there are none.
    bool centre(Rgb colour, double& x, double& y) const;
};

}  // namespace vx::test
