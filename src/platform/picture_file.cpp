/*
 * Moves pictures between files and a packed RGBA byte buffer, with SDL surfaces in between.
 * Reading decodes the file, converts the surface to one layout and copies its rows out; writing
 * wraps the caller's buffer in a surface and encodes that. Each surface is held by a unique_ptr,
 * so the early returns free it too.
 */
#include "platform/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace vx {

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
    // First change to picture: a failed load or conversion leaves it as it was.
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    for (int y = 0; y < picture.height; ++y) {
        // Surface rows start pitch bytes apart, which may exceed 4 * width, so rows are copied
        // singly and any padding dropped.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + 4 * picture.width, picture.rgba.begin() + static_cast<std::ptrdiff_t>(y) * picture.width * 4);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return true;
}

bool writePngPicture(const std::string& path, const RgbaPicture& picture, std::string& error) {
    // The surface below reads the buffer by these dimensions, so the size must match exactly: 2x2
    // needs 16 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
        error = "no picture";
        return false;
    }
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    // The surface borrows picture's pixels without copying; freeing it leaves them alone.
    std::unique_ptr<SDL_Surface, Free> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const std::string part = path + ".part";
    std::error_code ec;
    if (IMG_SavePNG(surface.get(), part.c_str()) != 0) {
        error = IMG_GetError();
        std::filesystem::remove(part, ec);
        return false;
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        // Taken before the remove, which overwrites ec.
        error = ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace vx
