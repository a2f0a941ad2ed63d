// An 8-bit picture of any size and the two file formats the game reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/raster.h"

namespace vxa {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // row by row, top row first

    Image() = default;
    Image(int w, int h, uint8_t colour = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, colour) {}
    uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void set(int x, int y, int colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) at(x, y) = static_cast<uint8_t>(colour);
    }
};

// The top-left w x h of a layer.
Image fromLayer(const vx::Layer& layer, int w, int h);
// A texture image as the game's 64x64 sprite.
vx::Sprite toSprite(const Image& image);

// 8 bits per pixel, uncompressed, bottom-up rows, 256-entry colour table.
void writeBmp(const std::string& path, const Image& image, const vx::Palette& palette);
// 8 bits per pixel, one plane, run-length encoded, marker 12 and the 768-byte palette at the end.
void writePcx(const std::string& path, const Image& image, const vx::Palette& palette);

}  // namespace vxa
