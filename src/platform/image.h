// Image files: 8-bit BMP and PCX into a layer, and a layer rectangle out as BMP.
#pragma once

#include <string>

#include "platform/palette.h"
#include "platform/raster.h"

namespace vx {

struct ImageResult {
    int width = 0;
    int height = 0;
    int error = 0;  // 0 = loaded; anything else: nothing was drawn and palette is unchanged
    std::string reason;  // why it was not loaded, in words ("" when loaded)
};

// Loads name (looked up without regard to letter case) into layer at (x, y),
// cut to the layer; the file's palette goes into palette as 6-bit values.
ImageResult loadImage(const std::string& name, Layer& layer, int x, int y, Palette& palette);
// loadImage for a name that comes from a data set: a name that leaves the working
// directory (absolute, or with a ".." part) is not looked up and counts as missing.
ImageResult loadDataImage(const std::string& name, Layer& layer, int x, int y, Palette& palette);
// Saves (x1, y1)-(x2, y2) of layer as an 8-bit BMP with palette (6-bit values
// widened so 63 becomes 255), replacing the file through a temporary file and a
// rename (see replaceFile). Returns 0 on success; otherwise says why in error,
// when given.
int saveBmp(const std::string& name, const Layer& layer, int x1, int y1, int x2, int y2,
            const Palette& palette, std::string* error = nullptr);

}  // namespace vx
