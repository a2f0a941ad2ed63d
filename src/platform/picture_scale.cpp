#include "platform/picture_scale.h"

#include <algorithm>
#include <cstring>

namespace vx {

namespace {

// The game row under row y's centre of a picture h rows tall.
int rowAt(int y, int h) { return static_cast<int>((2LL * y + 1) * kScreenHeight / (2LL * h)); }

}  // namespace

int PictureScaler::gameRowAt(int y, int height) { return rowAt(y, height); }

void PictureScaler::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    columnOf_.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)  // the layer column under each pixel's centre
        columnOf_[static_cast<size_t>(x)] = static_cast<int>((2LL * x + 1) * kScreenWidth / (2LL * width));
    auto taps = [](int size, int source) {
        std::vector<Tap> t(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i) {
            const int64_t pos = ((2LL * i + 1) * source * 256) / (2LL * size) - 128;  // in 1/256 of a pixel
            const int64_t at = std::clamp<int64_t>(pos, 0, (source - 1) * 256LL);
            const int a = static_cast<int>(at / 256);
            t[static_cast<size_t>(i)] = {a, std::min(a + 1, source - 1), static_cast<int>(at % 256)};
        }
        return t;
    };
    cols_ = taps(width, kScreenWidth);
    rows_ = taps(height, kScreenHeight);
}

std::pair<int, int> PictureScaler::draw(const Layer& layer, const std::array<uint32_t, 256>& lut,
                                        const ScaledPicture& to, PictureFilter filter, int first, int last) {
    int top = to.height, end = 0;
    if (to.width <= 0 || to.height <= 0 || !to.pixels) return {0, 0};
    resize(to.width, to.height);
    if (filter == PictureFilter::Smooth) smooth(layer, lut, to, first, last, top, end);
    // Scanlines only where a game row is two rows or more.
    else sharp(layer, lut, to, filter == PictureFilter::Scanlines && to.height >= 2 * kScreenHeight, first, last, top, end);
    return {std::min(top, end), end};
}

// Nearest neighbour; with lines the last row of each game row at half brightness.
void PictureScaler::sharp(const Layer& layer, const std::array<uint32_t, 256>& lut, const ScaledPicture& to,
                          bool lines, int first, int last, int& top, int& end) const {
    int lastRow = -1;
    const uint32_t* lastLine = nullptr;
    for (int y = 0; y < to.height; ++y) {
        const int row = rowAt(y, to.height);
        if (row < first || row >= last) continue;
        top = std::min(top, y);
        end = y + 1;
        uint32_t* line = to.pixels + static_cast<size_t>(y) * static_cast<size_t>(to.pitch);
        if (row == lastRow) {
            std::memcpy(line, lastLine, static_cast<size_t>(to.width) * 4);
        } else {
            const uint8_t* src = &layer[static_cast<size_t>(row) * kScreenWidth];
            for (int x = 0; x < to.width; ++x) line[x] = lut[src[columnOf_[static_cast<size_t>(x)]]];
        }
        lastRow = row;
        lastLine = line;
        // The row after this one shows the next game row: this is the last of its row.
        if (lines && (y + 1 == to.height || rowAt(y + 1, to.height) != row)) {
            // A dimmed row is not copied on: the next row starts a game row of its own.
            for (int x = 0; x < to.width; ++x) line[x] = ((line[x] >> 1) & to.halfMask) | to.opaque;
        }
    }
}

// Bilinear: each pixel mixes the four game pixels around its centre, weighted
// in 1/256 steps; the edges repeat the outer pixels.
void PictureScaler::smooth(const Layer& layer, const std::array<uint32_t, 256>& lut, const ScaledPicture& to,
                           int first, int last, int& top, int& end) const {
    auto mix = [](uint32_t p, uint32_t q, int w) {
        uint32_t out = 0;
        for (int s = 0; s < 32; s += 8) {
            const int a = static_cast<int>((p >> s) & 0xFF), b = static_cast<int>((q >> s) & 0xFF);
            out |= static_cast<uint32_t>((a * (256 - w) + b * w) >> 8) << s;
        }
        return out;
    };
    for (int y = 0; y < to.height; ++y) {
        const Tap& r = rows_[static_cast<size_t>(y)];
        const bool touched = (r.a >= first && r.a < last) || (r.b >= first && r.b < last);
        if (!touched) continue;
        top = std::min(top, y);
        end = y + 1;
        uint32_t* line = to.pixels + static_cast<size_t>(y) * static_cast<size_t>(to.pitch);
        const uint8_t* upperRow = &layer[static_cast<size_t>(r.a) * kScreenWidth];
        const uint8_t* lowerRow = &layer[static_cast<size_t>(r.b) * kScreenWidth];
        for (int x = 0; x < to.width; ++x) {
            const Tap& c = cols_[static_cast<size_t>(x)];
            const uint32_t upper = mix(lut[upperRow[c.a]], lut[upperRow[c.b]], c.w);
            const uint32_t lower = mix(lut[lowerRow[c.a]], lut[lowerRow[c.b]], c.w);
            line[x] = mix(upper, lower, r.w);
        }
    }
}

}  // namespace vx
