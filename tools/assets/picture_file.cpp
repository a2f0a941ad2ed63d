#include "picture_file.h"

#include <memory>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

namespace vxa {

RgbaImage readPicture(const std::string& path) {
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> loaded(IMG_Load(path.c_str()));
    if (!loaded) throw std::runtime_error("cannot read " + path + ": " + IMG_GetError());
    // One known layout whatever the file held: bytes R, G, B, A.
    std::unique_ptr<SDL_Surface, Free> rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw std::runtime_error("cannot convert " + path + ": " + SDL_GetError());
    RgbaImage img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    for (int y = 0; y < img.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = row + 4 * x;
            img.pixels[static_cast<std::size_t>(y) * img.width + x] = {p[0], p[1], p[2], p[3]};
        }
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return img;
}

}  // namespace vxa
