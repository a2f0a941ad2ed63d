/*
 * Converts between screen layers, images and sprites, and writes 8-bit images as BMP or PCX files.
 * Both writers build the whole file in a string, with put16 and put32 for the header fields, and
 * pass it to save. Palette entries are three consecutive levels, each widened on its way into the
 * file.
 */
#include "image.h"

#include <fstream>
#include <stdexcept>

#include "platform/palette.h"

namespace vxa {

namespace {

// Low byte first whatever the host's byte order: 320 (0x0140) becomes 0x40, 0x01.
void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, unsigned v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
char widen(uint8_t v) { return static_cast<char>(vx::widenLevel(v)); }

void save(const std::string& path, const std::string& bytes) {
    // Binary mode keeps bytes equal to 10, such as the first one of a PCX, from being translated
    // as line ends.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Takes the top left w by h corner. Layer rows are kScreenWidth apart, so a larger w would read
// into the next row.
Image fromLayer(const vx::Layer& layer, int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y) = layer[y * vx::kScreenWidth + x];
    return img;
}

vx::Sprite toSprite(const Image& image) {
    vx::Sprite s;
    s.width = static_cast<int16_t>(image.width);
    s.height = static_cast<int16_t>(image.height);
    s.pixels = image.pixels;
    return s;
}

void writeBmp(const std::string& path, const Image& image, const vx::Palette& palette) {
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives 8, width 8 stays 8.
    const unsigned stride = (static_cast<unsigned>(image.width) + 3u) & ~3u;
    const unsigned dataSize = stride * static_cast<unsigned>(image.height);
    const unsigned offset = 14 + 40 + 256 * 4;
    std::string s = "BM";
    put32(s, offset + dataSize);
    put32(s, 0);
    put32(s, offset);
    put32(s, 40);
    put32(s, static_cast<unsigned>(image.width));
    put32(s, static_cast<unsigned>(image.height));
    put16(s, 1);
    put16(s, 8);
    put32(s, 0);  // no compression
    put32(s, dataSize);
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 256);
    put32(s, 0);
    // BMP colour entries run blue, green, red, zero, hence the reversed indices.
    for (int i = 0; i < 256; ++i) {
        s += widen(palette[i * 3 + 2]);
        s += widen(palette[i * 3 + 1]);
        s += widen(palette[i * 3]);
        s += '\0';
    }
    // A positive height means the bottom row is stored first.
    for (int y = image.height - 1; y >= 0; --y)
        for (unsigned x = 0; x < stride; ++x)
            s += static_cast<char>(x < static_cast<unsigned>(image.width) ? image.at(static_cast<int>(x), y) : 0);
    save(path, s);
}

void writePcx(const std::string& path, const Image& image, const vx::Palette& palette) {
    const unsigned bytesPerLine = (static_cast<unsigned>(image.width) + 1u) & ~1u;  // even
    std::string s;
    s += static_cast<char>(10);  // manufacturer
    s += static_cast<char>(5);   // version 3.0 with palette
    s += static_cast<char>(1);   // run-length encoding
    s += static_cast<char>(8);   // bits per pixel
    put16(s, 0);
    put16(s, 0);
    // PCX stores the last column and row, not the size: width 320 gives 319.
    put16(s, static_cast<unsigned>(image.width - 1));
    put16(s, static_cast<unsigned>(image.height - 1));
    put16(s, 320);
    put16(s, 200);
    s.append(48, '\0');  // 16-colour palette, unused
    s += '\0';           // reserved
    s += static_cast<char>(1);  // planes
    put16(s, bytesPerLine);
    put16(s, 1);  // colour palette
    put16(s, 320);
    put16(s, 200);
    // The fields so far take 74 bytes; 54 zeros complete the 128-byte header.
    s.append(128 - s.size(), '\0');
    for (int y = 0; y < image.height; ++y) {
        unsigned x = 0;
        // Runs stop at the end of a line and at 63, the most the count's low six bits hold. A
        // hundred pixels of 5 become 0xFF 5, 0xE5 5, and a lone 0xC8 becomes 0xC1 0xC8.
        while (x < bytesPerLine) {
            auto value = [&](unsigned i) { return i < static_cast<unsigned>(image.width) ? image.at(static_cast<int>(i), y) : 0; };
            const uint8_t v = value(x);
            unsigned run = 1;
            while (x + run < bytesPerLine && run < 63 && value(x + run) == v) ++run;
            // A single byte below 0xC0 stands for itself; anything else is a count byte and a value.
            if (run > 1 || v >= 0xC0) s += static_cast<char>(0xC0 | run);
            s += static_cast<char>(v);
            x += run;
        }
    }
    // Readers find the palette by this marker, 769 bytes before the end, so nothing may follow the
    // 768 levels.
    s += static_cast<char>(12);
    for (int i = 0; i < 768; ++i) s += widen(palette[i]);
    save(path, s);
}

}  // namespace vxa
