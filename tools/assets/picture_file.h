// Reading a picture in any format the platform's picture reader knows (PNG,
// BMP, PCX, TGA, GIF, JPEG, ...) as 8-bit red, green, blue and alpha.
#pragma once

#include <string>

#include "remap.h"

namespace vxa {

// Throws std::runtime_error naming the file when it cannot be read.
RgbaImage readPicture(const std::string& path);

}  // namespace vxa
