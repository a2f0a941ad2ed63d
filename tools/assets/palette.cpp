/*
 * Builds the 256-colour palette in memory from 16 fixed colours, ten interpolated ramps and a
 * final white. The ramp positions come from the header and together fill indexes 16 to 254, so
 * every entry is set once. Components are 6-bit, 0 to 63.
 */
#include "palette.h"

#include <initializer_list>

namespace vxa {

namespace {

struct Rgb {
    int r, g, b;
};

void put(vx::Palette& p, int i, Rgb c) {
    p[i * 3] = static_cast<uint8_t>(c.r);
    p[i * 3 + 1] = static_cast<uint8_t>(c.g);
    p[i * 3 + 2] = static_cast<uint8_t>(c.b);
}

// Fills a ramp through evenly spaced key colours (6-bit values), linearly between keys.
void ramp(vx::Palette& p, Ramp r, std::initializer_list<Rgb> keys) {
    const Rgb* k = keys.begin();
    const int segments = static_cast<int>(keys.size()) - 1;
    for (int i = 0; i < r.length; ++i) {
        // Fixed-point position in thousandths of a segment; the ramp needs at least two entries
        // and two keys. With three keys and 32 entries, i = 31 gives 2000, so s is pulled back to
        // 1 and t becomes 1000, which is exactly the last key.
        const int pos = i * segments * 1000 / (r.length - 1);  // 0..segments*1000
        int s = pos / 1000;
        if (s >= segments) s = segments - 1;
        const int t = pos - s * 1000;
        const Rgb a = k[s], b = k[s + 1];
        // Adding 500 rounds to nearest. For kGrey at i = 1, t is 64 and red is (3 * 936 + 32 * 64
        // + 500) / 1000 = 5.
        put(p, r.first + i,
            {(a.r * (1000 - t) + b.r * t + 500) / 1000, (a.g * (1000 - t) + b.g * t + 500) / 1000,
             (a.b * (1000 - t) + b.b * t + 500) / 1000});
    }
}

}  // namespace

vx::Palette gamePalette() {
    vx::Palette p{};
    const Rgb vga[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                         {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) put(p, i, vga[i]);
    ramp(p, kGrey, {{3, 3, 4}, {32, 32, 34}, {62, 62, 63}});
    ramp(p, kSteel, {{2, 4, 8}, {20, 26, 36}, {44, 50, 60}, {60, 62, 63}});
    ramp(p, kRed, {{6, 1, 1}, {34, 6, 4}, {58, 22, 12}, {63, 48, 36}});
    ramp(p, kFire, {{0, 0, 0}, {28, 2, 0}, {56, 16, 0}, {63, 40, 4}, {63, 60, 24}, {63, 63, 60}});
    ramp(p, kGold, {{8, 5, 1}, {36, 24, 4}, {58, 46, 10}, {63, 60, 36}});
    ramp(p, kGlass, {{0, 6, 12}, {8, 34, 44}, {40, 60, 63}});
    ramp(p, kGreen, {{0, 14, 2}, {16, 52, 8}, {50, 63, 40}});
    ramp(p, kBlue, {{2, 6, 28}, {16, 34, 63}, {50, 58, 63}});
    ramp(p, kPlanet, {{2, 6, 8}, {10, 24, 28}, {34, 44, 30}, {58, 56, 42}});
    ramp(p, kNebula, {{2, 0, 6}, {14, 4, 22}, {30, 12, 40}});
    put(p, kWhite, {63, 63, 63});
    return p;
}

}  // namespace vxa
