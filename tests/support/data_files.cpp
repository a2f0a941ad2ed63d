/*
 * Gives a test its own working directory and makes the raw bytes of the files placed there. The
 * working directory belongs to the whole process, so nested directories must be destroyed in
 * reverse order of creation for each to restore the right one.
 */
#include "support/data_files.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "base/stop.h"
#include "platform/palette.h"

namespace vx::test {

namespace fs = std::filesystem;

TempDataDir::TempDataDir() : previous_(fs::current_path()) {
    static std::atomic<int> serial{0};
    // The process id separates parallel test programs and the serial separates directories within
    // one, such as 4711-0 and 4711-1. A leftover under a reused id is cleared first.
    dir_ = fs::temp_directory_path() /
           ("vx-data-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
}

TempDataDir::~TempDataDir() {
    // Errors go into ec because an exception leaving a destructor would end the program.
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(dir_, ec);
}

void TempDataDir::write(const std::string& name, const std::string& content) const {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TempDataDir::read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void TempDataDir::remove(const std::string& name) const { fs::remove(dir_ / name); }

std::string stopMessageOf(const std::function<void()>& f) {
    try {
        // Only ProgramStop is caught; other exceptions reach the caller.
        f();
    } catch (const ProgramStop& s) {
        return s.message;
    }
    return "";
}

std::string joinItems(const std::vector<std::string>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
    return s;
}

std::vector<std::string> numberItems(int count, int first) {
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) v.push_back(std::to_string(first + i));
    return v;
}

namespace {
void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, unsigned v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
}  // namespace

std::string bmpBytes(int w, int h, const std::function<int(int, int)>& colour, const Palette& palette) {
    // Rows are padded to a multiple of four bytes: w = 5 gives 8.
    const int stride = (w + 3) & ~3;
    // File header, info header and 256 four-byte palette entries: pixels start at byte 1078.
    const unsigned dataOffset = 14 + 40 + 1024;
    std::string s = "BM";
    put32(s, dataOffset + static_cast<unsigned>(stride * h));
    put32(s, 0);
    put32(s, dataOffset);
    put32(s, 40);
    put32(s, static_cast<unsigned>(w));
    put32(s, static_cast<unsigned>(h));
    put16(s, 1);
    put16(s, 8);
    put32(s, 0);
    put32(s, static_cast<unsigned>(stride * h));
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 256);
    put32(s, 0);
    for (int i = 0; i < 256; ++i) {
        auto widen = [](uint8_t v) { return static_cast<char>(widenLevel(v)); };
        // Bitmap palette entries run blue, green, red, zero, so the red-first palette is read
        // backwards.
        s += widen(palette[i * 3 + 2]);
        s += widen(palette[i * 3 + 1]);
        s += widen(palette[i * 3]);
        s += '\0';
    }
    // A positive height means the bottom row is stored first.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < stride; ++x) s += static_cast<char>(x < w ? colour(x, y) : 0);
    }
    return s;
}

}  // namespace vx::test
