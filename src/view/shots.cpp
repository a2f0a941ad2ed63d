// Shots drawn: each a small textured triangle turned by its pitch and heading,
// drawn where the shot was before this frame's flight.
#include "view/shots.h"

#include <array>
#include <cstdint>

#include "base/angles.h"
#include "base/numbers.h"
#include "base/turn_lanes.h"
#include "core/game.h"
#include "platform/raster.h"
#include "view/camera.h"
#include "view/projection.h"

namespace vx {

namespace {

// Whether the three corners all lie beyond one screen edge, without a branch
// (the blocks test whole lanes of corners).
bool beyondOneEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const bool left = (x0 < 0) & (x1 < 0) & (x2 < 0);
    const bool right = (x0 > kScreenRight) & (x1 > kScreenRight) & (x2 > kScreenRight);
    const bool above = (y0 < 0) & (y1 < 0) & (y2 < 0);
    const bool below = (y0 > kShotCullBottom) & (y1 > kShotCullBottom) & (y2 > kShotCullBottom);
    return left | right | above | below;
}

// The triangle through the projected corners, on the screen, unless its texture
// is not loaded.
void drawCorners(Game& g, const WeaponMount& mount, const std::array<ScreenPos, 3>& screen) {
    // A texture number outside the loaded textures draws nothing.
    const int16_t texture = mount.shotTexture;
    if (texture < 1 || texture > g.textureCount || !g.textureImages.inRange(texture)) return;

    const int uv[3][2] = {{30, 0}, {60, 60}, {0, 60}};
    TexVertex tv[3];
    for (int n = 0; n < 3; ++n) tv[n] = {wrap16(screen[n].x), wrap16(screen[n].y), uv[n][0], uv[n][1]};
    drawTexturedTriangle(g.screen.back, tv[0], tv[1], tv[2], g.textureImages(texture));
}

}  // namespace

bool shotOffScreen(const std::array<ScreenPos, 3>& c) {
    return beyondOneEdge(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y);
}

namespace {

// Shots are drawn a block at a time: the table reads of every shot of the block
// first, then the camera turn, the corners' three turns and the projections of
// the whole block in loops without branches (the compiler runs them several
// lanes at a time; each quotient is still a real division), then the triangles
// in order.
constexpr int kShotBlock = 64;
using Lanes16 = std::array<int16_t, kShotBlock>;
using Lanes32 = std::array<int32_t, kShotBlock>;

// What a block takes from the tables, entry by entry. Shots of one ship mostly
// share their size and direction: the corners are turned once for each run of
// entries with the same size and turn factors (the same inputs to the same
// arithmetic), and each entry refers to its run.
struct Block {
    int n = 0, runs = 0;
    Lanes16 x, y, z;  // where each shot was
    std::array<uint8_t, kShotBlock> run;
    std::array<const WeaponMount*, kShotBlock> mounts;
    // Per run: the corners' size and rotationOf(pitch, 0, 0)'s and
    // rotationOf(0, heading, 0)'s own entries.
    Lanes16 k10, pitchCos, pitchNegSin, headingCos, headingNegSin;
};

// Reads entries from first on into the block, up to a block.
void gather(const Game& g, size_t first, Block& b) {
    const size_t count = g.shotsToDraw.size();
    b.n = 0;
    b.runs = 0;
    while (b.n < kShotBlock && first + static_cast<size_t>(b.n) < count) {
        const ShotToDraw& d = g.shotsToDraw[first + static_cast<size_t>(b.n)];
        const Shot& shot = g.shots(d.ship, d.mount, d.barrel);
        const WeaponMount& mount = g.mounts(g.ships(d.ship).classIndex, d.mount);
        const int16_t k10 = mul16(10, mount.shotSize);
        const AngleTurn p = angleTurn(g.cosTable, shot.pitch), h = angleTurn(g.cosTable, shot.heading);
        size_t r = static_cast<size_t>(b.runs - 1);
        if (b.runs == 0 || b.k10[r] != k10 || b.pitchCos[r] != p.cos || b.pitchNegSin[r] != p.negSin ||
            b.headingCos[r] != h.cos || b.headingNegSin[r] != h.negSin) {
            r = static_cast<size_t>(b.runs++);
            b.k10[r] = k10;
            b.pitchCos[r] = p.cos;
            b.pitchNegSin[r] = p.negSin;
            b.headingCos[r] = h.cos;
            b.headingNegSin[r] = h.negSin;
        }
        const size_t k = static_cast<size_t>(b.n++);
        b.x[k] = d.x;
        b.y[k] = d.y;
        b.z[k] = d.z;
        b.run[k] = static_cast<uint8_t>(r);
        b.mounts[k] = &mount;
    }
}

// Draws the block's shots, as drawShot would one after the other.
void drawBlock(Game& g, const Rotation& view, const Rotation& byCamera, AngleTurn zero, const Block& b) {
    const size_t n = static_cast<size_t>(b.n), runs = static_cast<size_t>(b.runs);
    // Each run's corners turned by its pitch, its heading and the camera pitch.
    std::array<Lanes16, 3> qx, qy, qz;
    for (size_t c = 0; c < 3; ++c) {
        // Corner c is (xSign * k10, 0, zSign * k10): (0, 0, k10), (k10, 0, -k10)
        // and (-k10, 0, -k10), in 16-bit products (-1 is 0xFFFF).
        const uint32_t xSign = c == 0 ? 0u : c == 1 ? 1u : 0xFFFFu, zSign = c == 0 ? 1u : 0xFFFFu;
        for (size_t r = 0; r < runs; ++r) {
            const uint32_t k10 = static_cast<uint16_t>(b.k10[r]);
            const int16_t x = static_cast<int16_t>(static_cast<uint16_t>(k10 * xSign)), y = 0,
                          z = static_cast<int16_t>(static_cast<uint16_t>(k10 * zSign));
            const Rotation byPitch = rotationFrom({b.pitchCos[r], b.pitchNegSin[r]}, zero, zero);
            const Rotation byHeading = rotationFrom(zero, {b.headingCos[r], b.headingNegSin[r]}, zero);
            const Point16 q = rotatePoint(byHeading, rotatePoint(byPitch, {x, y, z}));
            qx[c][r] = q.x;
            qy[c][r] = q.y;
            qz[c][r] = q.z;
        }
        turnPoints(byCamera, qx[c].data(), qy[c].data(), qz[c].data(), b.runs);
    }
    // Each entry's run corners, lane by lane.
    std::array<Lanes16, 3> ex, ey, ez;
    for (size_t k = 0; k < n; ++k) {
        const size_t r = b.run[k];
        for (size_t c = 0; c < 3; ++c) {
            ex[c][k] = qx[c][r];
            ey[c][k] = qy[c][r];
            ez[c][k] = qz[c][r];
        }
    }
    // The camera turn: offsets keep their low 16 bits in the sums, as
    // cameraTransform's do. Then the corners added to the turned centre.
    const int16_t ox = wrap16(g.viewOffsetX), oy = wrap16(g.viewOffsetY), oz = wrap16(g.viewOffsetZ);
    Lanes16 vx, vy, vz;
    for (size_t k = 0; k < n; ++k) {
        vx[k] = add16(b.x[k], ox);
        vy[k] = add16(b.y[k], oy);
        vz[k] = add16(b.z[k], oz);
    }
    turnPoints(view, vx.data(), vy.data(), vz.data(), b.n);
    std::array<uint8_t, kShotBlock> shown;
    std::array<Lanes32, 3> cx, cy, cd;
    for (size_t k = 0; k < n; ++k) {
        const int16_t x = vx[k], y = vy[k], z = add16(vz[k], 150);
        shown[k] = z >= 50;
        for (size_t c = 0; c < 3; ++c) {
            cx[c][k] = add16(x, ex[c][k]);
            cy[c][k] = add16(y, ey[c][k]);
            cd[c][k] = add16(z, ez[c][k]);
        }
    }
    // A corner exactly at depth 0 has no projection: its lanes divide by 1, and
    // the triangle is skipped below.
    const int32_t scale = g.viewScale;
    std::array<Lanes32, 3> sx, sy;
    std::array<uint8_t, kShotBlock> atZero{};
    for (size_t c = 0; c < 3; ++c)
        for (size_t k = 0; k < n; ++k) {
            const int32_t depth = cd[c][k];
            const int32_t atDepthZero = depth == 0;
            const int32_t safe = depth + atDepthZero;
            sx[c][k] = projectCoordinate(cx[c][k], scale, safe, kCentreX);
            sy[c][k] = projectCoordinate(cy[c][k], scale, safe, kCentreY);
            atZero[k] = static_cast<uint8_t>(atZero[k] | atDepthZero);
        }
    // The shots drawn: in front of the near limit, no corner at depth 0, and not
    // beyond one screen edge.
    std::array<uint8_t, kShotBlock> drawn;
    for (size_t k = 0; k < n; ++k)
        drawn[k] = static_cast<uint8_t>(
            shown[k] & (atZero[k] ^ 1u) & !beyondOneEdge(sx[0][k], sy[0][k], sx[1][k], sy[1][k], sx[2][k], sy[2][k]));
    for (size_t k = 0; k < n; ++k) {
        if (drawn[k] == 0) continue;
        const std::array<ScreenPos, 3> screen = {ScreenPos{sx[0][k], sy[0][k]}, ScreenPos{sx[1][k], sy[1][k]},
                                                 ScreenPos{sx[2][k], sy[2][k]}};
        drawCorners(g, *b.mounts[k], screen);
    }
}

}  // namespace

void drawShotsInFlight(Game& g) {
    const size_t count = g.shotsToDraw.size();
    if (count == 0) return;
    const Rotation view = cameraRotation(g);
    const Rotation byCamera = rotationOf(g.cosTable, g.cameraPitch, 0, 0);
    const AngleTurn zero = angleTurn(g.cosTable, 0);
    Block block;
    for (size_t first = 0; first < count; first += static_cast<size_t>(block.n)) {
        gather(g, first, block);
        drawBlock(g, view, byCamera, zero, block);
    }
}

}  // namespace vx
