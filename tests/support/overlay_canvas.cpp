/*
 * Backs a window canvas with a plain pixel vector and measures what was drawn by scanning it. The
 * canvas borrows the vector's storage, so resizing pixels would leave it pointing at freed memory.
 */
#include "support/overlay_canvas.h"

#include <algorithm>

#include "overlay/canvas_drawing.h"

namespace vx::test {

TestCanvas::TestCanvas(int width, int height) : pixels(static_cast<size_t>(width) * height, 0) {
    canvas.pixels = pixels.data();
    canvas.width = width;
    canvas.height = height;
    // Pitch counts pixels, not bytes: at width 960, pixel (2, 1) is element 962.
    canvas.pitch = width;
}

void TestCanvas::clear() { std::fill(pixels.begin(), pixels.end(), 0u); }

int TestCanvas::count(Rgb colour, int x0, int y0, int x1, int y1) const {
    int n = 0;
    // Clipping to the picture lets callers pass rectangles that overhang it; one wholly outside
    // counts 0.
    for (int y = std::max(0, y0); y <= std::min(y1, canvas.height - 1); ++y)
        for (int x = std::max(0, x0); x <= std::min(x1, canvas.width - 1); ++x)
            n += pixelAt(canvas, x, y) == colour;
    return n;
}

int TestCanvas::drawn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(y1, canvas.height - 1); ++y)
        for (int x = std::max(0, x0); x <= std::min(x1, canvas.width - 1); ++x)
            n += pixels[static_cast<size_t>(y) * canvas.pitch + x] != 0;
    return n;
}

bool TestCanvas::centre(Rgb colour, double& x, double& y) const {
    double sx = 0, sy = 0;
    int n = 0;
    for (int py = 0; py < canvas.height; ++py)
        for (int px = 0; px < canvas.width; ++px)
            if (pixelAt(canvas, px, py) == colour) {
                sx += px;
                sy += py;
                ++n;
            }
    // Returns before the division, leaving x and y untouched. Otherwise columns 10 and 13 average
    // to 11.5.
    if (n == 0) return false;
    x = sx / n;
    y = sy / n;
    return true;
}

}  // namespace vx::test
