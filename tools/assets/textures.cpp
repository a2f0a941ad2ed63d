// Procedural textures. Hulls are plated: panels of slightly different shade,
// dark seams with a lit edge, rivets and a few lights. Shots are bright all over
// so that their small triangles read against space; explosions are fireballs
// centred on texel (30, 30), the middle of the square the game maps onto them.
#include "textures.h"

#include "noise.h"
#include "palette.h"

namespace vxa {

namespace {

constexpr int N = 64;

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

Image shot(Ramp ramp, uint32_t seed) {
    // The game draws the triangle (30, 0), (60, 60), (0, 60) of it: a bright
    // core near (30, 40) fading to the ramp's mid tones at the corners.
    Image img = radial(ramp, 30, 40, 44, ramp.length - 1, ramp.length / 3, 6, seed, ramp.at(ramp.length / 3));
    for (int y = 34; y < 47; ++y)
        for (int x = 24; x < 37; ++x)
            if ((x - 30) * (x - 30) + (y - 40) * (y - 40) < 30) img.at(x, y) = kWhite;
    return img;
}

Image explosion(int step) {
    Ramp f = kFire;
    if (step == 1) return radial(f, 30, 30, 22, f.length - 1, 6, 5, 101, 0);
    if (step == 2) {
        Image img = radial(f, 30, 30, 31, f.length - 2, 4, 9, 202, 0);
        // Sparks flung outward.
        for (int i = 0; i < 40; ++i) {
            const uint32_t h = hash(i, 2, 303);
            img.set(static_cast<int>(h % 61), static_cast<int>((h >> 8) % 61), f.at(26 + static_cast<int>((h >> 16) % 6)));
        }
        return img;
    }
    // Step 3: a dying cloud of dark red smoke with embers.
    Image img(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const int dx = x - 30, dy = y - 30;
            const int d = isqrt(int64_t{dx} * dx + int64_t{dy} * dy);
            const int n = cloudNoise(x, y, 8, 404);
            const int level = (n - 90) / 12 - d / 6 + 6;
            img.at(x, y) = static_cast<uint8_t>(d > 31 || level <= 0 ? 0 : f.at(level));
        }
    }
    for (int i = 0; i < 30; ++i) {
        const uint32_t h = hash(i, 3, 505);
        const int x = 6 + static_cast<int>(h % 49), y = 6 + static_cast<int>((h >> 8) % 49);
        img.set(x, y, f.at(22 + static_cast<int>((h >> 16) % 8)));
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

Image underside() {
    Image img = plated({kGrey, 8, 16, 16, 77, 0, 0});
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if ((y % 4 == 2) && (x / 16) % 2 == (y / 16) % 2) img.at(x, y) = static_cast<uint8_t>(kGrey.at(3));  // vents
    return img;
}

Image wing() {
    Image img = plated({kSteel, 17, 16, 8, 88, 20, 12});
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Two marking stripes across the wing and a dark leading edge.
            if ((x >= 40 && x < 44) || (x >= 48 && x < 50)) img.at(x, y) = 14;
            if (y < 3) img.at(x, y) = static_cast<uint8_t>(kSteel.at(4));
        }
    }
    return img;
}

Image hangar() {
    Image img(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            int level = 5 + (smoothNoise(x, y, 8, 99, 8) - 128) / 48;
            if (x % 16 == 0 || y % 16 == 0) level = 2;
            img.at(x, y) = static_cast<uint8_t>(kGrey.at(level));
            // Hazard border: yellow and black diagonal bands.
            if (x < 4 || x >= N - 4 || y < 4 || y >= N - 4) img.at(x, y) = ((x + y) / 4) % 2 ? 14 : kGrey.at(1);
        }
    }
    // Landing lights in rows.
    for (int y = 10; y < N - 6; y += 12)
        for (int x = 8; x < N - 6; x += 8) {
            img.set(x, y, kBlue.at(14));
            img.set(x + 1, y, kBlue.at(11));
        }
    return img;
}

Image factoryHull() {
    Image img = plated({kGold, 14, 16, 16, 111, 60, kWhite});
    // A hazard band along the middle.
    for (int y = 28; y < 36; ++y)
        for (int x = 0; x < N; ++x) img.at(x, y) = ((x + y) / 4) % 2 ? kGold.at(24) : kGrey.at(2);
    return img;
}

}  // namespace

std::vector<Image> makeTextures() {
    std::vector<Image> t(kTextureCount + 1);
    t[kTexFighterHull] = plated({kSteel, 19, 16, 8, 11, 40, 12});
    t[kTexWarshipHull] = plated({kGrey, 15, 32, 16, 22, 0, 0});
    windows(t[kTexWarshipHull], kGold.at(29), kGrey.at(6), 23);
    t[kTexRaiderHull] = plated({kRed, 15, 16, 16, 33, 50, 14});
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if ((x + 2 * y) % 32 < 3) t[kTexRaiderHull].at(x, y) = static_cast<uint8_t>(kRed.at(3));  // dark chevrons
    t[kTexFactoryHull] = factoryHull();
    t[kTexEngine] = radial(kBlue, 32, 32, 34, 15, 1, 4, 55, kBlue.at(1));
    t[kTexCanopy] = canopy();
    t[kTexUnderside] = underside();
    t[kTexShotGreen] = shot(kGreen, 88);
    t[kTexShotRed] = shot(kFire, 99);
    t[kTexExplosion1] = explosion(1);
    t[kTexExplosion2] = explosion(2);
    t[kTexExplosion3] = explosion(3);
    t[kTexShotBlue] = shot(kBlue, 131);
    t[kTexWing] = wing();
    t[kTexHangar] = hangar();
    return t;
}

}  // namespace vxa
