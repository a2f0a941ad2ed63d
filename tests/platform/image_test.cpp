/*
 * Tests loadImage and saveBmp with files built byte by byte, with files saved and read back, and
 * with ImageMagick as an independent reader and writer where it is installed. makeBmp and makePcx
 * draw the same texel pattern, so a test can work out the pixel it expects from the coordinates
 * alone. The fixture gives each test its own layer and palette, filled with marker values that
 * show what a load changed, and a temporary folder. Palettes in memory hold 6 bits per channel and
 * files hold 8, so expected colours are shifted or scaled between the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

#include "platform/image.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Little-endian, as both file formats store their numbers: 0x1234 is written as 34 12.
void put16(Bytes& b, uint32_t v) {
    b.push_back(v & 255);
    b.push_back((v >> 8) & 255);
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Gives 1 to 200 and never 0, so a pixel can't be mistaken for row padding. The different steps
// for x and y make swapped axes or a flipped picture show up.
uint8_t texel(int x, int y) { return static_cast<uint8_t>((x * 5 + y * 11) % 200 + 1); }

// An 8-bit BMP written by hand: rows bottom-up or top-down, n palette entries
// (colour i = (4i, 2i, 255 - i)).
Bytes makeBmp(int w, int h, bool topDown, int n, uint16_t bits = 8, uint32_t compression = 0) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 37 takes 40 bytes, a width of 5
    // takes 8.
    int row = (w + 3) / 4 * 4;
    Bytes b{'B', 'M'};
    put32(b, 14 + 40 + 4 * n + row * h);
    put32(b, 0);
    put32(b, 14 + 40 + 4 * n);
    put32(b, 40);
    put32(b, w);
    // A negative height is how a BMP says that its rows run from the top down.
    put32(b, topDown ? static_cast<uint32_t>(-h) : h);
    put16(b, 1);
    // bits and compression change only the header; the pixels are written as plain 8-bit rows
    // whatever is passed, which is enough for files that must be refused.
    put16(b, bits);
    put32(b, compression);
    put32(b, row * h);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, n);
    put32(b, 0);
    for (int i = 0; i < n; ++i) {
        // BMP stores blue, green, red and a spare byte, the reverse of the order in the palette
        // array.
        b.push_back(255 - i);
        b.push_back(2 * i & 255);
        b.push_back(4 * i & 255);
        b.push_back(0);
    }
    for (int r = 0; r < h; ++r) {
        // Row r of the file holds picture row y: with h = 23, a bottom-up file starts with y = 22.
        int y = topDown ? r : h - 1 - r;
        // texel is reduced to the colours the file has. The test of n also prevents a division by
        // zero for the file without a palette.
        for (int x = 0; x < row; ++x) b.push_back(x < w && n > 0 ? texel(x, y) % n : 0);
    }
    return b;
}

// An 8-bit run-length PCX written by hand, palette colour i = (i, 255 - i, 3i).
Bytes makePcx(int w, int h, int planes = 1, bool paletteMarker = true) {
    // The PCX header is 128 bytes; fields not set below stay 0, among them xmin and ymin, so xmax
    // and ymax are the size less 1.
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    auto set16 = [&b](size_t at, int v) {
        b[at] = v & 255;
        b[at + 1] = (v >> 8) & 255;
    };
    set16(8, w - 1);
    set16(10, h - 1);
    b[65] = static_cast<uint8_t>(planes);
    // Bytes per line are rounded up to an even number: 37 pixels take 38 bytes, the last one
    // padding.
    int bpl = (w + 1) / 2 * 2;
    set16(66, bpl);
    b[68] = 1;
    for (int y = 0; y < h; ++y)
        for (int p = 0; p < planes; ++p) {
            int x = 0;
            while (x < bpl) {
                uint8_t v = x < w ? texel(x, y) : 0;
                // A run stops at 63, the largest length that fits in the six bits below 0xC0.
                int run = 1;
                while (x + run < bpl && run < 63 && (x + run < w ? texel(x + run, y) : 0) == v) ++run;
                // A byte of 0xC0 (192) or more would be read as a run length, so such a value
                // needs a length byte even when it stands alone. texel goes up to 200, so this
                // does happen: 196 is written as C1 C4.
                if (run > 1 || v >= 0xC0) b.push_back(static_cast<uint8_t>(0xC0 | run));
                b.push_back(v);
                x += run;
            }
        }
    // The palette is the last 769 bytes of the file: this marker, then 256 colours of 3 bytes. The
    // tests below cut and patch files by that distance from the end.
    b.push_back(paletteMarker ? 0x0C : 0x00);
    for (int i = 0; i < 256; ++i) {
        b.push_back(static_cast<uint8_t>(i));
        b.push_back(static_cast<uint8_t>(255 - i));
        b.push_back(static_cast<uint8_t>(3 * i));
    }
    return b;
}

// The process id in the folder name keeps test programs running at the same time out of each
// other's files. SetUp clears the folder first, in case an earlier run with the same id left one
// behind.
class ImageTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<Layer> layer = std::make_unique<Layer>();
    Palette palette{};
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx_image_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        layer->fill(77);
        palette.fill(9);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const Bytes& b) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the caller loads it.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        return (dir / name).string();
    }
    static bool haveImageMagick() { return std::system("convert -version >/dev/null 2>&1") == 0; }
    // Changes to the test folder first, so commands can use bare file names; 0 means that the
    // whole command succeeded.
    int run(const std::string& command) { return std::system(("cd '" + dir.string() + "' && " + command).c_str()); }
};

TEST_F(ImageTest, HandWrittenFilesLoadWithTheirPixelsAndSixBitPalette) {
    struct Case {
        const char* name;
        int w, h;
        Bytes bytes;
        int colours;  // palette entries in the file; pixels are texel % colours for BMP
        bool pcx;
    } cases[] = {
        {"up.bmp", 37, 23, makeBmp(37, 23, false, 256), 256, false},
        {"down.bmp", 37, 23, makeBmp(37, 23, true, 256), 256, false},
        {"short.bmp", 5, 4, makeBmp(5, 4, false, 16), 16, false},
        {"two.BMP", 64, 64, makeBmp(64, 64, true, 2), 2, false},
        {"odd.pcx", 37, 23, makePcx(37, 23), 256, true},
        {"tex.PCX", 64, 64, makePcx(64, 64), 256, true},
    };
    for (Case& c : cases) {
        // Filled again for each case, or pixels and colours of the previous picture could hide
        // something the load left out.
        layer->fill(77);
        palette.fill(9);
        ImageResult r = loadImage(write(c.name, c.bytes), *layer, 0, 0, palette);
        ASSERT_EQ(r.error, 0) << c.name;
        int w = c.w, h = c.h;
        EXPECT_EQ(r.width, w) << c.name;
        EXPECT_EQ(r.height, h) << c.name;
        int wrong = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                // Outside the picture the layer must keep its 77; a load draws only its own
                // rectangle.
                int want = x < w && y < h ? (c.pcx ? texel(x, y) : texel(x, y) % c.colours) : 77;
                wrong += readPixel(*layer, x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << c.name;
        for (int i = 0; i < 256; ++i) {
            // Colours the file doesn't have must come out as 0, not keep the 9 from before:
            // short.bmp sets 16 and the other 240 are expected black.
            std::array<int, 3> want{};
            // 8 bits become 6 by dropping the low two: PCX colour 200 is (200, 55, 88) in the file
            // and (50, 13, 22) in the palette.
            if (c.pcx) want = {i >> 2, (255 - i) >> 2, (3 * i & 255) >> 2};
            else if (i < c.colours) want = {(4 * i & 255) >> 2, (2 * i & 255) >> 2, (255 - i) >> 2};
            EXPECT_EQ((std::array<int, 3>{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]}), want)
                << c.name << " colour " << i;
        }
    }
}

TEST_F(ImageTest, ImagesAreCutToTheLayer) {
    std::string name = write("pic.bmp", makeBmp(40, 30, false, 256));
    // At 300, 190 only 20 x 10 pixels fit, at -39, 100 only the last column shows, and at 320, 0
    // and 0, -30 the picture lies just off the layer. The reported size stays 40 x 30 in each
    // case.
    struct Case {
        int x, y;
    } cases[] = {{300, 190}, {-10, -5}, {-39, 100}, {319, 199}, {320, 0}, {0, -30}, {-32768, 32767}};
    for (const Case& c : cases) {
        layer->fill(77);
        ImageResult r = loadImage(name, *layer, c.x, c.y, palette);
        ASSERT_EQ(r.error, 0);
        EXPECT_EQ(r.width, 40);
        EXPECT_EQ(r.height, 30);
        int wrong = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                int ix = x - c.x, iy = y - c.y;
                int want = ix >= 0 && ix < 40 && iy >= 0 && iy < 30 ? texel(ix, iy) : 77;
                wrong += readPixel(*layer, x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << c.x << "," << c.y;
    }
}

TEST_F(ImageTest, BrokenFilesGiveAnErrorAndChangeNothing) {
    Bytes bmp = makeBmp(40, 30, false, 256), pcx = makePcx(40, 30);
    Bytes huge = makeBmp(4, 4, false, 256);
    // The width is the four bytes from offset 18, low byte first: A0 86 01 00.
    huge[18] = 0xA0;  // width 100000
    huge[19] = 0x86;
    huge[20] = 0x01;
    Bytes hugePcx = makePcx(4, 4);
    hugePcx[8] = 0xFF;  // xmax 65535
    hugePcx[9] = 0xFF;
    Bytes narrowPcx = makePcx(40, 30);
    narrowPcx[66] = 8;  // fewer bytes per line than the width
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"magic only", {'B', 'M'}},
        {"bmp header cut", Bytes(bmp.begin(), bmp.begin() + 40)},
        {"bmp pixels cut", Bytes(bmp.begin(), bmp.end() - 100)},
        {"24-bit bmp", makeBmp(8, 8, false, 0, 24)},
        {"4-bit bmp", makeBmp(8, 8, false, 16, 4)},
        {"rle bmp", makeBmp(8, 8, false, 256, 8, 1)},
        {"huge bmp", huge},
        {"pcx cut", Bytes(pcx.begin(), pcx.end() - 300)},
        {"pcx data cut, palette kept", [&] {
             // Keeps the header and 72 bytes of pixel data, less than two of the 30 lines,
             // followed by an intact marker and palette. A check of the file's end alone would
             // accept it.
             Bytes b(pcx.begin(), pcx.begin() + 200);
             b.insert(b.end(), pcx.end() - 769, pcx.end());
             return b;
         }()},
        {"pcx without palette", makePcx(40, 30, 1, false)},
        {"24-bit pcx", makePcx(8, 8, 3)},
        {"huge pcx", hugePcx},
        {"narrow pcx", narrowPcx},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
    };
    for (const Case& c : cases) {
        layer->fill(77);
        palette.fill(9);
        ImageResult r = loadImage(write("broken.img", c.bytes), *layer, 0, 0, palette);
        EXPECT_NE(r.error, 0) << c.what;
        // The layer and palette must be untouched as well, so a file that turns out broken halfway
        // can't leave part of a picture behind.
        EXPECT_TRUE(std::all_of(layer->begin(), layer->end(), [](uint8_t p) { return p == 77; })) << c.what;
        EXPECT_TRUE(std::all_of(palette.begin(), palette.end(), [](uint8_t p) { return p == 9; })) << c.what;
    }
    EXPECT_NE(loadImage((dir / "missing.bmp").string(), *layer, 0, 0, palette).error, 0);
    EXPECT_NE(loadImage(dir.string(), *layer, 0, 0, palette).error, 0);  // a folder
}

// Headers that the PCX decoder reads otherwise than a plain reading would (its
// 16-bit fields are signed, a run of length 0 never ends, the palette is taken
// after the first byte 12 that follows the pixels) are refused before it sees them.
TEST_F(ImageTest, PcxFilesTheDecoderWouldMisreadAreRefused) {
    auto set16 = [](Bytes& b, size_t at, int v) {
        b[at] = v & 255;
        b[at + 1] = (v >> 8) & 255;
    };
    // 64 x 1, bytes per line 32768 (negative to the decoder), with every byte of
    // that line present as runs.
    Bytes wideLine(128, 0);
    wideLine[0] = 0x0A;
    wideLine[1] = 5;
    wideLine[2] = 1;
    wideLine[3] = 8;
    set16(wideLine, 8, 63);
    wideLine[65] = 1;
    set16(wideLine, 66, 32768);
    // 520 runs of 63 and a last one of 8 make up the 32768 bytes. The line is complete, so the
    // file can't be refused for missing data instead.
    for (int left = 32768; left > 0; left -= 63) {
        wideLine.push_back(static_cast<uint8_t>(0xC0 | std::min(63, left)));
        wideLine.push_back(7);
    }
    wideLine.push_back(0x0C);
    wideLine.insert(wideLine.end(), 768, 1);
    Bytes zeroRun = makePcx(8, 8);
    // Offset 128 is the first byte after the header, where the pixel data starts.
    zeroRun[128] = 0xC0;  // a run of length 0
    Bytes strayTwelve = makePcx(8, 8);
    // Goes in just before the real marker, 769 bytes from the end, so the pixels are complete and
    // the first 12 after them is the wrong one.
    strayTwelve.insert(strayTwelve.end() - 769, {0x0C, 0x00, 0x00});
    Bytes highLine = makePcx(8, 8);
    set16(highLine, 66, 40000);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"bytes per line 32768", wideLine, "bytes per line"},
        {"bytes per line 40000", highLine, "bytes per line"},
        {"run of length 0", zeroRun, "run of length 0"},
        {"a byte 12 before the palette marker", strayTwelve, "stray byte 12"},
    };
    for (const Case& c : cases) {
        layer->fill(77);
        palette.fill(9);
        ImageResult r = loadImage(write("odd.pcx", c.bytes), *layer, 0, 0, palette);
        EXPECT_NE(r.error, 0) << c.what;
        // The reason is checked too, since a file refused by some other check would otherwise pass
        // for the wrong cause.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.what << ": " << r.reason;
        EXPECT_TRUE(std::all_of(layer->begin(), layer->end(), [](uint8_t p) { return p == 77; })) << c.what;
    }
    // A file of the decoder's own shapes still loads: runs across line ends, odd width.
    EXPECT_EQ(loadImage(write("fine.pcx", makePcx(41, 21)), *layer, 0, 0, palette).error, 0);
}

TEST_F(ImageTest, NamesAreMatchedWithoutRegardToCase) {
    write("Title.BMP", makeBmp(3, 3, false, 256));
    EXPECT_EQ(loadImage((dir / "title.bmp").string(), *layer, 0, 0, palette).error, 0);
    // texel(2, 2) is 33, below the 256 colours of the file, so makeBmp stored it unchanged.
    EXPECT_EQ(readPixel(*layer, 2, 2), texel(2, 2));
}

// Each channel takes every value from 0 to 63 (7 is odd, so i * 7 reaches them all), which lets
// the save tests cover the whole 6-bit range.
Palette testPalette() {
    Palette p;
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>(i & 63);
        p[3 * i + 1] = static_cast<uint8_t>(63 - (i & 63));
        p[3 * i + 2] = static_cast<uint8_t>((i * 7) & 63);
    }
    return p;
}

TEST_F(ImageTest, SavedRectanglesLoadBackExactly) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) setPixel(*layer, x, y, (x * 3 + y * 7) & 255);
    Palette p = testPalette();
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {{0, 0, 319, 199}, {10, 20, 10, 20}, {5, 6, 38, 17}, {310, 190, 330, 210}, {40, 30, 20, 10}};
    // The corners are inclusive and may come in either order: 40, 30 to 20, 10 is 21 x 21 pixels
    // from 20, 10. The rectangle at 310, 190 runs off the layer but is still saved at its full 21
    // x 21, with the values readPixel gives for the pixels outside.
    for (const Case& c : cases) {
        std::string name = (dir / "shot.bmp").string();
        ASSERT_EQ(saveBmp(name, *layer, c.x1, c.y1, c.x2, c.y2, p), 0);
        auto back = std::make_unique<Layer>();
        back->fill(200);
        Palette q{};
        ImageResult r = loadImage(name, *back, 0, 0, q);
        ASSERT_EQ(r.error, 0);
        int left = std::min(c.x1, c.x2), top = std::min(c.y1, c.y2);
        EXPECT_EQ(r.width, std::abs(c.x2 - c.x1) + 1);
        EXPECT_EQ(r.height, std::abs(c.y2 - c.y1) + 1);
        int wrong = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) wrong += readPixel(*back, x, y) != readPixel(*layer, left + x, top + y);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(q, p);  // 6 bits -> 8 bits -> 6 bits loses nothing
    }
    EXPECT_NE(saveBmp("", *layer, 0, 0, 10, 10, p), 0);
    // Missing folders are not created; the save fails.
    EXPECT_NE(saveBmp((dir / "no/such/folder/x.bmp").string(), *layer, 0, 0, 10, 10, p), 0);
    EXPECT_NE(saveBmp(dir.string(), *layer, 0, 0, 10, 10, p), 0);
}

TEST_F(ImageTest, SavingOverAFileOfAnotherCaseReplacesIt) {
    write("SHOT.BMP", makeBmp(2, 2, false, 256));
    ASSERT_EQ(saveBmp((dir / "shot.bmp").string(), *layer, 0, 0, 9, 9, testPalette()), 0);
    // The picture must go into the existing SHOT.BMP. A second file differing only in case would
    // make later lookups depend on which one is found first.
    EXPECT_FALSE(fs::exists(dir / "shot.bmp"));
    ImageResult r = loadImage((dir / "SHOT.BMP").string(), *layer, 0, 0, palette);
    // The old file was 2 pixels wide, so 10 shows that its contents were replaced.
    EXPECT_EQ(r.width, 10);
}

// Reads a binary PPM (P6, maxval 255) as written by ImageMagick.
bool readPpm(const fs::path& path, int& w, int& h, Bytes& rgb) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> w >> h >> maxval;
    // Skips the single whitespace byte after maxval; left in, it would shift every colour by one
    // byte.
    in.get();
    if (magic != "P6" || maxval != 255) return false;
    rgb.resize(static_cast<size_t>(w) * h * 3);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(rgb.data()), rgb.size()));
}

TEST_F(ImageTest, ImageMagickReadsSavedBmpsWithWidenedColours) {
    if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick (convert) is not installed";
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) setPixel(*layer, x, y, (x + y * 3) & 255);
    Palette p = testPalette();
    ASSERT_EQ(saveBmp((dir / "out.bmp").string(), *layer, 3, 4, 52, 33, p), 0);
    ASSERT_EQ(run("convert out.bmp out.ppm"), 0);
    int w = 0, h = 0;
    Bytes rgb;
    ASSERT_TRUE(readPpm(dir / "out.ppm", w, h, rgb));
    ASSERT_EQ(w, 50);
    ASSERT_EQ(h, 30);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int c = readPixel(*layer, 3 + x, 4 + y);
            for (int k = 0; k < 3; ++k) {
                // Widening scales and rounds, so 32 becomes 130 and 63 becomes 255; a plain shift
                // by two bits would stop at 252.
                int want = static_cast<int>(std::lround(p[3 * c + k] * 255.0 / 63.0));
                wrong += rgb[(y * w + x) * 3 + k] != want;
            }
        }
    EXPECT_EQ(wrong, 0);
    // Full scale: 63 becomes 255, 0 stays 0.
    Palette white{};
    white.fill(63);
    ASSERT_EQ(saveBmp((dir / "white.bmp").string(), *layer, 0, 0, 0, 0, white), 0);
    ASSERT_EQ(run("convert white.bmp white.ppm"), 0);
    ASSERT_TRUE(readPpm(dir / "white.ppm", w, h, rgb));
    EXPECT_EQ(rgb, (Bytes{255, 255, 255}));
}

TEST_F(ImageTest, FilesWrittenByImageMagickLoad) {
    if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick (convert) is not installed";
    // A 100-colour picture, written as 8-bit BMP (uncompressed, short palette) and PCX.
    ASSERT_EQ(run("convert -size 70x45 gradient:red-blue -colors 100 -type Palette -compress None "
                  "BMP3:im.bmp && convert im.bmp -type Palette PCX:im.pcx && convert im.bmp im.ppm"),
              0);
    int w = 0, h = 0;
    Bytes rgb;
    ASSERT_TRUE(readPpm(dir / "im.ppm", w, h, rgb));
    for (const char* name : {"im.bmp", "im.pcx"}) {
        layer->fill(77);
        ImageResult r = loadImage((dir / name).string(), *layer, 100, 50, palette);
        ASSERT_EQ(r.error, 0) << name;
        EXPECT_EQ(r.width, 70) << name;
        EXPECT_EQ(r.height, 45) << name;
        // Each pixel's palette colour is the picture's colour at 6 bits.
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int c = readPixel(*layer, 100 + x, 50 + y);
                // Compares colours, not palette indices, because the order of the palette is
                // ImageMagick's choice.
                for (int k = 0; k < 3; ++k) wrong += palette[3 * c + k] != rgb[(y * w + x) * 3 + k] >> 2;
            }
        EXPECT_EQ(wrong, 0) << name;
        // The picture covers x 100 to 169 and y 50 to 94; these two pixels lie just left of it and
        // just past its lower right corner.
        EXPECT_EQ(readPixel(*layer, 99, 50), 77) << name;
        EXPECT_EQ(readPixel(*layer, 170, 95), 77) << name;
    }
}

}  // namespace
}  // namespace vx
