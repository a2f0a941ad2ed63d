// make_icon IMAGE SIZE OUT.png: the desktop icon from a picture of the data
// set, drawn at whole-pixel scale (nearest neighbour, as the game shows it) in
// the middle of a SIZE x SIZE square; colour 0 is transparent, as in the game's
// sprites. The PNG is written uncompressed (stored deflate blocks): small
// enough at icon sizes, and it needs no library.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/image.h"

namespace {

uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, crc32(body));
}

// A zlib stream of stored blocks.
std::string zlibStored(const std::string& raw) {
    std::string z = "\x78\x01";
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_icon IMAGE SIZE OUT.png\n";
        return 2;
    }
    const int size = std::stoi(argv[2]);
    vx::Layer layer{};
    vx::Palette palette{};
    const vx::ImageResult image = vx::loadImage(argv[1], layer, 0, 0, palette);
    if (image.error != 0 || image.width <= 0 || size <= 0 || size > 1024) {
        std::cerr << argv[1] << ": cannot be read as an image\n";
        return 1;
    }
    const int w = std::min(image.width, vx::kScreenWidth), h = std::min(image.height, vx::kScreenHeight);
    const int scale = std::max(1, std::min(size / w, size / h));
    const int left = (size - w * scale) / 2, top = (size - h * scale) / 2;

    std::string raw;  // RGBA rows, each after filter byte 0
    for (int y = 0; y < size; ++y) {
        raw += '\0';
        for (int x = 0; x < size; ++x) {
            const int ix = (x - left) / scale, iy = (y - top) / scale;
            const bool inside = x >= left && y >= top && ix < w && iy < h;
            const int colour = inside ? layer[static_cast<size_t>(iy) * vx::kScreenWidth + ix] : 0;
            for (int k = 0; k < 3; ++k) {
                const int v = palette[static_cast<size_t>(3 * colour + k)] & 63;
                raw += static_cast<char>((v * 255 + 31) / 63);
            }
            raw += static_cast<char>(colour == 0 ? 0 : 255);
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<uint32_t>(size));
    put32(header, static_cast<uint32_t>(size));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", "");
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << png;
    if (!out.flush()) {
        std::cerr << argv[3] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
