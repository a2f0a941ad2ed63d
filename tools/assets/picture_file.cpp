/*
 * Repacks the platform reader's flat run of bytes, four per pixel in red, green, blue, alpha
 * order, into pixel records, and turns its false return into an exception with path and reason.
 */
#include "picture_file.h"

#include <stdexcept>

#include "platform/picture_file.h"

namespace vxa {

RgbaImage readPicture(const std::string& path) {
    vx::RgbaPicture picture;
    std::string error;
    if (!vx::readRgbaPicture(path, picture, error)) throw std::runtime_error("cannot read " + path + ": " + error);
    RgbaImage img;
    img.width = picture.width;
    img.height = picture.height;
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        const uint8_t* p = &picture.rgba[4 * i];
        img.pixels[i] = {p[0], p[1], p[2], p[3]};
    }
    return img;
}

}  // namespace vxa
