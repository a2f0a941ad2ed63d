// The shots drawn a block at a time (turn, then every corner projected in one
// loop, then the triangles in order) against the plain loop that turns,
// projects and draws one shot after the other: the same layer, for ordinary
// and wild records.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/angles.h"
#include "base/numbers.h"
#include "base/stop.h"
#include "core/game.h"
#include "platform/raster.h"
#include "support/game_fixture.h"
#include "view/camera.h"
#include "view/shots.h"
#include "support/dice.h"

namespace vx {
namespace {

struct Reached {
    int64_t drawn = 0, atDepthZero = 0, ties = 0, culledNear = 0;
};

// The plain loop, one shot after the other. Reached counts what the cases reach.
void plainDrawShots(Game& g, Layer& layer, Reached& r) {
    const Rotation view = cameraRotation(g);
    for (const ShotToDraw& d : g.shotsToDraw) {
        const Shot& shot = g.shots(d.ship, d.mount, d.barrel);
        const int16_t classIndex = g.ships(d.ship).classIndex;
        Point16 v = cameraTransform(g, view, d.x, d.y, d.z);
        v.z = add16(v.z, 150);
        if (v.z < 50) {
            ++r.culledNear;
            continue;
        }
        const WeaponMount& mount = g.mounts(classIndex, d.mount);
        const int16_t k10 = mul16(10, mount.shotSize);
        const Point16 points[3] = {{0, 0, k10}, {k10, 0, neg16(k10)}, {neg16(k10), 0, neg16(k10)}};
        std::array<ScreenPos, 3> screen;
        bool skipped = false;
        for (int n = 0; n < 3 && !skipped; ++n) {
            const Point16 q = rotatePoint(g.cosTable, rotatePoint(g.cosTable, rotatePoint(g.cosTable, points[n], shot.pitch, 0, 0), 0, shot.heading, 0),
                                          g.cameraPitch, 0, 0);
            const int16_t depth = add16(v.z, q.z);
            if (depth == 0) {
                skipped = true;
                ++r.atDepthZero;
                break;
            }
            const int32_t x = add16(v.x, q.x), y = add16(v.y, q.y);
            const double sx = static_cast<double>(mul32(x, g.viewScale)) / depth + 160.0;
            const double sy = static_cast<double>(mul32(y, g.viewScale)) / depth + 100.0;
            r.ties += (sx - std::floor(sx) == 0.5) + (sy - std::floor(sy) == 0.5);
            screen[n] = projectPoint32(x, y, depth, g.viewScale);
        }
        if (skipped || shotOffScreen(screen)) continue;
        const int16_t texture = mount.shotTexture;
        if (texture < 1 || texture > g.textureCount || !g.textureImages.inRange(texture)) continue;
        const int uv[3][2] = {{30, 0}, {60, 60}, {0, 60}};
        TexVertex tv[3];
        for (int n = 0; n < 3; ++n) tv[n] = {wrap16(screen[n].x), wrap16(screen[n].y), uv[n][0], uv[n][1]};
        drawTexturedTriangle(layer, tv[0], tv[1], tv[2], g.textureImages(texture));
        ++r.drawn;
    }
}

struct DrawRun {
    test::TestGame tg;
    Game& g = tg.g;
    Reached reached;
    int64_t stops = 0;

    DrawRun() {
        test::sizeTables(g, 4);
        g.textureCount = 5;
        g.textureImages.size(6);  // texture 6 loaded but past the count
        for (int t = 1; t <= 6; ++t) {
            Sprite& s = g.textureImages(t);
            s.width = s.height = 64;
            s.pixels.resize(64 * 64);
            for (int i = 0; i < 64 * 64; ++i) s.pixels[static_cast<size_t>(i)] = static_cast<uint8_t>(1 + (i * 5 + t * 31) % 250);
        }
    }

    void draw(const std::string& what) {
        Layer expected = g.screen.back;
        bool plainStopped = false, fastStopped = false;
        try {
            plainDrawShots(g, expected, reached);
        } catch (const ProgramStop& s) {
            plainStopped = s.message == kSubscriptOutOfRange;
        }
        try {
            drawShotsInFlight(g);
        } catch (const ProgramStop& s) {
            fastStopped = s.message == kSubscriptOutOfRange;
        }
        ASSERT_EQ(fastStopped, plainStopped) << what;
        stops += plainStopped;
        int differing = 0, first = -1;
        for (int p = 0; p < kLayerSize; ++p)
            if (g.screen.back[static_cast<size_t>(p)] != expected[static_cast<size_t>(p)]) {
                if (first < 0) first = p;
                ++differing;
            }
        ASSERT_EQ(differing, 0) << what << ": first at x " << first % kScreenWidth << " y " << first / kScreenWidth;
    }
};

// Ships 1..count of classes 1..4 and mounts with sizes and textures from dice.
void armShips(Game& g, Dice& d, int count, bool wild) {
    g.shipCount = static_cast<int16_t>(count);
    for (int i = 1; i <= count; ++i) g.ships(i).classIndex = static_cast<int16_t>(1 + i % 4);
    for (int c = 1; c <= 4; ++c)
        for (int m = 1; m <= kMaxMounts; ++m) {
            WeaponMount& w = g.mounts(c, m);
            // Sizes up to 4 as the game's classes have; wild ones from 5 to 30 (corners
            // that reach behind the viewer) and any 16-bit size (k10 wraps).
            const int kind = wild ? d.range(0, 2) : 0;
            w.shotSize = kind == 0 ? static_cast<int16_t>(d.range(0, 4))
                                   : kind == 1 ? static_cast<int16_t>(d.range(5, 30)) : d.any16();
            w.shotTexture = static_cast<int16_t>(d.next() % 9 == 0 ? d.range(-1, 7) : d.range(1, 5));
        }
}

TEST(ExactShotDraw, FleetsOfShotsDrawThePlainLoopsPixels) {
    // Shots around a fleet in front of the camera, in runs of one direction as a
    // ship's shots fly, in entry counts around the block size.
    for (int entries : {0, 1, 63, 64, 65, 200, 800}) {
        DrawRun run;
        Game& g = run.g;
        Dice d(static_cast<uint64_t>(entries) + 11);
        armShips(g, d, kMaxShips, false);
        g.viewScale = 800;
        g.cameraPitch = 30;
        g.cameraYaw = static_cast<int16_t>(d.range(-10, 10));
        g.viewOffsetX = d.range(-50, 50);
        g.viewOffsetY = d.range(-50, 50);
        g.viewOffsetZ = d.range(-50, 50);
        g.shotsToDraw.clear();
        int16_t pitch = 0, heading = 0;
        for (int k = 0; k < entries; ++k) {
            const int16_t ship = static_cast<int16_t>(1 + k / 8 % kMaxShips);
            const int16_t m = static_cast<int16_t>(1 + k / 2 % 4), b = static_cast<int16_t>(1 + k % 2);
            if (k % 8 == 0) {
                pitch = static_cast<int16_t>(d.range(-40, 40));
                heading = static_cast<int16_t>(d.range(0, 359));
            }
            g.shots(ship, m, b) = {0, 0, 0, pitch, heading, 1, 0};
            // Where the crowded fleet flies: 10 rows of 10 ahead of the camera.
            g.shotsToDraw.push_back({ship, m, b, static_cast<int16_t>(d.range(-400, 330)),
                                     static_cast<int16_t>(d.range(450, 900)), static_cast<int16_t>(d.range(1350, 1550))});
        }
        run.draw("entries " + std::to_string(entries));
        if (::testing::Test::HasFatalFailure()) return;
        if (entries >= 200) {
            EXPECT_GT(run.reached.drawn, entries / 2);
        }
    }
}

TEST(ExactShotDraw, WildShotsDrawThePlainLoopsPixels) {
    // Any places, directions, sizes (k10 wraps), offsets and scales (products
    // that wrap 32 bits, quotients far off the layer); many corners at depth 0
    // and at the near limit; quotients on halves.
    Reached all;
    for (int round = 0; round < 120; ++round) {
        DrawRun run;
        Game& g = run.g;
        Dice d(static_cast<uint64_t>(round) * 104729 + 5);
        armShips(g, d, kMaxShips, true);
        const int32_t scales[] = {800, 1, 2, -800, 0, 2147483647, -2147483647 - 1, 65536, d.range(-5000, 5000)};
        g.viewScale = scales[round % 9];
        g.cameraPitch = static_cast<int16_t>(round % 3 == 0 ? d.any16() : d.range(0, 359));
        g.cameraYaw = static_cast<int16_t>(d.range(-400, 400));
        const bool near = round % 2 == 0;  // places around the viewer: depths near 0
        g.viewOffsetX = near ? 0 : static_cast<int32_t>(d.next());
        g.viewOffsetY = near ? 0 : static_cast<int32_t>(d.next());
        g.viewOffsetZ = near ? 0 : static_cast<int32_t>(d.next());
        g.shotsToDraw.clear();
        const int entries = d.range(1, 300);
        for (int k = 0; k < entries; ++k) {
            const int16_t ship = static_cast<int16_t>(d.range(1, kMaxShips));
            const int16_t m = static_cast<int16_t>(d.range(1, 4)), b = static_cast<int16_t>(d.range(1, 2));
            g.shots(ship, m, b) = {0, 0, 0, d.next() % 2 ? d.any16() : static_cast<int16_t>(d.range(0, 3)),
                                   d.next() % 2 ? d.any16() : static_cast<int16_t>(d.range(0, 3)), 1, 0};
            auto place = [&](int lo, int hi) { return near ? static_cast<int16_t>(d.range(lo, hi)) : d.any16(); };
            ShotToDraw e{ship, m, b, place(-60, 60), place(-60, 60), place(-200, -100)};
            if (near && k % 4 == 0) {
                // Moved along z to where one corner lies at depth 0, if some place does.
                const Shot& shot = g.shots(ship, m, b);
                const int16_t k10 = mul16(10, g.mounts(g.ships(ship).classIndex, m).shotSize);
                const Point16 points[3] = {{0, 0, k10}, {k10, 0, neg16(k10)}, {neg16(k10), 0, neg16(k10)}};
                std::array<int16_t, 3> qz;
                for (int n = 0; n < 3; ++n)
                    qz[static_cast<size_t>(n)] =
                        rotatePoint(g.cosTable, rotatePoint(g.cosTable, rotatePoint(g.cosTable, points[n], shot.pitch, 0, 0), 0, shot.heading, 0),
                                    g.cameraPitch, 0, 0)
                            .z;
                for (int z = -400; z <= 400; ++z) {
                    const Point16 v = cameraTransform(g, e.x, e.y, static_cast<int16_t>(z));
                    bool zero = false;
                    for (int16_t q : qz) zero = zero || add16(add16(v.z, 150), q) == 0;
                    if (zero && add16(v.z, 150) >= 50) {
                        e.z = static_cast<int16_t>(z);
                        break;
                    }
                }
            }
            g.shotsToDraw.push_back(e);
        }
        run.draw("wild round " + std::to_string(round));
        if (::testing::Test::HasFatalFailure()) return;
        all.drawn += run.reached.drawn;
        all.atDepthZero += run.reached.atDepthZero;
        all.ties += run.reached.ties;
        all.culledNear += run.reached.culledNear;
    }
    EXPECT_GT(all.drawn, 1000);
    EXPECT_GT(all.atDepthZero, 20);
    EXPECT_GT(all.ties, 20);
    EXPECT_GT(all.culledNear, 1000);
}

// A fleet's shots ahead of the camera with the given angles, sizes from the dice.
void aimShots(DrawRun& run, Dice& d, const std::vector<std::array<int16_t, 2>>& angles) {
    Game& g = run.g;
    armShips(g, d, kMaxShips, false);
    g.viewScale = 800;
    g.cameraPitch = 30;
    g.shotsToDraw.clear();
    for (size_t k = 0; k < angles.size(); ++k) {
        const int16_t ship = static_cast<int16_t>(1 + k / 8 % kMaxShips);
        const int16_t m = static_cast<int16_t>(1 + k / 2 % 4), b = static_cast<int16_t>(1 + k % 2);
        g.shots(ship, m, b) = {0, 0, 0, angles[k][0], angles[k][1], 1, 0};
        // Where the crowded fleet flies: 10 rows of 10 ahead of the camera.
        g.shotsToDraw.push_back({ship, m, b, static_cast<int16_t>(d.range(-400, 330)),
                                 static_cast<int16_t>(d.range(450, 900)), static_cast<int16_t>(d.range(1350, 1550))});
    }
}

TEST(ExactShotDraw, RunsOfSharedTurnsDrawThePlainLoopsPixels) {
    // Shots of one size and turn share their corners' turn: runs that cross the
    // block's edges, raw angles that differ but read the same table entries
    // (10, 370, -350), angles either side of 0..359, every entry its own run,
    // and sizes that change within a run of one direction.
    const std::vector<int16_t> edges = {-32768, -361, -360, -1, 0, 1, 89, 90, 269, 270, 271, 359, 360, 361, 32767};
    for (int round = 0; round < 24; ++round) {
        DrawRun run;
        Game& g = run.g;
        Dice d(static_cast<uint64_t>(round) * 31 + 7);
        std::vector<std::array<int16_t, 2>> angles;
        const int entries = 200;
        const int runLength = round % 6 == 0 ? 1 : round % 6 == 1 ? 63 : round % 6 == 2 ? 64 : round % 6 == 3 ? 65 : 16;
        std::array<int16_t, 2> a{};
        for (int k = 0; k < entries; ++k) {
            if (k % runLength == 0) {
                a = {edges[static_cast<size_t>(d.range(0, static_cast<int>(edges.size()) - 1))],
                     edges[static_cast<size_t>(d.range(0, static_cast<int>(edges.size()) - 1))]};
                angles.push_back(a);
            } else if (round % 6 == 5) {
                // The same entries read by another raw angle.
                const int16_t p = a[0] >= 0 && a[0] < 360 ? static_cast<int16_t>(k % 2 ? a[0] + 360 : a[0] - 360) : a[0];
                angles.push_back({p, a[1]});
            } else if (round % 6 == 4) {
                // Headings h and 360 - h: cosines alike, sines of opposite signs.
                angles.push_back({a[0], static_cast<int16_t>(k % 2 ? 360 - a[1] % 360 : a[1])});
            } else {
                angles.push_back(a);
            }
        }
        aimShots(run, d, angles);
        if (round % 4 == 3) {
            // Sizes change from one mount to the next within a run of one direction.
            for (int c = 1; c <= 4; ++c)
                for (int m = 1; m <= kMaxMounts; ++m) g.mounts(c, m).shotSize = static_cast<int16_t>(1 + (m + c) % 4);
        }
        run.draw("round " + std::to_string(round));
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_GT(run.reached.drawn, 50) << "round " << round;
    }
}

}  // namespace
}  // namespace vx
