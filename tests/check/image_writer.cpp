/*
 * Builds complete BMP and PCX images in memory, byte by byte. Both writers append header fields
 * through the little-endian helpers, take pixels from the same formula and widen the palette with
 * widenLevel, so one size and palette gives the same picture in either format. Bytes are only ever
 * appended in file order, so adding or dropping a field shifts all that follows it.
 */
#include "image_writer.h"
#include "platform/palette.h"

namespace vx::test {

namespace {

void putLe16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void putLe32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

uint8_t pixel(int x, int y) { return static_cast<uint8_t>((x + y) & 0xFF); }

}  // namespace

Palette greyPalette() {
    Palette p{};
    for (int c = 0; c < 256; ++c) p[3 * c] = p[3 * c + 1] = p[3 * c + 2] = static_cast<uint8_t>(c & 63);
    return p;
}

std::vector<uint8_t> bmpFile(int w, int h, const Palette& palette) {
    // Rows are padded to a multiple of 4 bytes: w = 5 gives 8, so three zeros end each row.
    const int stride = (w + 3) & ~3;
    // File header, info header and 256 palette entries of 4 bytes: the pixels start at 1078.
    const uint32_t pixelOffset = 14 + 40 + 1024;
    std::vector<uint8_t> b{'B', 'M'};
    putLe32(b, pixelOffset + static_cast<uint32_t>(stride * h));
    putLe32(b, 0);
    putLe32(b, pixelOffset);
    putLe32(b, 40);
    putLe32(b, static_cast<uint32_t>(w));
    putLe32(b, static_cast<uint32_t>(h));
    putLe16(b, 1);
    putLe16(b, 8);
    putLe32(b, 0);  // no compression
    putLe32(b, static_cast<uint32_t>(stride * h));
    putLe32(b, 2835);
    putLe32(b, 2835);
    putLe32(b, 256);
    putLe32(b, 0);
    for (int c = 0; c < 256; ++c) {  // blue, green, red, unused
        b.push_back(widenLevel(palette[3 * c + 2]));
        b.push_back(widenLevel(palette[3 * c + 1]));
        b.push_back(widenLevel(palette[3 * c]));
        b.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < stride; ++x) b.push_back(x < w ? pixel(x, y) : 0);
    }
    return b;
}

std::vector<uint8_t> pcxFile(int w, int h, const Palette& palette) {
    // Lines have an even length: w = 5 gives 6.
    const int bytesPerLine = (w + 1) & ~1;
    std::vector<uint8_t> b{10, 5, 1, 8};
    putLe16(b, 0);
    putLe16(b, 0);
    putLe16(b, w - 1);
    putLe16(b, h - 1);
    putLe16(b, 72);
    putLe16(b, 72);
    b.resize(b.size() + 48, 0);  // 16-colour palette, unused at 8 bits
    b.push_back(0);
    b.push_back(1);  // one plane
    putLe16(b, bytesPerLine);
    putLe16(b, 1);
    // Pads the header to its fixed 128 bytes, where the pixel data must begin.
    b.resize(128, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < bytesPerLine; ++x) {
            const uint8_t v = x < w ? pixel(x, y) : 0;
            // A byte with both top bits set would be read as a run length, so it needs a count in
            // front.
            if (v >= 0xC0) b.push_back(0xC1);  // a run of one
            b.push_back(v);
        }
    }
    // This marker must stand directly before the 768 palette bytes that end the file.
    b.push_back(12);
    for (int i = 0; i < 768; ++i) b.push_back(widenLevel(palette[i]));
    return b;
}

}  // namespace vx::test
