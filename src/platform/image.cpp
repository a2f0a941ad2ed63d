// Image files through SDL (BMP) and SDL_image (PCX). The file is read whole and
// its header checked before the decoder sees it, so a missing, cut-off, huge or
// foreign file gives an error code and leaves the layer and palette untouched.
#include "platform/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/files.h"

namespace vx {

namespace {

constexpr int kMissing = 1;    // no such file, or it cannot be read
constexpr int kWrongKind = 2;  // not an 8-bit uncompressed BMP nor an 8-bit run-length PCX
constexpr int kDamaged = 3;    // cut off or inconsistent; the decoder refused it
constexpr int kTooLarge = 4;   // larger than any picture the game could use
constexpr int kWriteFailed = 5;

constexpr size_t kMaxFileBytes = 64u << 20;
constexpr int64_t kMaxSide = 8192;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return le16(b, at) | (static_cast<uint32_t>(le16(b, at + 2)) << 16);
}

// 0 when the bytes look like an 8-bit uncompressed BMP whose pixels are all there.
int checkBmp(const std::vector<uint8_t>& b) {
    if (b.size() < 26) return kDamaged;
    uint32_t headerSize = le32(b, 14);
    int64_t width, height;
    uint32_t bits, compression = 0;
    if (headerSize == 12) {  // the old core header: 16-bit sizes
        width = le16(b, 18);
        height = le16(b, 20);
        bits = le16(b, 24);
    } else if (headerSize >= 40) {
        if (b.size() < 54) return kDamaged;
        width = static_cast<int32_t>(le32(b, 18));
        height = static_cast<int32_t>(le32(b, 22));
        bits = le16(b, 28);
        compression = le32(b, 30);
    } else {
        return kWrongKind;
    }
    if (bits != 8 || compression != 0) return kWrongKind;
    height = height < 0 ? -height : height;  // negative height: rows stored top-down
    if (width <= 0 || height <= 0) return kDamaged;
    if (width > kMaxSide || height > kMaxSide) return kTooLarge;
    int64_t rowBytes = (width + 3) / 4 * 4;
    int64_t pixelsAt = le32(b, 10);
    if (pixelsAt + rowBytes * height > static_cast<int64_t>(b.size())) return kDamaged;
    return 0;
}

// 0 when the bytes look like an 8-bit, one-plane, run-length PCX with a 256-colour palette.
int checkPcx(const std::vector<uint8_t>& b) {
    if (b.size() < 128 + 769) return kDamaged;
    if (b[2] != 1 || b[3] != 8 || b[65] != 1) return kWrongKind;
    int64_t width = int64_t{le16(b, 8)} - le16(b, 4) + 1, height = int64_t{le16(b, 10)} - le16(b, 6) + 1;
    if (width <= 0 || height <= 0) return kDamaged;
    if (width > kMaxSide || height > kMaxSide) return kTooLarge;
    if (le16(b, 66) < width) return kDamaged;
    if (b[b.size() - 769] != 0x0C) return kDamaged;  // the palette marker
    // The run-length data must be complete before the palette; a decoder would
    // otherwise take palette bytes for pixels of a cut-off file.
    const size_t dataEnd = b.size() - 769;
    const int64_t needed = int64_t{le16(b, 66)} * height;
    int64_t decoded = 0;
    size_t at = 128;
    while (decoded < needed) {
        if (at >= dataEnd) return kDamaged;
        uint8_t v = b[at++];
        if (v >= 0xC0) {
            if (at >= dataEnd) return kDamaged;
            ++at;
            decoded += v & 0x3F;
        } else {
            ++decoded;
        }
    }
    return 0;
}

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes, int& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = kMissing;
        return false;
    }
    std::streamoff size = in.tellg();
    if (size < 0) {
        error = kMissing;
        return false;
    }
    if (static_cast<uint64_t>(size) > kMaxFileBytes) {
        error = kTooLarge;
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = kMissing;
        return false;
    }
    return true;
}

}  // namespace

// The palette comes back as 6-bit values (the file's 8-bit values shifted right
// by 2); entries beyond a short palette come back black.
ImageResult loadImage(const std::string& name, Layer& layer, int x, int y, Palette& palette) {
    ImageResult result;
    std::string path = findFileNoCase(name);
    std::vector<uint8_t> bytes;
    if (path.empty()) {
        result.error = kMissing;
        return result;
    }
    if (!readWhole(path, bytes, result.error)) return result;

    bool bmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    bool pcx = !bmp && !bytes.empty() && bytes[0] == 0x0A;
    if (!bmp && !pcx) {
        result.error = bytes.size() < 2 ? kDamaged : kWrongKind;
        return result;
    }
    result.error = bmp ? checkBmp(bytes) : checkPcx(bytes);
    if (result.error != 0) return result;

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        result.error = kDamaged;
        return result;
    }
    SurfacePtr surface(bmp ? SDL_LoadBMP_RW(rw, 1) : IMG_LoadPCX_RW(rw));
    if (!bmp) SDL_RWclose(rw);
    if (!surface || !surface->format || surface->format->BytesPerPixel != 1 || !surface->format->palette) {
        result.error = surface ? kWrongKind : kDamaged;
        return result;
    }
    if (SDL_MUSTLOCK(surface.get())) SDL_LockSurface(surface.get());

    const SDL_Palette* sp = surface->format->palette;
    Palette p{};
    for (int i = 0; i < std::min(sp->ncolors, 256); ++i) {
        p[3 * i] = sp->colors[i].r >> 2;
        p[3 * i + 1] = sp->colors[i].g >> 2;
        p[3 * i + 2] = sp->colors[i].b >> 2;
    }
    result.width = surface->w;
    result.height = surface->h;
    // Only the part that falls on the layer is written.
    int64_t r0 = std::max<int64_t>(0, -int64_t{y}), r1 = std::min<int64_t>(surface->h, kScreenHeight - int64_t{y});
    int64_t c0 = std::max<int64_t>(0, -int64_t{x}), c1 = std::min<int64_t>(surface->w, kScreenWidth - int64_t{x});
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int64_t r = r0; r < r1; ++r)
        for (int64_t c = c0; c < c1; ++c) layer[(y + r) * kScreenWidth + x + c] = pixels[r * surface->pitch + c];
    if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
    palette = p;
    return result;
}

// The rectangle is taken like a sprite copy: corners in any order, at most the
// layer's size, parts off the layer saved as colour 0. An existing file whose name
// differs only in letter case is overwritten rather than joined by a second one.
int saveBmp(const std::string& name, const Layer& layer, int x1, int y1, int x2, int y2, const Palette& palette) {
    if (name.empty()) return kWriteFailed;
    int64_t left = std::min(x1, x2), top = std::min(y1, y2);
    int64_t w = std::min<int64_t>(int64_t{std::max(x1, x2)} - left + 1, kScreenWidth);
    int64_t h = std::min<int64_t>(int64_t{std::max(y1, y2)} - top + 1, kScreenHeight);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 8,
                                                      SDL_PIXELFORMAT_INDEX8));
    if (!surface) return kWriteFailed;
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) {
        auto widen = [](uint8_t v) { return static_cast<Uint8>((std::min<int>(v, 63) * 255 + 31) / 63); };
        colours[i] = {widen(palette[3 * i]), widen(palette[3 * i + 1]), widen(palette[3 * i + 2]), 255};
    }
    if (SDL_SetPaletteColors(surface->format->palette, colours, 0, 256) != 0) return kWriteFailed;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int64_t r = 0; r < h; ++r)
        for (int64_t c = 0; c < w; ++c)
            pixels[r * surface->pitch + c] = static_cast<uint8_t>(readPixel(layer, static_cast<int>(left + c),
                                                                            static_cast<int>(top + r)));
    std::string existing = findFileNoCase(name);
    std::string path = existing.empty() ? name : existing;
    if (SDL_SaveBMP(surface.get(), path.c_str()) != 0) return kWriteFailed;
    return 0;
}

}  // namespace vx
