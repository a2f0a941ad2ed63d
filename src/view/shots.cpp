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
#include "view/projection_lanes.h"

namespace vx {

namespace {

// The three corners of a shot's triangle before any turn, for the size k10.
std::array<Point16, 3> cornersOf(int16_t k10) {
    return {Point16{0, 0, k10}, Point16{k10, 0, neg16(k10)}, Point16{neg16(k10), 0, neg16(k10)}};
}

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

// One shot, every table read checked where it happens: for entries whose reads
// may leave their tables, and for a cosine table the blocks cannot read directly.
void drawShot(Game& g, const Rotation& view, const Rotation& byCamera, const ShotToDraw& d) {
    const Shot& shot = g.shots(d.ship, d.mount, d.barrel);
    const int16_t classIndex = g.ships(d.ship).classIndex;
    Point16 v = cameraTransform(g, view, d.x, d.y, d.z);
    v.z = add16(v.z, 150);
    if (v.z < 50) return;

    const WeaponMount& mount = g.mounts(classIndex, d.mount);
    const std::array<Point16, 3> points = cornersOf(mul16(10, mount.shotSize));
    const Rotation byPitch = rotationOf(g.cosTable, shot.pitch, 0, 0);
    const Rotation byHeading = rotationOf(g.cosTable, 0, shot.heading, 0);
    std::array<ScreenPos, 3> screen;
    for (size_t n = 0; n < 3; ++n) {
        const Point16 q = rotatePoint(byCamera, rotatePoint(byHeading, rotatePoint(byPitch, points[n])));
        const int16_t depth = add16(v.z, q.z);
        // A vertex exactly at depth 0 has no projection: the triangle is skipped.
        if (depth == 0) return;
        screen[n] = projectPoint32(add16(v.x, q.x), add16(v.y, q.y), depth, g.viewScale);
    }
    if (!shotOffScreen(screen)) drawCorners(g, mount, screen);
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

// The cosine table read directly in the blocks, when it holds every entry a turn
// reads and each fits a 16-bit factor (the game's entries are at most 1024);
// nullptr otherwise, and every shot is then drawn the checked way.
const int32_t* laneCosines(const CosTable& t) {
    const int32_t* c = wholeCosines(t);
    if (c == nullptr) return nullptr;
    // -32767..32767 is 0..65534 once 32767 is added modulo 2^32.
    uint32_t beyond = 0;
    for (int a = 0; a < kAnglesRead; ++a) beyond |= static_cast<uint32_t>(static_cast<uint32_t>(c[a]) + 32767u > 65534u);
    return beyond == 0 ? c : nullptr;
}

// rotationOf's two entries for one angle, as 16-bit factors (laneCosines' entries fit).
struct AngleFactors {
    int16_t cos, negSin;
};
AngleFactors factorsOf(const int32_t* cosines, int16_t angle) {
    const AngleEntries e = angleEntries(cosines, angle);
    return {static_cast<int16_t>(e.cos), static_cast<int16_t>(e.negSin)};
}

// projectPoint32's arithmetic on whole lanes: the wrapping 32-bit product, the
// real quotient, the centre added as a real, then rounded half to even and kept
// to 32 bits (|s| <= 2^31 + 160, inside roundedLow32's bound).
int32_t projectLane(int32_t v, int32_t depth, uint32_t scale, double centre) {
    const double s = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v) * scale)) /
                         static_cast<double>(depth) +
                     centre;
    return roundedLow32(s);
}

// Whether the entry's table reads stay inside their tables; one that would not
// is drawn alone, the checked way, so that it stops the program where it did.
bool readable(const Game& g, const ShotToDraw& d) {
    if (!g.shots.inRange(d.ship, d.mount, d.barrel) || !g.ships.inRange(d.ship)) return false;
    return g.mounts.inRange(g.ships(d.ship).classIndex, d.mount);
}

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

// Reads entries from first on into the block while they are readable, up to a block.
void gather(const Game& g, const int32_t* cosines, size_t first, Block& b) {
    const size_t count = g.shotsToDraw.size();
    b.n = 0;
    b.runs = 0;
    while (b.n < kShotBlock && first + static_cast<size_t>(b.n) < count) {
        const ShotToDraw& d = g.shotsToDraw[first + static_cast<size_t>(b.n)];
        if (!readable(g, d)) return;
        const Shot& shot = g.shots(d.ship, d.mount, d.barrel);
        const WeaponMount& mount = g.mounts(g.ships(d.ship).classIndex, d.mount);
        const int16_t k10 = mul16(10, mount.shotSize);
        const AngleFactors p = factorsOf(cosines, shot.pitch), h = factorsOf(cosines, shot.heading);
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
void drawBlock(Game& g, const Rotation16& view, const Rotation16& byCamera, const AngleFactors& zero,
               const Block& b) {
    const size_t n = static_cast<size_t>(b.n), runs = static_cast<size_t>(b.runs);
    // Each run's corners turned by its pitch, its heading and the camera pitch.
    std::array<Lanes16, 3> qx, qy, qz;
    for (size_t c = 0; c < 3; ++c) {
        // Corner c is (xSign * k10, 0, zSign * k10), as cornersOf gives it, in
        // 16-bit products (-1 is 0xFFFF).
        const uint32_t xSign = c == 0 ? 0u : c == 1 ? 1u : 0xFFFFu, zSign = c == 0 ? 1u : 0xFFFFu;
        for (size_t r = 0; r < runs; ++r) {
            const uint32_t k10 = static_cast<uint16_t>(b.k10[r]);
            int16_t x = static_cast<int16_t>(static_cast<uint16_t>(k10 * xSign)), y = 0,
                    z = static_cast<int16_t>(static_cast<uint16_t>(k10 * zSign));
            const Rotation16 byPitch =
                rotation16({b.pitchCos[r], b.pitchNegSin[r], zero.cos, zero.negSin, zero.cos, zero.negSin});
            const Rotation16 byHeading =
                rotation16({zero.cos, zero.negSin, b.headingCos[r], b.headingNegSin[r], zero.cos, zero.negSin});
            rotatePoint16(byPitch, x, y, z);
            rotatePoint16(byHeading, x, y, z);
            qx[c][r] = x;
            qy[c][r] = y;
            qz[c][r] = z;
        }
        turnPoints16(byCamera, qx[c].data(), qy[c].data(), qz[c].data(), b.runs);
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
    turnPoints16(view, vx.data(), vy.data(), vz.data(), b.n);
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
    const uint32_t scale = static_cast<uint32_t>(g.viewScale);
    std::array<Lanes32, 3> sx, sy;
    std::array<uint8_t, kShotBlock> atZero{};
    for (size_t c = 0; c < 3; ++c)
        for (size_t k = 0; k < n; ++k) {
            const int32_t depth = cd[c][k];
            const int32_t atDepthZero = depth == 0;
            const int32_t safe = depth + atDepthZero;
            sx[c][k] = projectLane(cx[c][k], safe, scale, 160.0);
            sy[c][k] = projectLane(cy[c][k], safe, scale, 100.0);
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
    const Rotation view = cameraRotation(g);
    const Rotation byCamera = rotationOf(g.cosTable, g.cameraPitch, 0, 0);
    const size_t count = g.shotsToDraw.size();
    if (count == 0) return;
    const int32_t* cosines = laneCosines(g.cosTable);
    if (cosines == nullptr) {
        for (size_t k = 0; k < count; ++k) drawShot(g, view, byCamera, g.shotsToDraw[k]);
        return;
    }
    // Both turns hold entries of the table, which fit 16 bits.
    const Rotation16 view16 = rotation16(view), byCamera16 = rotation16(byCamera);
    const AngleFactors zero = factorsOf(cosines, 0);
    Block block;
    for (size_t first = 0; first < count;) {
        gather(g, cosines, first, block);
        if (block.n > 0) {
            drawBlock(g, view16, byCamera16, zero, block);
            first += static_cast<size_t>(block.n);
            continue;
        }
        drawShot(g, view, byCamera, g.shotsToDraw[first++]);
    }
}

}  // namespace vx
