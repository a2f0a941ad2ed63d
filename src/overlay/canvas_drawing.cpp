// Drawing on the window picture in window pixels. Every write goes through
// putPixel, which is where the game's own texts and panels are kept clear.
#include "overlay/canvas_drawing.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <cmath>

#include "platform/font.h"
#include "platform/raster.h"

namespace vx {

namespace {

uint32_t pack(const WindowCanvas& c, Rgb v) {
    return (uint32_t{v.r} << c.shiftR) | (uint32_t{v.g} << c.shiftG) | (uint32_t{v.b} << c.shiftB) | c.opaque;
}

bool onCanvas(const WindowCanvas& c, int x, int y) { return x >= 0 && y >= 0 && x < c.width && y < c.height; }

uint8_t mix(uint8_t under, uint8_t over, int alpha) {
    return static_cast<uint8_t>((under * (256 - alpha) + over * alpha) / 256);
}

// One character: the glyph's columns 1..6 (the font keeps its ink in 1..5), or
// a dot for the middle dot.
void drawGlyph(WindowCanvas& c, int x, int y, const std::array<uint8_t, 8>& rows, int scale, Rgb colour) {
    for (int r = 0; r < 8; ++r)
        for (int col = 1; col <= 6; ++col) {
            if (!(rows[static_cast<size_t>(r)] & (0x80 >> col))) continue;
            const int px = x + (col - 1) * scale, py = y + r * scale;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) putPixel(c, px + dx, py + dy, colour);
        }
}

constexpr std::array<uint8_t, 8> kMiddleDot{0, 0, 0, 0x18, 0x18, 0, 0, 0};
constexpr std::array<uint8_t, 8> kBlank{};

// Calls each(rows) for every character of text (UTF-8 for the middle dot).
template <typename Each>
void forEachCharacter(std::string_view text, Each each) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xB7) {
            each(kMiddleDot);
            ++i;
        } else if (b >= 0x80 && (b & 0xC0) == 0x80) {
            continue;  // the rest of a character already counted
        } else if (b >= 32 && b <= 126) {
            each(glyph(b));
        } else {
            each(kBlank);
        }
    }
}

}  // namespace

int gameColumn(const WindowCanvas& c, int x) {
    return static_cast<int>((2LL * x + 1) * kScreenWidth / (2LL * std::max(1, c.width)));
}
int gameRow(const WindowCanvas& c, int y) {
    return static_cast<int>((2LL * y + 1) * kScreenHeight / (2LL * std::max(1, c.height)));
}
int windowX(const WindowCanvas& c, int gx) { return static_cast<int>((2LL * gx + 1) * c.width / (2LL * kScreenWidth)); }
int windowY(const WindowCanvas& c, int gy) {
    return static_cast<int>((2LL * gy + 1) * c.height / (2LL * kScreenHeight));
}

int firstWindowX(const WindowCanvas& c, int gx) {
    int lo = 0, hi = c.width;  // gameColumn rises with x: the first x at gx or beyond
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (gameColumn(c, mid) >= gx) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

bool inGameOwnArea(const WindowCanvas& c, int x, int y) {
    const int gx = gameColumn(c, x), gy = gameRow(c, y);
    for (const GameRect& r : kGameOwnAreas)
        if (gx >= r.x0 && gx <= r.x1 && gy >= r.y0 && gy <= r.y1) return true;
    return false;
}

bool touchesGameOwnArea(const WindowCanvas& c, int x0, int y0, int x1, int y1) {
    const int gx0 = gameColumn(c, std::min(x0, x1)), gx1 = gameColumn(c, std::max(x0, x1));
    const int gy0 = gameRow(c, std::min(y0, y1)), gy1 = gameRow(c, std::max(y0, y1));
    for (const GameRect& r : kGameOwnAreas)
        if (gx0 <= r.x1 && gx1 >= r.x0 && gy0 <= r.y1 && gy1 >= r.y0) return true;
    return false;
}

Rgb pixelAt(const WindowCanvas& c, int x, int y) {
    if (!onCanvas(c, x, y)) return {};
    const uint32_t p = c.pixels[static_cast<size_t>(y) * c.pitch + x];
    return {static_cast<uint8_t>(p >> c.shiftR), static_cast<uint8_t>(p >> c.shiftG),
            static_cast<uint8_t>(p >> c.shiftB)};
}

void putPixel(WindowCanvas& c, int x, int y, Rgb colour) {
    if (!onCanvas(c, x, y) || (c.keepGameAreas && inGameOwnArea(c, x, y))) return;
    c.pixels[static_cast<size_t>(y) * c.pitch + x] = pack(c, colour);
    if (c.drawn) c.drawn->add(y, y);
}

// Rectangles are filled row by row, each row in the spans between the game's own
// areas, found once per row: a per-pixel test would cost more than the panel.
void blendRect(WindowCanvas& c, int x0, int y0, int x1, int y1, Rgb colour, int alpha) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, c.width - 1), y1 = std::min(y1, c.height - 1);
    if (x0 > x1) return;
    if (c.drawn) c.drawn->add(y0, y1);
    for (int y = y0; y <= y1; ++y) {
        const int gy = gameRow(c, y);
        // The window columns of each own area on this row, in order of x.
        std::array<std::pair<int, int>, std::size(kGameOwnAreas)> cut{};
        size_t n = 0;
        for (const GameRect& r : kGameOwnAreas) {
            if (!c.keepGameAreas || gy < r.y0 || gy > r.y1) continue;
            // Kept in order as they come (at most five): insertion.
            size_t at = n++;
            const std::pair<int, int> span{firstWindowX(c, r.x0), firstWindowX(c, r.x1 + 1) - 1};
            for (; at > 0 && cut[at - 1] > span; --at) cut[at] = cut[at - 1];
            cut[at] = span;
        }
        uint32_t* row = c.pixels + static_cast<size_t>(y) * c.pitch;
        int x = x0;
        for (size_t i = 0; i <= n && x <= x1; ++i) {
            const int end = i < n ? std::min(x1, cut[i].first - 1) : x1;
            for (; x <= end; ++x) {
                const uint32_t p = row[x];
                const Rgb u{static_cast<uint8_t>(p >> c.shiftR), static_cast<uint8_t>(p >> c.shiftG),
                            static_cast<uint8_t>(p >> c.shiftB)};
                row[x] = pack(c, {mix(u.r, colour.r, alpha), mix(u.g, colour.g, alpha), mix(u.b, colour.b, alpha)});
            }
            if (i < n) x = std::max(x, cut[i].second + 1);
        }
    }
}

void fillRect(WindowCanvas& c, int x0, int y0, int x1, int y1, Rgb colour) {
    blendRect(c, x0, y0, x1, y1, colour, 256);
}

void outlineRect(WindowCanvas& c, int x0, int y0, int x1, int y1, int t, Rgb colour) {
    fillRect(c, x0, y0, x1, y0 + t - 1, colour);
    fillRect(c, x0, y1 - t + 1, x1, y1, colour);
    fillRect(c, x0, y0, x0 + t - 1, y1, colour);
    fillRect(c, x1 - t + 1, y0, x1, y1, colour);
}

namespace {

// The pixels whose distance from the centre (by dist) lies in (r - t, r].
template <class Distance>
void ring(WindowCanvas& c, int cx, int cy, int r, int t, Rgb colour, Distance dist) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const double d = dist(x - cx, y - cy);
            if (d <= r + 0.5 && d > r - t + 0.5) putPixel(c, x, y, colour);
        }
}

}  // namespace

void outlineCircle(WindowCanvas& c, int cx, int cy, int r, int t, Rgb colour) {
    ring(c, cx, cy, r, t, colour, [](int dx, int dy) { return std::hypot(dx, dy); });
}

void outlineDiamond(WindowCanvas& c, int cx, int cy, int r, int t, Rgb colour) {
    // Thickness across the sloping sides, not along the axes.
    const int along = std::max(1, static_cast<int>(std::lround(t * std::sqrt(2.0))));
    ring(c, cx, cy, r, along, colour, [](int dx, int dy) { return static_cast<double>(std::abs(dx) + std::abs(dy)); });
}

// Pixels whose centre lies inside the triangle (either winding).
void fillTriangle(WindowCanvas& c, double ax, double ay, double bx, double by, double cx, double cy, Rgb colour) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
    const int x1 = std::min(c.width - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
    const int y1 = std::min(c.height - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
    auto side = [](double px, double py, double qx, double qy, double x, double y) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d1 = side(ax, ay, bx, by, px, py), d2 = side(bx, by, cx, cy, px, py),
                         d3 = side(cx, cy, ax, ay, px, py);
            const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) putPixel(c, x, y, colour);
        }
}

int textWidth(std::string_view text, int scale) {
    int n = 0;
    forEachCharacter(text, [&](const std::array<uint8_t, 8>&) { ++n; });
    return n * 6 * scale;
}

void drawCanvasText(WindowCanvas& c, int x, int y, std::string_view text, int scale, Rgb colour) {
    forEachCharacter(text, [&](const std::array<uint8_t, 8>& rows) {
        drawGlyph(c, x, y, rows, scale, colour);
        x += 6 * scale;
    });
}

}  // namespace vx
