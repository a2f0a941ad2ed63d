/*
 * Draws single stars and whole skies into the back layer with drawStars and checks which pixels
 * light up. litPixels reduces a layer to a count and one lit position, which the table test
 * compares with hand-worked pixels. The sky test compares whole layers instead, before and after
 * the camera offsets and angles change. Tests clear the back layer before a draw they examine, so
 * leftovers cannot count as stars.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/raster.h"
#include "support/game_fixture.h"
#include "view/camera.h"
#include "view/stars.h"

namespace vx {
namespace {

struct Lit {
    int count = 0;
    int x = -1, y = -1, colour = 0;
};

// Scans row by row and keeps the last lit pixel, so x, y and colour identify a star only when
// count is 1.
Lit litPixels(const Layer& layer) {
    Lit l;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (int c = readPixel(layer, x, y); c != 0) {
                ++l.count;
                l.x = x;
                l.y = y;
                l.colour = c;
            }
    return l;
}

struct StarsTest : ::testing::Test {
    test::TestGame tg;
    Game& g = tg.g;
    void SetUp() override { test::sizeTables(g); }
};

TEST_F(StarsTest, OneStarLandsOnItsPixelOrNowhere) {
    struct Case {
        int16_t pitch, yaw;
        Star star;
        std::optional<std::pair<int, int>> pixel;  // none: the layer stays clear
    };
    // The sky turns about (0, 0, 100). Star (0, 50, 187) is (0, 50, 87) from there, 30 degrees off
    // the axis, so pitch 30 brings it to the screen centre.
    const Case cases[] = {
        {0, 0, {0, 0, 200, 7}, std::pair{160, 100}},
        {0, 0, {10, 0, 200, 7}, std::pair{203, 100}},
        {0, 0, {0, 10, 200, 7}, std::pair{160, 138}},
        {0, 0, {0, 0, 0, 7}, std::nullopt},      // depth 0
        {0, 0, {100, 0, 100, 7}, std::nullopt},  // falls at x 1010
        {90, 0, {0, 0, 200, 7}, std::nullopt},   // pitch 90 looks away from it
        {0, 90, {-100, 0, 100, 7}, std::pair{160, 100}},
        {0, 90, {-100, 10, 100, 7}, std::pair{160, 138}},
        {30, 0, {0, 50, 187, 7}, std::pair{160, 100}},
        {30, 0, {0, 0, 200, 7}, std::nullopt},   // falls at y -128
        {0, 0, {0, 0, 200, 1}, std::pair{160, 100}},  // its own colour is not used
    };
    for (const Case& c : cases) {
        clearLayer(g.screen.back);
        g.cameraPitch = c.pitch;
        g.cameraYaw = c.yaw;
        g.starCount = 1;
        g.stars(1) = c.star;
        drawStars(g);
        Lit lit = litPixels(g.screen.back);
        std::string where = "star " + std::to_string(c.star.x) + "," + std::to_string(c.star.y) + "," +
                            std::to_string(c.star.z) + " pitch " + std::to_string(c.pitch) + " yaw " +
                            std::to_string(c.yaw);
        if (c.pixel) {
            EXPECT_EQ(lit.count, 1) << where;
            EXPECT_EQ(lit.x, c.pixel->first) << where;
            EXPECT_EQ(lit.y, c.pixel->second) << where;
            EXPECT_EQ(lit.colour, 255) << where;
        } else {
            EXPECT_EQ(lit.count, 0) << where;
        }
        EXPECT_EQ(litPixels(g.screen.pick).count, 0) << where;
    }
}

TEST_F(StarsTest, OnlyStarsUpToStarCountAreDrawn) {
    clearLayer(g.screen.back);
    g.stars(1) = {0, 0, 200, 0};
    // This star would light (203, 100), away from the first, so drawing it by mistake would raise
    // the count to 2.
    g.stars(2) = {10, 0, 200, 0};
    g.starCount = 1;
    drawStars(g);
    EXPECT_EQ(litPixels(g.screen.back).count, 1);
}

TEST_F(StarsTest, OffsetsDoNotMoveTheSky) {
    // A sky of stars on the 100-unit sphere about (0, 0, 100), seen at a slant.
    g.starCount = 400;
    // Both angles repeat after 360 steps, so stars 361 to 400 coincide with stars 1 to 40.
    for (int i = 1; i <= g.starCount; ++i) {
        int16_t a = static_cast<int16_t>(i * 37 % 360);
        int16_t b = static_cast<int16_t>(i * 11 % 360);
        Point16 p = rotatePoint(g.cosTable, 0, 0, 100, a, b, 0);
        g.stars(i) = {p.x, p.y, static_cast<int16_t>(p.z + 100), 255};
    }
    g.cameraPitch = 20;
    g.cameraYaw = 15;
    clearLayer(g.screen.back);
    drawStars(g);
    const Layer before = g.screen.back;
    // Two blank layers would compare equal, so the sky must show something first.
    ASSERT_GT(litPixels(before).count, 0);

    g.viewOffsetX = 12345;
    g.viewOffsetY = -700;
    g.viewOffsetZ = 99999;
    moveCamera(g, -500);
    clearLayer(g.screen.back);
    drawStars(g);
    EXPECT_EQ(g.screen.back, before);

    // The angles do move it.
    turnCameraYaw(g, 5);
    clearLayer(g.screen.back);
    drawStars(g);
    EXPECT_NE(g.screen.back, before);
}

}  // namespace
}  // namespace vx
