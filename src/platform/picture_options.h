// How the window shows the 320x200 picture: its scaling and its filter.
#pragma once

namespace vx {

// Sharp: each game pixel a block of window pixels (nearest neighbour).
// Smooth: the colours blended between neighbouring game pixels (bilinear).
// Scanlines: sharp, with the last window row of each game row dimmed.
enum class PictureFilter { Sharp, Smooth, Scanlines };

struct PictureOptions {
    // Each game pixel a whole number of window pixels, k x k (the largest k that
    // fits), instead of the largest 4:3 picture.
    bool integerScaling = false;
    PictureFilter filter = PictureFilter::Sharp;
    bool operator==(const PictureOptions&) const = default;
};

}  // namespace vx
