#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "core/stop.h"

namespace vx::fuzz {

namespace fs = std::filesystem;

namespace {

fs::path& scratchPath() {
    static fs::path path;
    return path;
}

void removeScratch() {
    std::error_code ec;
    if (!scratchPath().empty()) fs::remove_all(scratchPath(), ec);
}

void putLe16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void putLe32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

}  // namespace

void enterEmptyScratch() {
    fs::path& path = scratchPath();
    if (path.empty()) {
        std::string pattern = (fs::temp_directory_path() / "vx-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) finding("cannot make a scratch folder");
        path = pattern;
        std::atexit(removeScratch);
        if (chdir(path.c_str()) != 0) finding("cannot enter the scratch folder");
    }
    for (const auto& entry : fs::directory_iterator(path)) fs::remove_all(entry.path());
}

void writeFile(const std::string& name, const uint8_t* data, std::size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) finding("cannot write " + name);
}

void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    writeFile(name, bytes.data(), bytes.size());
}

bool isDataMessage(const std::string& message) {
    return message == kFileNotFound || message == kInputPastEnd || message == kSubscriptOutOfRange;
}

void finding(const std::string& what) {
    std::cerr << "fuzz finding: " << what << std::endl;
    std::abort();
}

std::vector<uint8_t> smallBmp(int w, int h) {
    const int stride = (w + 3) & ~3;
    const uint32_t pixelOffset = 14 + 40 + 1024;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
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
    for (int c = 0; c < 256; ++c) {
        b.push_back(static_cast<uint8_t>(c));  // blue, green, red, unused
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < stride; ++x) b.push_back(x < w ? static_cast<uint8_t>(x + y) : 0);
    }
    return b;
}

std::vector<uint8_t> smallPcx(int w, int h) {
    const int bytesPerLine = (w + 1) & ~1;
    std::vector<uint8_t> b{10, 5, 1, 8};
    putLe16(b, 0);
    putLe16(b, 0);
    putLe16(b, w - 1);
    putLe16(b, h - 1);
    putLe16(b, 72);
    putLe16(b, 72);
    b.resize(b.size() + 48, 0);  // 16-colour palette, unused at 8 bits
    b.push_back(0);              // reserved
    b.push_back(1);              // one plane
    putLe16(b, bytesPerLine);
    putLe16(b, 1);
    b.resize(128, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < bytesPerLine; ++x) {
            uint8_t v = x < w ? static_cast<uint8_t>(x + y) : 0;
            if (v >= 0xC0) b.push_back(0xC1);  // a run of one
            b.push_back(v);
        }
    }
    b.push_back(12);
    for (int c = 0; c < 256; ++c) {
        for (int k = 0; k < 3; ++k) b.push_back(static_cast<uint8_t>(c));
    }
    return b;
}

}  // namespace vx::fuzz
