// Layer 0 scaled onto a rectangle of 32-bit pixels through the palette's
// colours, with the player's picture filter: the one scaling the window and
// the browser page share.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/picture_options.h"
#include "platform/raster.h"

namespace vx {

struct ScaledPicture {
    uint32_t* pixels = nullptr;  // the rectangle's top-left pixel
    int width = 0, height = 0;
    int pitch = 0;               // pixels from one row to the next
    uint32_t halfMask = 0;       // the bits that stay when each channel is halved
    uint32_t opaque = 0;         // bits every pixel keeps set (an alpha channel)
};

class PictureScaler {
public:
    // Writes the rows of to that show game rows first .. last-1 (a smooth
    // picture: the rows that mix one of them) through lut, the colour of each
    // palette index as a pixel. Returns the rows written, top .. end-1.
    std::pair<int, int> draw(const Layer& layer, const std::array<uint32_t, 256>& lut, const ScaledPicture& to,
                             PictureFilter filter, int first = 0, int last = kScreenHeight);
    // The game row under the centre of row y of a picture height rows tall:
    // drawing the game rows under rows top .. end-1 writes every one of them,
    // whatever the filter.
    static int gameRowAt(int y, int height);

private:
    struct Tap {
        int a, b, w;  // the two columns (rows) and the weight of b in 1/256
    };
    void resize(int width, int height);
    void sharp(const Layer& layer, const std::array<uint32_t, 256>& lut, const ScaledPicture& to, bool lines,
               int first, int last, int& top, int& end) const;
    void smooth(const Layer& layer, const std::array<uint32_t, 256>& lut, const ScaledPicture& to, int first,
                int last, int& top, int& end) const;

    int width_ = 0, height_ = 0;
    std::vector<int> columnOf_;
    std::vector<Tap> cols_, rows_;
};

}  // namespace vx
