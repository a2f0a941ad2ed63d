// Image files through SDL (BMP) and SDL_image (PCX). The file is read whole and
// its header checked before the decoder sees it, so a missing, cut-off, huge or
// foreign file gives an error code and leaves the layer and palette untouched.
#include "platform/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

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

uint32_t le16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t le32(const std::string& b, size_t at) {
    return le16(b, at) | (static_cast<uint32_t>(le16(b, at + 2)) << 16);
}
// The PCX decoder reads its 16-bit header fields as signed; so do the checks.
int32_t sle16(const std::string& b, size_t at) { return static_cast<int16_t>(le16(b, at)); }
uint8_t byteAt(const std::string& b, size_t at) { return static_cast<uint8_t>(b[at]); }

// An error code and the words that say why.
struct Verdict {
    int error = 0;
    const char* reason = "";
};

// Passes when the bytes look like an 8-bit uncompressed BMP whose pixels are all there.
Verdict checkBmp(const std::string& b) {
    if (b.size() < 26) return {kDamaged, "cut off inside the BMP header"};
    uint32_t headerSize = le32(b, 14);
    int64_t width, height;
    uint32_t bits, compression = 0;
    if (headerSize == 12) {  // the old core header: 16-bit sizes
        width = le16(b, 18);
        height = le16(b, 20);
        bits = le16(b, 24);
    } else if (headerSize >= 40) {
        if (b.size() < 54) return {kDamaged, "cut off inside the BMP header"};
        width = static_cast<int32_t>(le32(b, 18));
        height = static_cast<int32_t>(le32(b, 22));
        bits = le16(b, 28);
        compression = le32(b, 30);
    } else {
        return {kWrongKind, "a BMP header of an unknown kind"};
    }
    if (bits != 8) return {kWrongKind, "not 8 bits per pixel (the game takes 256-colour images only)"};
    if (compression != 0) return {kWrongKind, "a compressed BMP (the game takes uncompressed BMP only)"};
    height = height < 0 ? -height : height;  // negative height: rows stored top-down
    if (width <= 0 || height <= 0) return {kDamaged, "a width or height of 0 or less"};
    if (width > kMaxSide || height > kMaxSide) return {kTooLarge, "larger than 8192 pixels a side"};
    int64_t rowBytes = (width + 3) / 4 * 4;
    int64_t pixelsAt = le32(b, 10);
    if (pixelsAt + rowBytes * height > static_cast<int64_t>(b.size()))
        return {kDamaged, "cut off: the pixels end before the picture does"};
    return {};
}

// Passes when the bytes look like an 8-bit, one-plane, run-length PCX with a
// 256-colour palette that the decoder reads exactly as these checks do.
Verdict checkPcx(const std::string& b) {
    if (b.size() < 128 + 769) return {kDamaged, "cut off: too short for a PCX header and its palette"};
    if (byteAt(b, 2) != 1) return {kWrongKind, "a PCX without run-length encoding"};
    if (byteAt(b, 3) != 8 || byteAt(b, 65) != 1)
        return {kWrongKind, "not an 8-bit one-plane PCX (the game takes 256-colour images only)"};
    const int64_t width = int64_t{sle16(b, 8)} - sle16(b, 4) + 1, height = int64_t{sle16(b, 10)} - sle16(b, 6) + 1;
    if (width <= 0 || height <= 0) return {kDamaged, "a width or height of 0 or less"};
    if (width > kMaxSide || height > kMaxSide) return {kTooLarge, "larger than 8192 pixels a side"};
    // Read as signed, 32768 and above is negative: the decoder would size its line
    // buffer from that.
    const int64_t bytesPerLine = sle16(b, 66);
    if (bytesPerLine < width) return {kDamaged, "bytes per line below the width, or 32768 and above"};
    if (byteAt(b, b.size() - 769) != 0x0C) return {kDamaged, "no 256-colour palette marker (12) before the palette"};
    // The run-length data must be complete before the palette; a decoder would
    // otherwise take palette bytes for pixels of a cut-off file.
    const size_t dataEnd = b.size() - 769;
    const int64_t needed = bytesPerLine * height;
    int64_t decoded = 0;
    size_t at = 128;
    while (decoded < needed) {
        if (at >= dataEnd) return {kDamaged, "cut off: the pixel data ends early"};
        uint8_t v = byteAt(b, at++);
        if (v >= 0xC0) {
            if (at >= dataEnd) return {kDamaged, "cut off: the pixel data ends early"};
            // A run of length 0 is never written; the decoder would repeat its byte to the end.
            if (v == 0xC0) return {kDamaged, "a run of length 0 in the pixel data"};
            ++at;
            decoded += v & 0x3F;
        } else {
            ++decoded;
        }
    }
    // The decoder takes its palette after the first 12 that follows the pixels.
    if (b.find('\x0C', at) != dataEnd) return {kDamaged, "a stray byte 12 between the pixels and the palette"};
    return {};
}

// SDL writes the BMP into memory: the file is then written whole through a
// temporary file and a rename, so a failed write never leaves half a picture.
struct MemoryOut {
    std::string bytes;
    size_t at = 0;
};

MemoryOut& outOf(SDL_RWops* rw) { return *static_cast<MemoryOut*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL memorySize(SDL_RWops* rw) { return static_cast<Sint64>(outOf(rw).bytes.size()); }

Sint64 SDLCALL memorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryOut& m = outOf(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                                                           : static_cast<Sint64>(m.bytes.size());
    const Sint64 to = base + offset;
    if (to < 0) return -1;
    m.at = static_cast<size_t>(to);
    return to;
}

size_t SDLCALL memoryRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SDLCALL memoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryOut& m = outOf(rw);
    const size_t n = size * count;
    if (m.at + n > m.bytes.size()) m.bytes.resize(m.at + n);
    std::memcpy(m.bytes.data() + m.at, data, n);
    m.at += n;
    return count;
}

int SDLCALL memoryClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool encodeBmp(SDL_Surface* surface, std::string& bytes) {
    MemoryOut out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->size = memorySize;
    rw->seek = memorySeek;
    rw->read = memoryRead;
    rw->write = memoryWrite;
    rw->close = memoryClose;
    rw->hidden.unknown.data1 = &out;
    if (SDL_SaveBMP_RW(surface, rw, 1) != 0) return false;
    bytes = std::move(out.bytes);
    return true;
}

}  // namespace

// The palette comes back as 6-bit values (the file's 8-bit values shifted right
// by 2); entries beyond a short palette come back black.
ImageResult loadImage(const std::string& name, Layer& layer, int x, int y, Palette& palette) {
    ImageResult result;
    std::string bytes;
    const FileFault fault = readFileNoCase(name, kMaxFileBytes, bytes);
    if (fault != FileFault::None) {
        result.error = fault == FileFault::TooLarge ? kTooLarge : kMissing;
        result.reason = fault == FileFault::TooLarge ? "a file larger than 64 MiB" : faultText(fault);
        return result;
    }

    bool bmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    bool pcx = !bmp && !bytes.empty() && bytes[0] == 0x0A;
    if (!bmp && !pcx) {
        result.error = bytes.size() < 2 ? kDamaged : kWrongKind;
        result.reason = "neither a BMP nor a PCX file";
        return result;
    }
    const Verdict v = bmp ? checkBmp(bytes) : checkPcx(bytes);
    result.error = v.error;
    result.reason = v.reason;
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
        result.reason = surface ? "not an 8-bit picture" : "refused by the decoder (damaged)";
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
int saveBmp(const std::string& name, const Layer& layer, int x1, int y1, int x2, int y2, const Palette& palette,
            std::string* error) {
    auto failed = [&](const std::string& why) {
        if (error) *error = why;
        return kWriteFailed;
    };
    if (name.empty()) return failed("empty name");
    int64_t left = std::min(x1, x2), top = std::min(y1, y2);
    int64_t w = std::min<int64_t>(int64_t{std::max(x1, x2)} - left + 1, kScreenWidth);
    int64_t h = std::min<int64_t>(int64_t{std::max(y1, y2)} - top + 1, kScreenHeight);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 8,
                                                      SDL_PIXELFORMAT_INDEX8));
    if (!surface) return failed(name + ": the picture cannot be made");
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = {widenLevel(palette[3 * i]), widenLevel(palette[3 * i + 1]), widenLevel(palette[3 * i + 2]), 255};
    }
    if (SDL_SetPaletteColors(surface->format->palette, colours, 0, 256) != 0)
        return failed(name + ": the picture cannot be made");
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int64_t r = 0; r < h; ++r)
        for (int64_t c = 0; c < w; ++c)
            pixels[r * surface->pitch + c] = static_cast<uint8_t>(readPixel(layer, static_cast<int>(left + c),
                                                                            static_cast<int>(top + r)));
    std::string bmp;
    if (!encodeBmp(surface.get(), bmp)) return failed(name + ": the picture cannot be encoded");
    std::string why;
    return replaceFile(name, bmp, why) ? 0 : failed(why);
}

ImageResult loadDataImage(const std::string& name, Layer& layer, int x, int y, Palette& palette) {
    if (!staysInFolder(name)) {
        ImageResult refused;
        refused.error = kMissing;
        refused.reason = faultText(FileFault::OutsideFolder);
        return refused;
    }
    return loadImage(name, layer, x, y, palette);
}

}  // namespace vx
