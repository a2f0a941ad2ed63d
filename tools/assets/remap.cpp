/*
 * Turns a true-colour picture into palette indices, and reads the colour and size settings that go
 * with such pictures. remapToPalette converts the whole palette to CIELAB once, then walks the
 * pixels in reading order, asking nearest for an index and, when dithering, pushing the leftover
 * error onto pixels still to come. The order matters: a pixel's wanted colour is final only after
 * its left neighbour and the row above are done. parseColour and sizeOfKind stand apart and share
 * no state with it.
 */
#include "remap.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace vxa {

namespace {

struct Lab {
    double l, a, b;
};

// Undoes the sRGB curve, giving 0..1. A channel of 10 still takes the straight segment (10 / 255 =
// 0.039), 11 the power curve (0.043).
double linear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The straight piece replaces the cube root near zero, where the root is too steep; both give 6/29
// at the joint. For t = 0 it yields 16/116, which toLab's "- 16" cancels, so black gets l = 0.
double labF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }

// sRGB (0..255 per channel) to CIELAB under D65.
Lab toLab(double r, double g, double b) {
    const double lr = linear(r), lg = linear(g), lb = linear(b);
    // Dividing by the D65 white brings white to x = y = z = 1, so greys end with a and b near 0.
    // The weights of y already add up to 1.
    const double x = (0.4124564 * lr + 0.3575761 * lg + 0.1804375 * lb) / 0.95047;
    const double y = 0.2126729 * lr + 0.7151522 * lg + 0.0721750 * lb;
    const double z = (0.0193339 * lr + 0.1191920 * lg + 0.9503041 * lb) / 1.08883;
    const double fx = labF(x), fy = labF(y), fz = labF(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// A 6-bit palette value as the screen shows it, 0..255.
double wide(uint8_t v) { return v * 255.0 / 63.0; }

// Both forms are kept because entries are compared in CIELAB but the dither error is measured in
// RGB.
struct Entry {
    double r, g, b;
    Lab lab;
};

int nearest(const std::array<Entry, 256>& entries, double r, double g, double b) {
    const Lab c = toLab(r, g, b);
    int best = 1;
    double bestDistance = 1e300;
    // Starts at 1 so a drawn pixel can't become the transparent colour 0. The strict comparison
    // below keeps the lowest index when entries are equally near.
    for (int i = 1; i < 256; ++i) {
        const Lab& e = entries[i].lab;
        const double d = (c.l - e.l) * (c.l - e.l) + (c.a - e.a) * (c.a - e.a) + (c.b - e.b) * (c.b - e.b);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

Image remapToPalette(const RgbaImage& picture, const vx::Palette& palette, const RemapOptions& options) {
    std::array<Entry, 256> entries{};
    for (int i = 0; i < 256; ++i) {
        Entry& e = entries[i];
        e.r = wide(palette[i * 3]);
        e.g = wide(palette[i * 3 + 1]);
        e.b = wide(palette[i * 3 + 2]);
        e.lab = toLab(e.r, e.g, e.b);
    }
    const int w = picture.width, h = picture.height;
    Image out(w, h);
    // Colour still to place per pixel: the picture plus the error pushed onto it.
    std::vector<std::array<double, 3>> want(picture.pixels.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        want[i] = {double(picture.pixels[i].r), double(picture.pixels[i].g), double(picture.pixels[i].b)};
    auto clamp = [](double v) { return v < 0 ? 0.0 : v > 255 ? 255.0 : v; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const Rgba& p = picture.pixels[i];
            // Tests the source pixel, not the wanted colour, so error from neighbours can't make a
            // pixel transparent or opaque.
            const bool clear = p.a < 128 || (options.transparent && p.r == options.transparent->r &&
                                             p.g == options.transparent->g && p.b == options.transparent->b);
            if (clear) continue;  // colour 0; no error is spread from it
            const double r = clamp(want[i][0]), g = clamp(want[i][1]), b = clamp(want[i][2]);
            const int c = nearest(entries, r, g, b);
            out.at(x, y) = static_cast<uint8_t>(c);
            if (!options.dither) continue;
            // Measured from the clamped colour, so any excess outside 0..255 is dropped instead of
            // building up. Wanted 100 against an entry of 93.1 leaves 6.9, of which the right
            // neighbour gets 3.0.
            const double er = r - entries[c].r, eg = g - entries[c].g, eb = b - entries[c].b;
            auto push = [&](int dx, int dy, double k) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || nx >= w || ny >= h) return;
                auto& t = want[static_cast<std::size_t>(ny) * w + nx];
                t[0] += er * k;
                t[1] += eg * k;
                t[2] += eb * k;
            };
            push(1, 0, 7.0 / 16);
            push(-1, 1, 3.0 / 16);
            push(0, 1, 5.0 / 16);
            push(1, 1, 1.0 / 16);
        }
    }
    return out;
}

std::optional<Rgba> parseColour(const std::string& text) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (s.size() == 6 && hex(s[0]) && hex(s[1]) && hex(s[2]) && hex(s[3]) && hex(s[4]) && hex(s[5])) {
        const unsigned long v = std::strtoul(s.c_str(), nullptr, 16);
        return Rgba{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
    }
    int v[3];
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        std::size_t end = at;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        // At most three digits, which also keeps atoi from overflowing.
        if (end == at || end - at > 3) return std::nullopt;
        v[k] = std::atoi(text.substr(at, end - at).c_str());
        if (v[k] > 255) return std::nullopt;
        if (k < 2) {
            if (end >= text.size() || text[end] != ',') return std::nullopt;
            at = end + 1;
        } else if (end != text.size()) {
            return std::nullopt;
        }
    }
    return Rgba{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), 255};
}

std::optional<Size> sizeOfKind(const std::string& kind) {
    if (kind == "texture") return Size{64, 64};
    if (kind == "icon") return Size{66, 36};
    if (kind == "button") return Size{41, 21};
    if (kind == "title") return Size{320, 200};
    return std::nullopt;
}

}  // namespace vxa
