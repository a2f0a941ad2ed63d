/*
 * Paints the icons, buttons and title on a full layer and cuts each finished picture from its
 * top-left corner. Every painter works from back to front: background, then models through
 * drawModel, then text, so later steps cover earlier ones. Nothing is random: the sky and planet
 * come from seeded integer noise, which keeps the output identical between runs.
 */
#include "pictures.h"

#include <algorithm>
#include <cstdlib>

#include "noise.h"
#include "palette.h"
#include "platform/font.h"

namespace vxa {

namespace {

// Distance of the farthest vertex from the model's centre.
int modelRadius(const Model& m) {
    // Starts at 1 because makeIcon divides by the result.
    int r = 1;
    for (const Face& f : m.faces)
        for (const Vec3& v : f.v) r = std::max(r, isqrt(int64_t{v.x} * v.x + int64_t{v.y} * v.y + int64_t{v.z} * v.z));
    return r;
}

// Draws text scaled by `scale` with a dark outline, each row coloured from a ramp.
void bigText(vx::Layer& layer, int x0, int y0, const std::string& text, int scale, Ramp ramp, int outline) {
    // Tells whether a pixel of the enlarged text is set; the top bit of a glyph row is its
    // leftmost pixel. Positions outside the text count as unset, which the edge and outline tests
    // rely on. Negatives are refused first because -1 / 8 is 0 and would pass as the first letter.
    auto lit = [&](int px, int py) {
        if (px < 0 || py < 0) return false;
        const int ch = px / (8 * scale);
        if (ch >= static_cast<int>(text.size()) || py >= 8 * scale) return false;
        const auto& rows = vx::glyph(static_cast<unsigned char>(text[ch]));
        const int gx = (px / scale) % 8, gy = py / scale;
        return ((rows[gy] >> (7 - gx)) & 1) != 0;
    };
    const int w = static_cast<int>(text.size()) * 8 * scale, h = 8 * scale;
    // The two extra pixels on each side leave room for the outline.
    for (int py = -2; py < h + 2; ++py) {
        for (int px = -2; px < w + 2; ++px) {
            // With a ramp of 32 and a height of 32, the level falls from 31 in the top row to 8 in
            // the bottom one.
            if (lit(px, py)) {
                // Bright at the top of each letter, deeper toward the bottom, with a lit upper edge.
                int level = ramp.length - 1 - py * (ramp.length - 8) / h;
                if (!lit(px, py - 1)) level = ramp.length - 1;
                vx::setPixel(layer, x0 + px, y0 + py, ramp.at(level));
            } else {
                bool near = false;
                for (int dy = -2; dy <= 2 && !near; ++dy)
                    for (int dx = -2; dx <= 2 && !near; ++dx) near = lit(px + dx, py + dy);
                if (near) vx::setPixel(layer, x0 + px, y0 + py, outline);
            }
        }
    }
}

}  // namespace

Image makeIcon(const vx::Game& g, const Model& m, const std::vector<vx::Sprite>& textures, const std::string& label) {
    vx::Layer layer{};
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 66; ++x) {
            int c = kSteel.at(2 + y / 12);
            if (x == 0 || y == 0) c = kSteel.at(16);
            if (x == 65 || y == 35) c = kSteel.at(1);
            vx::setPixel(layer, x, y, c);
        }
    }
    // With distance 5 * r the scale is 135, so a vertex r from the centre, at the centre's depth,
    // lands 27 pixels out. That fits the width around cx = 33 but can pass the top edge from cy =
    // 14, hence the border is drawn again afterwards.
    const int r = modelRadius(m);
    View v;
    v.heading = 215;
    v.pitch = 28;
    v.distance = 5 * r;
    v.scale = 27 * v.distance / r;
    v.cx = 33;
    v.cy = 14;
    drawModel(g, layer, m, textures, v);
    // Keep the model inside the frame: redraw the border over anything that spilled.
    for (int x = 0; x < 66; ++x) {
        vx::setPixel(layer, x, 0, kSteel.at(16));
        vx::setPixel(layer, x, 35, kSteel.at(1));
        for (int y = 36; y < 60; ++y) vx::setPixel(layer, x, y, 0);
    }
    for (int y = 0; y < 36; ++y) {
        vx::setPixel(layer, 0, y, kSteel.at(16));
        vx::setPixel(layer, 65, y, kSteel.at(1));
    }
    // Glyphs are 8 pixels wide, so eight letters fill 64 of the 66 pixels; a longer label would
    // start left of the frame.
    const int tx = (66 - 8 * static_cast<int>(label.size())) / 2;
    // The dark copy, one pixel right and down, must go first so that the bright text lies over its
    // own shadow.
    vx::drawText(layer, tx + 1, 27, label, kSteel.at(0));
    vx::drawText(layer, tx, 26, label, 15);
    return fromLayer(layer, 66, 36);
}

Image makeButton(const std::string& label) {
    vx::Layer layer{};
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 41; ++x) {
            // Later tests win where edges meet: the dark rim overrides the bevel, and the bevel's
            // shaded side overrides its lit side.
            int c = kSteel.at(13 - y / 4);
            if (x == 1 || y == 1) c = kSteel.at(26);
            if (x == 39 || y == 19) c = kSteel.at(5);
            if (x == 0 || y == 0 || x == 40 || y == 20) c = kSteel.at(1);
            vx::setPixel(layer, x, y, c);
        }
    }
    // The added 1 puts an odd spare pixel on the left: "MOVE" starts at (41 - 32 + 1) / 2 = 5 and
    // leaves 4 on the right.
    const int tx = (41 - 8 * static_cast<int>(label.size()) + 1) / 2;
    vx::drawText(layer, tx + 1, 8, label, kSteel.at(2));
    vx::drawText(layer, tx, 7, label, 15);
    return fromLayer(layer, 41, 21);
}

Image makeTitle(const vx::Game& g, const std::vector<Model>& models, const std::vector<vx::Sprite>& textures) {
    vx::Layer layer{};
    // A faint violet nebula across the sky.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Doubling y squeezes the noise vertically, so the clouds come out wider than tall.
            // With n = 180 on the diagonal, level is (30 + 40) / 7 = 10; at zero or below the sky
            // stays black.
            const int n = cloudNoise(x + 40, y * 2, 64, 7);
            const int band = 120 - std::abs(x / 2 - y - 10);  // strongest along a diagonal
            const int level = (n - 150 + band / 3) / 7;
            if (level > 0) vx::setPixel(layer, x, y, kNebula.at(level));
        }
    }
    // Stars: mostly faint points, a few bright ones with a cross.
    for (int i = 0; i < 420; ++i) {
        // One hash supplies column, row and brightness. Values of b up to 58 give greys 8 to 27,
        // 59 and above are white, and only 62 and 63 get the cross.
        const uint32_t h = hash(i, 0, 11);
        const int x = static_cast<int>(h % 320), y = static_cast<int>((h >> 9) % 200);
        const int b = static_cast<int>((h >> 18) % 64);
        vx::setPixel(layer, x, y, b > 58 ? kWhite : kGrey.at(8 + b / 3));
        if (b > 61) {
            vx::setPixel(layer, x - 1, y, kGrey.at(18));
            vx::setPixel(layer, x + 1, y, kGrey.at(18));
            vx::setPixel(layer, x, y - 1, kGrey.at(18));
            vx::setPixel(layer, x, y + 1, kGrey.at(18));
        }
    }
    // A planet low on the right, lit from the upper left, with cloud bands and a thin atmosphere.
    const int pcx = 268, pcy = 176, pr = 96;
    for (int y = 0; y < 200; ++y) {
        for (int x = 140; x < 320; ++x) {
            const int dx = x - pcx, dy = y - pcy;
            const int64_t d2 = int64_t{dx} * dx + int64_t{dy} * dy;
            if (d2 >= int64_t{pr + 3} * (pr + 3)) continue;
            if (d2 >= int64_t{pr} * pr) {
                // The squared distance beyond the rim over 2 * pr approximates pixels outside it,
                // avoiding a root: at 98 from the centre it is 388 / 192 = 2, giving level 4. Only
                // the half toward the light gets this glow.
                if (dx + dy < 0) vx::setPixel(layer, x, y, kBlue.at(6 - static_cast<int>((d2 - pr * pr) / (2 * pr))));
                continue;
            }
            // Surface normal scaled to 1024; light direction (-0.58, -0.52, 0.63).
            const int nx = dx * 1024 / pr, ny = dy * 1024 / pr;
            // The third component follows from the normal having length 1024. At the disc's centre
            // it is 1024, so lambert is 645.
            const int nz = isqrt(int64_t{1024} * 1024 - int64_t{nx} * nx - int64_t{ny} * ny);
            const int lambert = (-594 * nx - 532 * ny + 645 * nz) / 1024;  // -1024..1024
            if (lambert <= 0) {
                vx::setPixel(layer, x, y, kPlanet.at(0));
                continue;
            }
            const int bands = cloudNoise(x * 3 - y, y * 12 + x, 48, 21);
            // Light gives up to 13 levels and the noise shifts that by -3 to 3. The floor of 1
            // below keeps the lit side apart from the night side's 0.
            int level = lambert * 13 / 1024 + (bands - 128) / 40;
            if (bands > 190) level += 2;  // bright cloud tops
            vx::setPixel(layer, x, y, kPlanet.at(std::max(1, level)));
        }
    }
    // The fleet: the warship in front, fighters and a raider around it, the factory far off.
    struct Placement {
        int model, heading, pitch, distance, scale, cx, cy;
    };
    // Drawn in this order, so later ships cover earlier ones. The first number indexes models,
    // which must therefore hold at least four entries.
    const Placement ships[] = {
        {3, 125, 16, 900, 330, 266, 84},   // factory, far off by the planet
        {2, 250, 30, 420, 330, 44, 92},    // raider
        {1, 235, 22, 620, 560, 122, 128},  // warship
        {0, 228, 24, 420, 300, 238, 124},  // fighters
        {0, 232, 26, 420, 320, 206, 152},
        {0, 240, 26, 420, 300, 276, 150},
    };
    for (const Placement& p : ships) {
        View v;
        v.heading = p.heading;
        v.pitch = p.pitch;
        v.distance = p.distance;
        v.scale = p.scale;
        v.cx = p.cx;
        v.cy = p.cy;
        drawModel(g, layer, models[p.model], textures, v);
    }
    // Eight letters of 32 pixels make 256, so x = 32 centres the name on 320.
    bigText(layer, 32, 18, "VANTORIX", 4, kGold, kRed.at(2));
    const std::string tag = "COMMAND THE FLEET";
    vx::drawText(layer, (320 - 8 * static_cast<int>(tag.size())) / 2 + 1, 59, tag, kGrey.at(2));
    vx::drawText(layer, (320 - 8 * static_cast<int>(tag.size())) / 2, 58, tag, kSteel.at(26));
    return fromLayer(layer, 320, 200);
}

// Keeps the full size but halves the detail: clearing the lowest bit makes each 2x2 block repeat
// its top-left pixel, so (5, 3) reads (4, 2). Rounding down never leaves the picture, even at odd
// sizes.
Image lowResolution(const Image& title) {
    Image low(title.width, title.height);
    for (int y = 0; y < title.height; ++y)
        for (int x = 0; x < title.width; ++x) low.at(x, y) = title.at(x & ~1, y & ~1);
    return low;
}

}  // namespace vxa
