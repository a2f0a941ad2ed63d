#include "platform/palette.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/screen.h"

namespace vx {

namespace {

// A fade takes this many retraces: 32 at 70 Hz, about half a second.
constexpr int kFadeSteps = 32;

// From the palette shown now to target in kFadeSteps equal steps, one per retrace.
// Each step is start + (target - start) * k / steps, truncated, so the last step
// lands exactly on the target.
void fadeTo(Host& host, Screen& screen, const Palette& target) {
    const Palette start = screen.palette;
    for (int k = 1; k <= kFadeSteps; ++k) {
        host.waitRetrace();
        Palette p;
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = static_cast<uint8_t>(start[i] + (target[i] - start[i]) * k / kFadeSteps);
        setPalette(host, screen, p);
    }
}

uint8_t level(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 63)); }

}  // namespace

uint8_t widenLevel(uint8_t v) { return static_cast<uint8_t>((std::min<int>(v, 63) * 255 + 31) / 63); }

void setPalette(Host& host, Screen& screen, const Palette& palette) {
    screen.palette = palette;
    host.paletteChanged();
}

void fadeToColour(Host& host, Screen& screen, int red, int green, int blue) {
    Palette target;
    for (size_t i = 0; i < 256; ++i) {
        target[3 * i] = level(red);
        target[3 * i + 1] = level(green);
        target[3 * i + 2] = level(blue);
    }
    fadeTo(host, screen, target);
}

void fadeIn(Host& host, Screen& screen, const Palette& palette) { fadeTo(host, screen, palette); }

// The display's start-up palette: 16 text colours, 16 greys, then nine hue
// circles of 24 colours (three brightnesses, each at three saturations), then
// eight blacks. A hue circle runs blue, magenta, red, yellow, green, cyan and
// back, moving one of red, green, blue a level at a time over five levels.
Palette defaultPalette() {
    Palette p{};
    auto put = [&p](int index, int r, int g, int b) {
        p[3 * index] = level(r);
        p[3 * index + 1] = level(g);
        p[3 * index + 2] = level(b);
    };
    // Text colours: bit 0 blue, bit 1 green, bit 2 red at 42, bit 3 adds 21 to all;
    // colour 6 is brown (its green is halved).
    for (int i = 0; i < 16; ++i) {
        int bright = (i & 8) ? 21 : 0;
        int r = ((i & 4) ? 42 : 0) + bright, g = ((i & 2) ? 42 : 0) + bright, b = ((i & 1) ? 42 : 0) + bright;
        if (i == 6) g = 21;
        put(i, r, g, b);
    }
    const int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) put(16 + i, greys[i], greys[i], greys[i]);
    // Five levels, low to high, of each circle: brightness 63, 28, 16, each with a
    // saturated, a paler and a palest set.
    const int levels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    // Channel moved in each sixth of the circle (0 red, 1 green, 2 blue) and whether it rises.
    const int channel[6] = {0, 2, 1, 0, 2, 1};
    const bool rises[6] = {true, false, true, false, true, false};
    for (int c = 0; c < 9; ++c) {
        int step[3] = {0, 0, 4};  // level index of red, green, blue: start at blue
        for (int k = 0; k < 24; ++k) {
            put(32 + 24 * c + k, levels[c][step[0]], levels[c][step[1]], levels[c][step[2]]);
            int s = k / 4;
            step[channel[s]] += rises[s] ? 1 : -1;
        }
    }
    return p;
}

}  // namespace vx
