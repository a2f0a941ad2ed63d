// Shots in flight: expiry, the hit test against every other living ship, the
// flight step and the drawing of the shot's triangle.
#include <cstdint>

#include "core/angles.h"
#include "core/game.h"
#include "core/numbers.h"
#include "platform/host.h"
#include "platform/raster.h"
#include "sim/sim.h"
#include "view/camera.h"

namespace vx {

namespace {

constexpr int kMaxAge = 70;
constexpr int kLoopMounts = 4;
constexpr int kLoopBarrels = 2;

// Strict on both sides. The bounds are exact (not wrapped), so a ship near the
// edge of the coordinate range still has its whole box.
bool inside(int16_t p, int16_t centre, int16_t half) {
    return int32_t{centre} - half < p && p < int32_t{centre} + half;
}

void hitTest(Game& g, int16_t i, Shot& shot, int16_t px, int16_t py, int16_t pz) {
    const Ship& firing = g.ships(i);
    // The box is that of the firing ship's class, whatever is struck.
    const ModelExtent& ext = g.modelExtent(firing.classIndex);
    const int16_t ex = mul16(4, ext.extentX);
    const int16_t ey = mul16(4, ext.extentY);
    const int16_t ez = mul16(4, ext.extentZ);
    const int16_t damage = g.mounts(firing.classIndex, 1).damage;

    const int16_t count = g.shipCount;
    for (int j = 1; j <= count; ++j) {
        if (j == i) continue;
        Ship& s = g.ships(j);
        if (s.destroyed == 1) continue;
        if (!inside(px, s.posX, ex) || !inside(py, s.posY, ey) || !inside(pz, s.posZ, ez)) continue;
        // A ship of the firing side ends the shot unharmed. The test goes on
        // with the next ship: one shot may strike several overlapping ships.
        if (g.ships(i).side != s.side) s.life = sub16(s.life, damage);
        shot.active = 0;
        if (s.life <= 0) {
            s.explosionFrame = 1;
            s.destroyed = 1;
            s.explosionTicks = 0;
        }
    }
}

void drawShot(Game& g, const Shot& shot, int16_t classIndex, int16_t m, int16_t px, int16_t py,
              int16_t pz) {
    Point16 v = cameraTransform(g, px, py, pz);
    v.z = add16(v.z, 150);
    if (v.z < 50) return;

    const WeaponMount& mount = g.mounts(classIndex, m);
    const int16_t k10 = mul16(10, mount.shotSize);
    const Point16 points[3] = {{0, 0, k10}, {k10, 0, neg16(k10)}, {neg16(k10), 0, neg16(k10)}};
    const int uv[3][2] = {{30, 0}, {60, 60}, {0, 60}};

    ScreenPos screen[3];
    for (int n = 0; n < 3; ++n) {
        Point16 q = rotatePoint(g, points[n], shot.pitch, 0, 0);
        q = rotatePoint(g, q, 0, shot.heading, 0);
        q = rotatePoint(g, q, g.cameraPitch, 0, 0);
        const int16_t depth = add16(v.z, q.z);
        // A vertex exactly at depth 0 has no projection: the triangle is skipped.
        if (depth == 0) return;
        screen[n] = projectPoint32(add16(v.x, q.x), add16(v.y, q.y), depth, g.viewScale);
    }

    auto all = [&](auto test) { return test(screen[0]) && test(screen[1]) && test(screen[2]); };
    if (all([](const ScreenPos& p) { return p.x < 0; }) ||
        all([](const ScreenPos& p) { return p.x > 319; }) ||
        all([](const ScreenPos& p) { return p.y < 0; }) ||
        all([](const ScreenPos& p) { return p.y > 200; }))
        return;

    // A texture number outside the loaded textures draws nothing.
    const int16_t texture = mount.shotTexture;
    if (texture < 1 || texture > g.textureCount || !g.textureImages.inRange(texture)) return;

    TexVertex tv[3];
    for (int n = 0; n < 3; ++n)
        tv[n] = {wrap16(screen[n].x), wrap16(screen[n].y), uv[n][0], uv[n][1]};
    drawTexturedTriangle(g.screen.back, tv[0], tv[1], tv[2], g.textureImages(texture));
}

}  // namespace

void updateShot(Game& g, int16_t i, int16_t m, int16_t b) {
    Shot& shot = g.shots(i, m, b);
    if (shot.age > kMaxAge) {
        shot.active = 0;
        return;
    }
    const int16_t px = shot.posX, py = shot.posY, pz = shot.posZ;
    const int16_t c = g.ships(i).classIndex;

    hitTest(g, i, shot, px, py, pz);

    // The shot flies on in the frame of a hit as well, at mount 1's speed.
    const Point16 d = forwardStep(g, g.mounts(c, 1).shotSpeed, shot.pitch, shot.heading, true);
    shot.posX = add16(shot.posX, d.x);
    shot.posY = add16(shot.posY, d.y);
    shot.posZ = add16(shot.posZ, d.z);
    shot.age = add16(shot.age, 1);

    // Drawn where it was before this frame's flight.
    drawShot(g, shot, c, m, px, py, pz);
}

void updateShotsInFlight(Game& g) {
    const int16_t count = g.shipCount;
    for (int i = 1; i <= count; ++i) {
        const int16_t c = g.ships(i).classIndex;
        int mountCount = g.shipClasses(c).mountCount;
        if (mountCount > kLoopMounts) mountCount = kLoopMounts;
        for (int m = 1; m <= mountCount; ++m) {
            int barrels = g.mounts(c, m).barrelCount;
            if (barrels > kLoopBarrels) barrels = kLoopBarrels;
            for (int b = 1; b <= barrels; ++b)
                if (g.shots(i, m, b).active == 1)
                    updateShot(g, static_cast<int16_t>(i), static_cast<int16_t>(m),
                               static_cast<int16_t>(b));
        }
    }
}

}  // namespace vx
