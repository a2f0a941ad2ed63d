// The builder's BMP and PCX writers, read back with the game's own image loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "image.h"
#include "model.h"
#include "palette.h"
#include "platform/image.h"

namespace vxa {
namespace {

namespace fs = std::filesystem;

// A directory named after the process id, so test programs running side by side don't share files.
// Within one process every Scratch has the same path, and the first to be destroyed removes it, so
// two must not be alive at once.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("vx-assets-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() {
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST(ImageFiles, WrittenPicturesLoadBackPixelForPixelWithTheirPalette) {
    // Odd and even widths (PCX lines are padded to even, BMP rows to four),
    // runs longer than one count byte holds, and values that need a count byte.
    struct Case {
        const char* what;
        int w, h;
        int (*colour)(int, int);
    };
    // A PCX count byte holds at most 63, so the run of 150 must be split, for instance 63 + 63 +
    // 24. Bytes from 0xC0 up look like count bytes, so even a lone one needs a count of 1 before
    // it; neighbours in the second case always differ, so none of them form a run.
    const Case cases[] = {
        {"long runs", 200, 3, [](int x, int) { return x < 150 ? 7 : 200; }},
        {"values from 0xC0 up alone", 7, 5, [](int x, int y) { return 0xC0 + (x * 5 + y) % 64; }},
        {"every value", 64, 64, [](int x, int y) { return (x + y * 64) % 256; }},
        {"single column", 1, 9, [](int, int y) { return 250 - y; }},
    };
    const vx::Palette palette = gamePalette();
    Scratch s;
    for (const Case& c : cases) {
        Image img(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) img.at(x, y) = static_cast<uint8_t>(c.colour(x, y));
        for (const char* ext : {".bmp", ".pcx"}) {
            const std::string path = (s.dir / (std::string("pic") + ext)).string();
            if (std::string(ext) == ".bmp") writeBmp(path, img, palette);
            else writePcx(path, img, palette);
            vx::Layer layer{};
            // A background value that shows whether the loader wrote outside the picture.
            layer.fill(3);
            vx::Palette loaded{};
            const vx::ImageResult r = vx::loadImage(path, layer, 0, 0, loaded);
            ASSERT_EQ(r.error, 0) << c.what << ext;
            EXPECT_EQ(r.width, c.w) << c.what << ext;
            EXPECT_EQ(r.height, c.h) << c.what << ext;
            EXPECT_EQ(loaded, palette) << c.what << ext;
            // Differences are counted, so a bad picture gives one failure instead of one per
            // pixel.
            int wrong = 0;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) wrong += layer[y * vx::kScreenWidth + x] != img.at(x, y);
            EXPECT_EQ(wrong, 0) << c.what << ext;
            // Nothing beyond the picture is touched.
            EXPECT_EQ(layer[c.h * vx::kScreenWidth], 3) << c.what << ext;
            // Looks just right of the first row, where a padding byte of an odd-width PCX line
            // would land. At full screen width that index would already belong to the next row.
            if (c.w < vx::kScreenWidth) {
                EXPECT_EQ(layer[c.w], 3) << c.what << ext;
            }
        }
    }
}

TEST(ImageFiles, GamePaletteKeepsTheInterfaceColours) {
    const vx::Palette p = gamePalette();
    // Colours the interface draws with, as the standard VGA palette has them.
    const int expected[][4] = {{0, 0, 0, 0}, {1, 0, 0, 42}, {2, 0, 42, 0}, {4, 42, 0, 0},
                               {7, 42, 42, 42}, {14, 63, 63, 21}, {15, 63, 63, 63}, {255, 63, 63, 63}};
    // Each row holds a colour index, then its red, green and blue.
    for (const auto& e : expected)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p[e[0] * 3 + k], e[k + 1]) << e[0];
    // Palette components are 6-bit; remapToPalette scales them by 255 / 63, so a larger one would
    // leave the 0..255 range.
    for (uint8_t v : p) EXPECT_LE(v, 63);
}

TEST(Models, EveryShippedModelReadsWithinTheFaceLimit) {
    for (const char* name : {"wasp", "bastion", "viper", "hive"}) {
        const Model m = readModel(std::string(VX_ASSET_MODELS) + "/" + name + ".txt");
        EXPECT_GE(m.faces.size(), 4u) << name;
        EXPECT_LE(m.faces.size(), 30u) << name;
        for (const Face& f : m.faces)
            for (int k = 0; k < 3; ++k) {
                // Texture coordinates are texel positions in a 64x64 texture, hence 0..63.
                EXPECT_GE(f.u[k], 0) << name;
                EXPECT_LE(f.u[k], 63) << name;
                EXPECT_GE(f.t[k], 0) << name;
                EXPECT_LE(f.t[k], 63) << name;
            }
    }
}

TEST(Models, FaultsNameTheFileAndLine) {
    Scratch s;
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"v a 0 0 0\nv b 1 0 0\nf a b c 1\n", ":3: no vertex c"},
        {"v a 0 0 0\nf a a a 1 0 0\n", ":2: give all six texture coordinates or none"},
        {"wing 3\n", ":1: unknown line kind wing"},
        {"# nothing\n", "a model has 1 to 30 faces"},
    };
    for (const Case& c : cases) {
        const fs::path file = s.dir / "m.txt";
        {
            // The inner block closes the stream, so the text is on disk before readModel opens the
            // file. Opening also empties what the previous case left there.
            std::ofstream out(file);
            out << c.text;
        }
        // Stays empty if readModel throws nothing, and the search below then fails the case.
        std::string message;
        try {
            readModel(file.string());
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace vxa
