// Shots drawn: each a small textured triangle turned by its pitch and heading,
// drawn where the shot was before this frame's flight.
#include "view/shots.h"

#include <array>
#include <cstdint>

#include "base/angles.h"
#include "base/numbers.h"
#include "core/game.h"
#include "platform/raster.h"
#include "view/camera.h"
#include "view/projection_lanes.h"

namespace vx {

namespace {

// The three corners of a shot's triangle turned by its pitch, its heading and
// the camera pitch. Shots of one ship mostly share their size and direction, so
// the last turn is kept for the next shot while those stay the same.
struct TurnedCorners {
    Rotation byCamera;  // the camera pitch's turn, the same for every shot of a frame
    bool valid = false;
    int16_t pitch = 0, heading = 0, k10 = 0;
    std::array<Point16, 3> q;
};

// The corners for the shot's pitch and heading and the size k10, kept in turned.
void turnCorners(const Game& g, TurnedCorners& turned, const Shot& shot, int16_t k10) {
    if (turned.valid && turned.pitch == shot.pitch && turned.heading == shot.heading && turned.k10 == k10) return;
    const Point16 points[3] = {{0, 0, k10}, {k10, 0, neg16(k10)}, {neg16(k10), 0, neg16(k10)}};
    const Rotation byPitch = rotationOf(g.cosTable, shot.pitch, 0, 0);
    const Rotation byHeading = rotationOf(g.cosTable, 0, shot.heading, 0);
    for (int n = 0; n < 3; ++n)
        turned.q[n] = rotatePoint(turned.byCamera, rotatePoint(byHeading, rotatePoint(byPitch, points[n])));
    turned.valid = true;
    turned.pitch = shot.pitch;
    turned.heading = shot.heading;
    turned.k10 = k10;
}

// The triangle through the projected corners, unless it lies beyond one edge of
// the screen or its texture is not loaded.
void drawCorners(Game& g, const WeaponMount& mount, const std::array<ScreenPos, 3>& screen) {
    if (shotOffScreen(screen)) return;

    // A texture number outside the loaded textures draws nothing.
    const int16_t texture = mount.shotTexture;
    if (texture < 1 || texture > g.textureCount || !g.textureImages.inRange(texture)) return;

    const int uv[3][2] = {{30, 0}, {60, 60}, {0, 60}};
    TexVertex tv[3];
    for (int n = 0; n < 3; ++n) tv[n] = {wrap16(screen[n].x), wrap16(screen[n].y), uv[n][0], uv[n][1]};
    drawTexturedTriangle(g.screen.back, tv[0], tv[1], tv[2], g.textureImages(texture));
}

void drawShot(Game& g, const Rotation& view, TurnedCorners& turned, const Shot& shot, int16_t classIndex, int16_t m,
              int16_t px, int16_t py, int16_t pz) {
    Point16 v = cameraTransform(g, view, px, py, pz);
    v.z = add16(v.z, 150);
    if (v.z < 50) return;

    const WeaponMount& mount = g.mounts(classIndex, m);
    turnCorners(g, turned, shot, mul16(10, mount.shotSize));
    std::array<ScreenPos, 3> screen;
    for (int n = 0; n < 3; ++n) {
        const Point16& q = turned.q[n];
        const int16_t depth = add16(v.z, q.z);
        // A vertex exactly at depth 0 has no projection: the triangle is skipped.
        if (depth == 0) return;
        screen[n] = projectPoint32(add16(v.x, q.x), add16(v.y, q.y), depth, g.viewScale);
    }
    drawCorners(g, mount, screen);
}

}  // namespace

bool shotOffScreen(const std::array<ScreenPos, 3>& c) {
    auto all = [&](auto test) { return test(c[0]) && test(c[1]) && test(c[2]); };
    return all([](const ScreenPos& p) { return p.x < 0; }) ||
           all([](const ScreenPos& p) { return p.x > kScreenRight; }) ||
           all([](const ScreenPos& p) { return p.y < 0; }) ||
           all([](const ScreenPos& p) { return p.y > kShotCullBottom; });
}

namespace {

// Shots are drawn a block at a time: the camera turn and the corners of every
// shot of the block first, then the projections of all their corners in one
// loop without branches (the compiler vectorises it; each quotient is still a
// real division), then the triangles in order.
constexpr int kShotBlock = 64;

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
// is drawn alone, the plain way, so that it stops the program where it did.
bool readable(const Game& g, const ShotToDraw& d) {
    if (!g.shots.inRange(d.ship, d.mount, d.barrel) || !g.ships.inRange(d.ship)) return false;
    return g.mounts.inRange(g.ships(d.ship).classIndex, d.mount);
}

// Draws entries [first, first + n) of g.shotsToDraw, all readable.
void drawBlock(Game& g, const Rotation& view, TurnedCorners& turned, size_t first, int n) {
    // Per shot: the turned centre, and per corner the lanes to project.
    std::array<bool, kShotBlock> shown;
    std::array<const WeaponMount*, kShotBlock> mounts;
    std::array<std::array<int32_t, kShotBlock>, 3> cx, cy, cd;
    for (int k = 0; k < n; ++k) {
        const ShotToDraw& d = g.shotsToDraw[first + static_cast<size_t>(k)];
        const Shot& shot = g.shots(d.ship, d.mount, d.barrel);
        const int16_t classIndex = g.ships(d.ship).classIndex;
        Point16 v = cameraTransform(g, view, d.x, d.y, d.z);
        v.z = add16(v.z, 150);
        shown[static_cast<size_t>(k)] = v.z >= 50;
        for (int c = 0; c < 3; ++c) {
            cx[static_cast<size_t>(c)][static_cast<size_t>(k)] = 0;
            cy[static_cast<size_t>(c)][static_cast<size_t>(k)] = 0;
            cd[static_cast<size_t>(c)][static_cast<size_t>(k)] = 1;
        }
        if (!shown[static_cast<size_t>(k)]) continue;
        const WeaponMount& mount = g.mounts(classIndex, d.mount);
        mounts[static_cast<size_t>(k)] = &mount;
        turnCorners(g, turned, shot, mul16(10, mount.shotSize));
        for (int c = 0; c < 3; ++c) {
            const Point16& q = turned.q[static_cast<size_t>(c)];
            cx[static_cast<size_t>(c)][static_cast<size_t>(k)] = add16(v.x, q.x);
            cy[static_cast<size_t>(c)][static_cast<size_t>(k)] = add16(v.y, q.y);
            cd[static_cast<size_t>(c)][static_cast<size_t>(k)] = add16(v.z, q.z);
        }
    }
    // A corner exactly at depth 0 has no projection: its lanes divide by 1, and
    // the triangle is skipped below.
    const uint32_t scale = static_cast<uint32_t>(g.viewScale);
    std::array<std::array<int32_t, kShotBlock>, 3> sx, sy;
    std::array<uint8_t, kShotBlock> atZero{};
    for (size_t c = 0; c < 3; ++c)
        for (int k = 0; k < n; ++k) {
            const int32_t depth = cd[c][static_cast<size_t>(k)];
            const int32_t zero = depth == 0;
            const int32_t safe = depth + zero;
            sx[c][static_cast<size_t>(k)] = projectLane(cx[c][static_cast<size_t>(k)], safe, scale, 160.0);
            sy[c][static_cast<size_t>(k)] = projectLane(cy[c][static_cast<size_t>(k)], safe, scale, 100.0);
            atZero[static_cast<size_t>(k)] = static_cast<uint8_t>(atZero[static_cast<size_t>(k)] | zero);
        }
    for (int k = 0; k < n; ++k) {
        const size_t j = static_cast<size_t>(k);
        if (!shown[j] || atZero[j] != 0) continue;
        const std::array<ScreenPos, 3> screen = {ScreenPos{sx[0][j], sy[0][j]}, ScreenPos{sx[1][j], sy[1][j]},
                                                 ScreenPos{sx[2][j], sy[2][j]}};
        drawCorners(g, *mounts[j], screen);
    }
}

}  // namespace

void drawShotsInFlight(Game& g) {
    const Rotation view = cameraRotation(g);
    TurnedCorners turned;
    // Table entries that view has read already: no read here can stop the program.
    turned.byCamera = rotationOf(g.cosTable, g.cameraPitch, 0, 0);
    const size_t count = g.shotsToDraw.size();
    for (size_t first = 0; first < count;) {
        // The readable entries from here, up to a block.
        int n = 0;
        while (n < kShotBlock && first + static_cast<size_t>(n) < count &&
               readable(g, g.shotsToDraw[first + static_cast<size_t>(n)]))
            ++n;
        if (n > 0) {
            drawBlock(g, view, turned, first, n);
            first += static_cast<size_t>(n);
            continue;
        }
        const ShotToDraw& d = g.shotsToDraw[first++];
        const Shot& shot = g.shots(d.ship, d.mount, d.barrel);
        drawShot(g, view, turned, shot, g.ships(d.ship).classIndex, d.mount, d.x, d.y, d.z);
    }
}

}  // namespace vx
