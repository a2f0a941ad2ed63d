/*
 * Decodes a picture through SDL_image, converts it to one pixel layout and copies it, row by row,
 * into a vector without gaps.
 */
#include "platform/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace vx {

// On failure picture keeps its old contents; on success error is left as it was. The smart
// pointers free both surfaces on every return.
bool readRgbaPicture(const std::string& path, RgbaPicture& picture, std::string& error) {
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    // One known layout whatever the file held: bytes R, G, B, A.
    std::unique_ptr<SDL_Surface, Free> rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    picture.width = rgba->w;
    picture.height = rgba->h;
    // The cast comes first so that the whole product is computed in size_t, not int.
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    for (int y = 0; y < picture.height; ++y) {
        // Rows are found by pitch, in bytes, which may exceed 4 * width when SDL pads them.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + 4 * picture.width, picture.rgba.begin() + static_cast<std::ptrdiff_t>(y) * picture.width * 4);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return true;
}

}  // namespace vx
