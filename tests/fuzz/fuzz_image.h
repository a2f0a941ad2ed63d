// The image fuzz targets: one file through loadImage at the places a layer cuts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx::fuzz {

// Writes the input as "x" + extension and loads it into a layer at (0, 0), at a
// place where only its top-left corner shows, and at a negative place.
// A load reports its size and a 6-bit palette; a failed load leaves the layer
// and the palette as they were.
void checkImageLoad(const uint8_t* data, std::size_t size, const std::string& extension);

}  // namespace vx::fuzz
