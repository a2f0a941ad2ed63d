/*
 * Checks the path from world position to screen pixel and the camera motion that feeds it.
 * cameraTransform adds the view offset and turns the sum by yaw and pitch, the projection
 * functions divide by depth around the centre (160, 100), and drawMarkerSquare draws with the same
 * projection. The expected values pin down exact integer behaviour, including rounding, 16-bit
 * wrapping and small errors of the turns, so a mathematically better formula would fail here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/numbers.h"
#include "platform/raster.h"
#include "support/game_fixture.h"
#include "view/camera.h"
#include "view/markers.h"

namespace vx {
namespace {

struct CameraTest : ::testing::Test {
    // Must be declared before g, which is a reference into it. GoogleTest builds a new fixture for
    // each test, but the cases within one test share the game, so every loop sets the inputs it
    // depends on.
    test::TestGame tg;
    Game& g = tg.g;
    void SetUp() override { test::sizeTables(g); }
};

TEST_F(CameraTest, CameraSpace) {
    struct Case {
        int16_t pitch, yaw;
        int32_t ox, oy, oz;
        Point16 world, camera;
    };
    // At pitch 30 a point 1000 ahead splits into -1000 * sin 30 = -500 in y and 1000 * cos 30 =
    // 866 in z. The two wrapping rows have offsets 65536 apart and so must agree; their -24 and 24
    // show that even a turn by 0 degrees is slightly inexact for large inputs.
    const Case cases[] = {
        {0, 0, 0, 0, 0, {0, 0, 1000}, {0, 0, 1000}},
        {30, 0, 0, 0, 0, {0, 0, 1000}, {0, -500, 866}},
        {0, 90, 0, 0, 0, {-1000, 0, 0}, {0, 0, 1000}},
        // The offset is added before the turn.
        {0, 0, 0, 0, 1000, {0, 0, 0}, {0, 0, 1000}},
        {30, 0, -500, 0, 1500, {500, 0, -500}, {0, -500, 866}},
        // x + offset = 40000 keeps its low 16 bits: -25536.
        {0, 0, 40000, 0, 0, {0, 0, 0}, {-25536, -24, 24}},
        {0, 0, -25536, 0, 0, {0, 0, 0}, {-25536, -24, 24}},
    };
    for (const Case& c : cases) {
        g.cameraPitch = c.pitch;
        g.cameraYaw = c.yaw;
        g.viewOffsetX = c.ox;
        g.viewOffsetY = c.oy;
        g.viewOffsetZ = c.oz;
        Point16 v = cameraTransform(g, c.world.x, c.world.y, c.world.z);
        EXPECT_EQ(v, c.camera) << "pitch " << c.pitch << " yaw " << c.yaw << " offset x " << c.ox
                               << " world " << c.world.x << "," << c.world.y << "," << c.world.z
                               << " got " << v.x << "," << v.y << "," << v.z;
    }
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeDepth) {
    g.cameraYaw = 90;
    // Depth is neither clamped nor made positive, so callers can tell by its sign that a point is
    // behind the camera.
    EXPECT_EQ(cameraTransform(g, 1000, 0, 0).z, -1000);
}

TEST_F(CameraTest, Projection) {
    struct Case {
        int32_t vx, vy, d, scale;
        ScreenPos p32;
        ScreenPoint16 p16;
    };
    // The formula is centre + v * scale / depth. For the first row, 160 + 100 * 800 / 800 = 260
    // and 100 + 50 = 150; with depth -800 the same point is mirrored to (60, 50). Depth 0 counts
    // as 1, giving 160 + 800 = 960.
    const Case cases[] = {
        {100, 50, 800, 800, {260, 150}, {260, 150}},
        {0, 0, 800, 800, {160, 100}, {160, 100}},
        // Halves go to the even neighbour: 160.5 -> 160, 161.5 -> 162, 100.5 -> 100.
        {1, 1, 2, 1, {160, 100}, {160, 100}},
        {3, 3, 2, 1, {162, 102}, {162, 102}},
        {-1, -3, 2, 1, {160, 98}, {160, 98}},
        // Negative depths go through the formula.
        {100, 50, -800, 800, {60, 50}, {60, 50}},
        // The 16-bit result keeps the low 16 bits: 240160 -> -21984.
        {300, 0, 1, 800, {240160, 100}, {-21984, 100}},
        // vx * scale is a 32-bit product: 30000 * 800000 wraps to -1769803776.
        {30000, 0, 1, 800000, {-1769803616, 100}, {wrap16(-1769803616), 100}},
        // A depth of 0 never divides: it is projected as depth 1.
        {1, 1, 0, 800, {960, 900}, {960, 900}},
    };
    for (const Case& c : cases) {
        ScreenPos p = projectPoint32(c.vx, c.vy, c.d, c.scale);
        EXPECT_EQ(p.x, c.p32.x) << c.vx << "," << c.vy << " d " << c.d;
        EXPECT_EQ(p.y, c.p32.y) << c.vx << "," << c.vy << " d " << c.d;
        EXPECT_EQ(projectPoint16(c.vx, c.vy, c.d, c.scale), c.p16) << c.vx << "," << c.vy << " d " << c.d;
    }
}

TEST_F(CameraTest, MoveCameraAlongTheViewingDirection) {
    struct Case {
        int16_t pitch, yaw, d;
        int32_t dx, dy, dz;
    };
    // A negative d moves the view offset forward in z. At pitch 30 a step of -50 gives 25 in y and
    // 42 in z, where the exact value would be about 43.3.
    const Case cases[] = {
        {0, 0, -50, 0, 0, 50},     {0, 90, -50, -50, 0, 0},    {30, 0, -50, 0, 25, 42},
        {30, 45, -50, -30, 24, 29}, {0, 0, 100, 0, 0, -100},
    };
    for (const Case& c : cases) {
        g.cameraPitch = c.pitch;
        g.cameraYaw = c.yaw;
        g.viewOffsetX = 2000;
        g.viewOffsetY = 200;
        g.viewOffsetZ = 500;
        moveCamera(g, c.d);
        EXPECT_EQ(g.viewOffsetX - 2000, c.dx) << "pitch " << c.pitch << " yaw " << c.yaw << " d " << c.d;
        EXPECT_EQ(g.viewOffsetY - 200, c.dy) << "pitch " << c.pitch << " yaw " << c.yaw << " d " << c.d;
        EXPECT_EQ(g.viewOffsetZ - 500, c.dz) << "pitch " << c.pitch << " yaw " << c.yaw << " d " << c.d;
        // Moving must leave both angles as they were.
        EXPECT_EQ(g.cameraPitch, c.pitch);
        EXPECT_EQ(g.cameraYaw, c.yaw);
    }
}

TEST_F(CameraTest, OpeningPullBackReachesItsOffsets) {
    // Start-up: offsets (2000, 200, 500), pitch raised 30 times by 1, then 30 moves of -50.
    g.viewOffsetX = 2000;
    g.viewOffsetY = 200;
    g.viewOffsetZ = 500;
    for (int i = 0; i < 30; ++i) turnCameraPitch(g, 1);
    // The per-step rounding adds up: 30 * 25 = 750 raises y from 200 to 950, and 30 * 42 = 1260
    // raises z from 500 to 1760. One single move of -1500 need not end at the same place.
    for (int i = 0; i < 30; ++i) moveCamera(g, -50);
    EXPECT_EQ(g.cameraPitch, 30);
    EXPECT_EQ(g.viewOffsetX, 2000);
    EXPECT_EQ(g.viewOffsetY, 950);
    EXPECT_EQ(g.viewOffsetZ, 1760);
}

TEST_F(CameraTest, Turns) {
    struct Case {
        int16_t start, step, pitchAfter, yawAfter;
    };
    // Both angles are reduced by 360, but pitch is brought into 0 to 359 while yaw keeps its sign.
    // For -350 - 20 = -370 the remainder is -10: yaw stays -10 and pitch becomes 350. Even a step
    // of 0 turns a pitch of -5 into 355.
    const Case cases[] = {
        {359, 2, 1, 1},    {0, -1, 359, -1},   {0, -5, 355, -5},    {355, 10, 5, 5},
        {-350, -20, 350, -10}, {359, 1, 0, 0}, {10, 720, 10, 10},   {-5, 0, 355, -5},
    };
    for (const Case& c : cases) {
        g.cameraPitch = c.start;
        turnCameraPitch(g, c.step);
        EXPECT_EQ(g.cameraPitch, c.pitchAfter) << c.start << " + " << c.step;
        g.cameraYaw = c.start;
        turnCameraYaw(g, c.step);
        EXPECT_EQ(g.cameraYaw, c.yawAfter) << c.start << " + " << c.step;
    }
}

TEST_F(CameraTest, MarkerSquareCorners) {
    struct Case {
        int16_t pa;
        std::vector<ScreenPoint16> corners;
        ScreenPoint16 inside;  // a point inside the outline that stays clear
    };
    // At pa 0 the square is seen edge-on, so its corners share row 100. The far pair, near depth
    // 1100, spans 88 to 233, and the near pair, near depth 900, spans 71 to 248. At pa 90 it faces
    // the viewer, about 100 * 800 / 1000 = 80 pixels to each side.
    const Case cases[] = {
        {0, {{88, 100}, {233, 100}, {248, 100}, {71, 100}}, {160, 90}},
        {30, {{88, 63}, {234, 65}, {246, 144}, {73, 142}}, {160, 100}},
        {90, {{82, 20}, {240, 22}, {238, 180}, {80, 178}}, {160, 100}},
    };
    for (const Case& c : cases) {
        Layer& layer = g.screen.back;
        clearLayer(layer);
        ScreenPoint16 centre = drawMarkerSquare(g, 0, 0, 1000, 100, 9, c.pa, 0);
        EXPECT_EQ(centre, (ScreenPoint16{160, 100})) << "pa " << c.pa;
        for (const ScreenPoint16& p : c.corners)
            EXPECT_EQ(readPixel(layer, p.x, p.y), 9) << "pa " << c.pa << " corner " << p.x << "," << p.y;
        EXPECT_EQ(readPixel(layer, c.inside.x, c.inside.y), 0) << "pa " << c.pa;
        // Markers go to the visible layer alone; a write to the pick layer would make them
        // clickable like ships.
        EXPECT_EQ(readPixel(g.screen.pick, c.corners[0].x, c.corners[0].y), 0);
    }
}

TEST_F(CameraTest, MarkerSquareCentreAtEveryDepth) {
    struct Case {
        int16_t vx, vy, vz;
        ScreenPoint16 centre;
    };
    const Case cases[] = {
        {100, 50, 800, {260, 150}},
        {100, 50, -800, {60, 50}},  // behind the viewer: through the formula
        {1, 1, 0, {960, 900}},      // depth 0 is taken as 1
        {0, 0, 0, {160, 100}},
    };
    for (const Case& c : cases) {
        clearLayer(g.screen.back);
        // The returned centre is the projected point itself, unaffected by the size and the two
        // angles, with depth 0 and negative depths treated as in the projection test.
        EXPECT_EQ(drawMarkerSquare(g, c.vx, c.vy, c.vz, 100, 15, 30, 20), c.centre)
            << c.vx << "," << c.vy << "," << c.vz;
    }
}

}  // namespace
}  // namespace vx
