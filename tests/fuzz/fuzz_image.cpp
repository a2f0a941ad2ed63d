/*
 * Loads one input file at three places, each time into a freshly patterned layer and palette, and
 * reports a finding when the outcome breaks the loader's contract.
 */
#include "fuzz_image.h"

#include <memory>

#include "fuzz_support.h"
#include "platform/image.h"
#include "platform/palette.h"
#include "platform/raster.h"

namespace vx::fuzz {

void checkImageLoad(const uint8_t* data, std::size_t size, const std::string& extension) {
    enterEmptyScratch();
    const std::string name = "x" + extension;
    writeFile(name, data, size);

    struct Place {
        int x, y;
    };
    // At (310, 195) only 10 columns and 5 rows of the 320 by 200 layer remain; at (-7, -3) the
    // image's first 7 columns and 3 rows fall outside.
    for (Place at : {Place{0, 0}, Place{310, 195}, Place{-7, -3}}) {
        auto layer = std::make_unique<Layer>();
        layer->fill(0xA5);
        Palette palette;
        palette.fill(0x5A);  // not a 6-bit value: a load must replace every entry
        const Layer before = *layer;
        const Palette paletteBefore = palette;

        ImageResult r = loadImage(name, *layer, at.x, at.y, palette);
        if (r.error != 0) {
            if (*layer != before) finding("a failed load drew into the layer");
            if (palette != paletteBefore) finding("a failed load changed the palette");
            continue;
        }
        if (r.width <= 0 || r.height <= 0) finding("a load reported an empty image");
        // An entry the load left untouched still holds 0x5A, which is 90, and is caught here.
        for (uint8_t v : palette) {
            if (v > 63) finding("a loaded palette entry above 63");
        }
    }
}

}  // namespace vx::fuzz
