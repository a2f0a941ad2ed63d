// Raster primitives on 320x200 one-byte layers. Plain functions: no state,
// every coordinate accepted (anything off the layer is skipped, never written).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vx {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kLayerSize = kScreenWidth * kScreenHeight;
// The last column and row on screen.
constexpr int kScreenRight = kScreenWidth - 1;
constexpr int kScreenBottom = kScreenHeight - 1;

using Layer = std::array<uint8_t, kLayerSize>;

// An image buffer: width, height and the pixels row by row.
struct Sprite {
    int16_t width = 0;
    int16_t height = 0;
    std::vector<uint8_t> pixels;
};

// One vertex of a texture-mapped triangle: screen position and texel column/row.
struct TexVertex {
    int x, y, u, v;
};

void clearLayer(Layer& layer, uint8_t colour = 0);
void copyLayer(const Layer& from, Layer& to);
void setPixel(Layer& layer, int x, int y, int colour);
// Colour at (x, y); 0 outside the layer.
int readPixel(const Layer& layer, int x, int y);
void drawLine(Layer& layer, int x1, int y1, int x2, int y2, int colour);
void drawFlatTriangle(Layer& layer, int x1, int y1, int x2, int y2, int x3, int y3, int colour);
// Affine mapping of a 64x64 texture; texel (u AND 63, v AND 63); colour 0 is drawn too.
void drawTexturedTriangle(Layer& layer, TexVertex a, TexVertex b, TexVertex c, const Sprite& texture);
// drawTexturedTriangle on layer and drawFlatTriangle through the same vertices on
// flat (another layer), in one walk over the pixels.
void drawTexturedAndFlatTriangle(Layer& layer, TexVertex a, TexVertex b, TexVertex c, const Sprite& texture,
                                 Layer& flat, int colour);
// Copies the rectangle (x1, y1)-(x2, y2), corners included, into sprite (resized to fit).
void copyToSprite(const Layer& layer, int x1, int y1, int x2, int y2, Sprite& sprite);
// Draws sprite with its top-left corner at (x, y); colour 0 is transparent.
void drawSprite(Layer& layer, int x, int y, const Sprite& sprite);

}  // namespace vx
