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

namespace vx {

namespace {

// The three corners of a shot's triangle turned by its pitch, its heading and
// the camera pitch. Shots of one ship mostly share their size and direction, so
// the last turn is kept for the next shot while those stay the same.
struct TurnedCorners {
    bool valid = false;
    int16_t pitch = 0, heading = 0, k10 = 0;
    std::array<Point16, 3> q;
};

void drawShot(Game& g, const Rotation& view, TurnedCorners& turned, const Shot& shot, int16_t classIndex, int16_t m,
              int16_t px, int16_t py, int16_t pz) {
    Point16 v = cameraTransform(g, view, px, py, pz);
    v.z = add16(v.z, 150);
    if (v.z < 50) return;

    const WeaponMount& mount = g.mounts(classIndex, m);
    const int16_t k10 = mul16(10, mount.shotSize);
    if (!turned.valid || turned.pitch != shot.pitch || turned.heading != shot.heading || turned.k10 != k10) {
        const Point16 points[3] = {{0, 0, k10}, {k10, 0, neg16(k10)}, {neg16(k10), 0, neg16(k10)}};
        const Rotation byPitch = rotationOf(g.cosTable, shot.pitch, 0, 0);
        const Rotation byHeading = rotationOf(g.cosTable, 0, shot.heading, 0);
        const Rotation byCamera = rotationOf(g.cosTable, g.cameraPitch, 0, 0);
        for (int n = 0; n < 3; ++n) turned.q[n] = rotatePoint(byCamera, rotatePoint(byHeading, rotatePoint(byPitch, points[n])));
        turned = {true, shot.pitch, shot.heading, k10, turned.q};
    }
    const int uv[3][2] = {{30, 0}, {60, 60}, {0, 60}};

    std::array<ScreenPos, 3> screen;
    for (int n = 0; n < 3; ++n) {
        const Point16& q = turned.q[n];
        const int16_t depth = add16(v.z, q.z);
        // A vertex exactly at depth 0 has no projection: the triangle is skipped.
        if (depth == 0) return;
        screen[n] = projectPoint32(add16(v.x, q.x), add16(v.y, q.y), depth, g.viewScale);
    }

    if (shotOffScreen(screen)) return;

    // A texture number outside the loaded textures draws nothing.
    const int16_t texture = mount.shotTexture;
    if (texture < 1 || texture > g.textureCount || !g.textureImages.inRange(texture)) return;

    TexVertex tv[3];
    for (int n = 0; n < 3; ++n) tv[n] = {wrap16(screen[n].x), wrap16(screen[n].y), uv[n][0], uv[n][1]};
    drawTexturedTriangle(g.screen.back, tv[0], tv[1], tv[2], g.textureImages(texture));
}

}  // namespace

bool shotOffScreen(const std::array<ScreenPos, 3>& c) {
    auto all = [&](auto test) { return test(c[0]) && test(c[1]) && test(c[2]); };
    return all([](const ScreenPos& p) { return p.x < 0; }) ||
           all([](const ScreenPos& p) { return p.x > kScreenRight; }) ||
           all([](const ScreenPos& p) { return p.y < 0; }) ||
           all([](const ScreenPos& p) { return p.y > kShotCullBottom; });
}

void drawShotsInFlight(Game& g) {
    const Rotation view = cameraRotation(g);
    TurnedCorners turned;
    for (const ShotToDraw& d : g.shotsToDraw) {
        const Shot& shot = g.shots(d.ship, d.mount, d.barrel);
        drawShot(g, view, turned, shot, g.ships(d.ship).classIndex, d.mount, d.x, d.y, d.z);
    }
}

}  // namespace vx
