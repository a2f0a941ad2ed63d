// Procedural textures. Hulls are plated: panels of slightly different shade,
// dark seams with a lit edge, rivets and a few lights. Shots are bright bolts
// in the middle of their triangles; explosions are round fireballs centred on
// texel (30, 30), the middle of the square the game maps onto them; both have
// colour 0 around them.
#include "textures.h"

#include <algorithm>

#include "noise.h"
#include "palette.h"

namespace vxa {

namespace {

constexpr int N = 64;

// The factory's hazard stripes: VGA colour 6 (rust), used by no other texture,
// so the factory can be told apart on the screen (the window test tracks it).
constexpr int kHazard = 6;

struct Plating {
    Ramp ramp;
    int level;        // base shade
    int panelW, panelH;
    uint32_t seed;
    int lightChance;  // per panel, out of 256
    int lightColour;
};

Image plated(const Plating& p) {
    Image img(N, N);
    for (int y = 0; y < N; ++y) {
        const int row = y / p.panelH;
        // Alternate rows are staggered by half a panel, like hull plates.
        const int shift = (row % 2) * (p.panelW / 2);
        for (int x = 0; x < N; ++x) {
            const int col = ((x + shift) % N) / p.panelW;
            const int px = (x + shift) % p.panelW, py = y % p.panelH;
            int level = p.level + static_cast<int>(hash(col, row, p.seed) % 5) - 2;
            level += (smoothNoise(x, y, 8, p.seed + 1, N / 8) - 128) / 64;
            if (px == 0 || py == 0) level -= 7;                    // seam
            else if (px == 1 || py == 1) level += 3;               // lit edge of the plate
            else if (px == p.panelW - 1 || py == p.panelH - 1) level -= 2;  // shaded edge
            if ((px == 3 || px == p.panelW - 3) && (py == 3 || py == p.panelH - 3)) level += 5;  // rivets
            img.at(x, y) = static_cast<uint8_t>(p.ramp.at(level));
        }
    }
    // Lights: a small lamp in the middle of some panels.
    for (int row = 0; row < N / p.panelH; ++row) {
        for (int col = 0; col < N / p.panelW; ++col) {
            if (static_cast<int>(hash(col, row, p.seed + 7) & 0xFF) >= p.lightChance) continue;
            const int shift = (row % 2) * (p.panelW / 2);
            const int cx = (col * p.panelW + p.panelW / 2 - shift + N) % N, cy = row * p.panelH + p.panelH / 2;
            img.set(cx, cy, p.lightColour);
            img.set(cx + 1, cy, p.lightColour);
        }
    }
    return img;
}

// Rows of lit windows across a plated hull.
void windows(Image& img, int colour, int dim, uint32_t seed) {
    for (int band = 6; band < N; band += 16) {
        for (int x = 2; x < N - 2; x += 4) {
            const bool lit = (hash(x, band, seed) & 3) != 0;
            img.set(x, band, lit ? colour : dim);
            img.set(x + 1, band, lit ? colour : dim);
        }
    }
}

// A radial gradient over a ramp: bright at the centre (cx, cy), dark at radius r.
// levels maps distance 0..r to ramp levels hi..lo; noise roughens the edge.
Image radial(Ramp ramp, int cx, int cy, int r, int hi, int lo, int roughness, uint32_t seed, int outside) {
    Image img(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const int dx = x - cx, dy = y - cy;
            int d = isqrt(int64_t{dx} * dx * 256 + int64_t{dy} * dy * 256) / 16;  // distance
            d += (cloudNoise(x, y, 8, seed) - 128) * roughness / 128;
            if (d >= r) {
                img.at(x, y) = static_cast<uint8_t>(outside);
                continue;
            }
            img.at(x, y) = static_cast<uint8_t>(ramp.at(hi - (hi - lo) * d / r));
        }
    }
    return img;
}

// A shot: a bolt along the middle of the triangle the game maps, (30, 0),
// (60, 60), (0, 60), whose tip (30, 0) points the way the shot flies. The head
// is white-hot, the tail runs back through the ramp's bright half and fades;
// colour 0 all around, so the shot reads as a streak of fire, not as a craft.
// The bolt is widest (13 texels) a little ahead of the middle, so even a
// triangle of a few pixels on the screen samples it.
Image shot(Ramp ramp) {
    Image img(N, N);
    constexpr int kHeadY = 24, kFront = 26, kTail = 37;  // the bolt covers the tip and runs back to y 60
    constexpr int kHalfWidth2 = 13;                       // half-width 6.5, in half texels
    for (int y = 0; y <= 60; ++y) {
        for (int x = 30 - y / 2; x <= 30 + y / 2; ++x) {
            const int dy = y - kHeadY, len = dy < 0 ? kFront : kTail;
            const int64_t dx2 = 2 * (x - 30);
            // The elliptic distance from the bolt's axis point, 256 at its edge.
            const int64_t e2 = (dx2 * dx2 * len * len + int64_t{dy} * dy * kHalfWidth2 * kHalfWidth2) * 65536 /
                               (int64_t{kHalfWidth2} * kHalfWidth2 * len * len);
            const int e = isqrt(e2);
            if (e >= 256) continue;
            if (e < 96 && dy < 8) {
                img.at(x, y) = kWhite;
                continue;
            }
            const int top = ramp.length - 1, low = ramp.length / 2;
            int level = top - (top - low) * e / 256;
            if (dy > 0) level -= (ramp.length / 4) * dy / kTail;  // the tail cools
            img.at(x, y) = static_cast<uint8_t>(ramp.at(level));
        }
    }
    return img;
}

// An explosion step: a round fireball about texel (30, 30), the middle of the
// square the game maps, fading to colour 0 before the corners. Every texel of a
// textured triangle is drawn, colour 0 included, so over space the corners
// vanish into the sky. The quad's second triangle samples the texture turned by
// a quarter turn about (30, 30), so the picture is the same under that turn and
// the diagonal between the two triangles does not show.
// Cloud noise made the same under quarter turns about (30, 30): the mean of
// the noise at the four turns of the point, its spread doubled again.
int turnedNoise(int x, int y, uint32_t seed) {
    int a = x - 30, b = y - 30, sum = 0;
    for (int k = 0; k < 4; ++k) {
        sum += cloudNoise(a + 32, b + 32, 8, seed);
        const int t = a;
        a = b;
        b = -t;
    }
    return std::clamp(128 + (sum / 4 - 128) * 2, 0, 255);
}

// Steps 1, 2 and 3 grow and cool: a small white-hot flash, a yellow and orange
// ball, then a wide red ball of smoke and embers. The corners (42 texels out)
// stay beyond every step's ragged edge.
Image explosion(int step) {
    const Ramp f = kFire;
    struct Step {
        int radius;     // of the ball, in texels
        int hot;        // fire level at the centre
        int ragged;     // how far the noise moves the edge, in texels
        int mottle;     // how much the noise shades the inside, in levels
    };
    const Step steps[] = {{}, {20, 34, 2, 2}, {27, 31, 3, 4}, {31, 19, 3, 9}};
    const Step& s = steps[step];
    const uint32_t seed = 101u * static_cast<uint32_t>(step);
    Image img(N, N);
    for (int y = 0; y <= 60; ++y) {
        for (int x = 0; x <= 60; ++x) {
            const int dx = x - 30, dy = y - 30;
            const int n = turnedNoise(x, y, seed) - 128;  // -128..127
            const int r = s.radius * 16 + n * s.ragged / 8;  // in sixteenths of a texel
            const int d = isqrt((int64_t{dx} * dx + int64_t{dy} * dy) * 256);
            if (d >= r) continue;
            // Bright through the body, falling off towards the edge: the level
            // follows 1 - (d/r + (d/r)^2) / 2, the centre the hottest.
            const int64_t fall = (int64_t{d} * 256 / r + int64_t{d} * d * 256 / (int64_t{r} * r)) / 2;  // 0..255
            // The noise shades the body and thins out towards the edge, which stays soft.
            int level = static_cast<int>(s.hot - s.hot * fall / 256 + n * s.mottle * (256 - fall) / (128 * 256));
            if (level < 1) continue;
            img.at(x, y) = static_cast<uint8_t>(f.at(level));
        }
    }
    // Sparks (step 2) and embers (step 3), each in all four quarter turns, inside the ball.
    if (step >= 2) {
        for (int i = 0; i < (step == 2 ? 10 : 8); ++i) {
            const uint32_t h = hash(i, step, 303);
            int a = 1 + static_cast<int>(h % 24), b = static_cast<int>((h >> 8) % 24);
            if (a * a + b * b >= (s.radius - 2) * (s.radius - 2)) continue;
            const int colour = f.at((step == 2 ? 28 : 22) + static_cast<int>((h >> 16) % 4));
            for (int k = 0; k < 4; ++k) {
                img.set(30 + a, 30 + b, colour);
                const int t = a;
                a = b;
                b = -t;
            }
        }
    }
    return img;
}

Image canopy() {
    Image img(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            int level = 3 + (N - y) / 8 + (smoothNoise(x, y, 16, 66, 4) - 128) / 64;
            const int streak = (x + y) % 32;
            if (streak >= 8 && streak < 11) level += 6;  // reflections
            if (x % 32 == 0 || y % 32 == 0) level = 1;   // frame struts
            img.at(x, y) = static_cast<uint8_t>(kGlass.at(level));
        }
    }
    return img;
}

// Vented belly plating: dark for the player's ships, with the side's colour in the vents.
Image underside(Ramp ramp, int level, int vent) {
    Image img = plated({ramp, level, 16, 16, 77, 0, 0});
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if ((y % 4 == 2) && (x / 16) % 2 == (y / 16) % 2) img.at(x, y) = static_cast<uint8_t>(vent);
    return img;
}

Image wing() {
    // Black wing plates with two red stripes and a red leading edge.
    Image img = plated({kGrey, 4, 16, 8, 88, 20, kRed.at(28)});
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            if ((x >= 40 && x < 44) || (x >= 48 && x < 50)) img.at(x, y) = static_cast<uint8_t>(kRed.at(20));
            if (y < 3) img.at(x, y) = static_cast<uint8_t>(kRed.at(14));
        }
    }
    return img;
}

Image hangar() {
    Image img(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            int level = 4 + (smoothNoise(x, y, 8, 99, 8) - 128) / 48;
            if (x % 16 == 0 || y % 16 == 0) level = 1;
            img.at(x, y) = static_cast<uint8_t>(kGrey.at(level));
            // Hazard border: yellow and black diagonal bands.
            if (x < 4 || x >= N - 4 || y < 4 || y >= N - 4) img.at(x, y) = ((x + y) / 4) % 2 ? kHazard : kGrey.at(1);
        }
    }
    // Landing lights in rows.
    for (int y = 10; y < N - 6; y += 12)
        for (int x = 8; x < N - 6; x += 8) {
            img.set(x, y, kRed.at(30));
            img.set(x + 1, y, kRed.at(24));
        }
    return img;
}

Image factoryHull() {
    Image img = plated({kRed, 9, 16, 16, 111, 60, kWhite});
    // A hazard band along the middle.
    for (int y = 24; y < 40; ++y)
        for (int x = 0; x < N; ++x) img.at(x, y) = ((x + y) / 4) % 2 ? kHazard : kGrey.at(1);
    return img;
}

}  // namespace

std::vector<Image> makeTextures() {
    std::vector<Image> t(kTextureCount + 1);
    // The player's side: red hulls, black wings and bellies.
    t[kTexFighterHull] = plated({kRed, 17, 16, 8, 11, 40, 15});
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (y % 32 >= 12 && y % 32 < 16) t[kTexFighterHull].at(x, y) = static_cast<uint8_t>(kGrey.at(2));  // black bands
    t[kTexFactoryHull] = factoryHull();
    t[kTexWing] = wing();
    t[kTexHangar] = hangar();
    t[kTexUnderside] = underside(kGrey, 4, kRed.at(18));
    // The enemy's side: grey and gold.
    t[kTexWarshipHull] = plated({kGrey, 17, 32, 16, 22, 0, 0});
    windows(t[kTexWarshipHull], kGold.at(29), kGrey.at(6), 23);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (y % 32 < 3) t[kTexWarshipHull].at(x, y) = static_cast<uint8_t>(kGold.at(20));  // gold trim
    t[kTexRaiderHull] = plated({kGold, 18, 16, 16, 33, 50, 15});
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if ((x + 2 * y) % 32 < 4) t[kTexRaiderHull].at(x, y) = static_cast<uint8_t>(kGrey.at(12));  // grey chevrons
    t[kTexEnemyUnderside] = underside(kGrey, 14, kGold.at(24));
    // Shared by both sides.
    t[kTexEngine] = radial(kBlue, 32, 32, 34, 15, 1, 4, 55, kBlue.at(1));
    t[kTexCanopy] = canopy();
    // Shots: green for the player's guns, fire and gold for the enemy's.
    t[kTexShotGreen] = shot(kGreen);
    t[kTexShotFire] = shot(kFire);
    t[kTexShotGold] = shot(kGold);
    t[kTexExplosion1] = explosion(1);
    t[kTexExplosion2] = explosion(2);
    t[kTexExplosion3] = explosion(3);
    return t;
}

}  // namespace vxa
