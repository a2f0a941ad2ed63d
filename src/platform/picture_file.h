// Pictures of any format SDL_image reads (PNG, BMP, PCX, TGA, GIF, JPEG, ...),
// as 8-bit red, green, blue and alpha: what the asset tools convert into the
// game palette. The game itself reads only 8-bit BMP and PCX (image.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // row by row, top row first; R, G, B, A per pixel
};

// False with the reason in error when the file cannot be read.
bool readRgbaPicture(const std::string& path, RgbaPicture& picture, std::string& error);

// Writes picture as a PNG file, whole or not at all (a temporary file beside
// it, then a rename). False with the reason in error.
bool writePngPicture(const std::string& path, const RgbaPicture& picture, std::string& error);

}  // namespace vx
