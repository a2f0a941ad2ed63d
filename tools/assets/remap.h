// Bringing a true-colour picture into the game palette: each pixel becomes the
// palette entry that looks nearest (distance in CIELAB), optionally with error
// diffusion, and transparent pixels become colour 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image.h"
#include "platform/palette.h"

namespace vxa {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // row by row, top row first
};

struct RemapOptions {
    bool dither = false;              // Floyd-Steinberg error diffusion
    std::optional<Rgba> transparent;  // this exact colour becomes colour 0
};

// Colour 0 is kept for transparency (pixels with alpha below 128 and the
// transparent colour); every other pixel takes the nearest of entries 1..255.
Image remapToPalette(const RgbaImage& picture, const vx::Palette& palette, const RemapOptions& options);

// "#RRGGBB", "RRGGBB" or "R,G,B" (0..255 each); nullopt if it is neither.
std::optional<Rgba> parseColour(const std::string& text);

// The size an image of this kind must have: "texture" 64x64, "icon" 66x36,
// "button" 41x21, "title" 320x200; nullopt for an unknown kind.
struct Size {
    int width, height;
};
std::optional<Size> sizeOfKind(const std::string& kind);

}  // namespace vxa
