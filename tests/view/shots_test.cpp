#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "base/angles.h"
#include "core/game.h"
#include "platform/raster.h"
#include "sim/shots.h"
#include "support/game_fixture.h"
#include "support/sim_world.h"
#include "view/camera.h"
#include "view/shots.h"

namespace vx {
namespace {

int paintedPixels(const Layer& layer) {
    return static_cast<int>(std::count_if(layer.begin(), layer.end(), [](uint8_t p) { return p != 0; }));
}

// Shots pitched 90 show their triangle face-on to a level camera: tip up the
// screen, P2 to the right, P3 to the left.
struct ShotDrawTest : ::testing::Test {
    test::TestGame t;
    Game& g = t.g;
    void SetUp() override {
        test::sizeTables(g);
        test::armClassOne(g);
        g.textureCount = 2;
        g.textureImages.size(2);
        for (int k = 1; k <= 2; ++k) {
            Sprite& s = g.textureImages(k);
            s.width = s.height = 64;
            s.pixels.assign(64 * 64, static_cast<uint8_t>(40 + k));
        }
        g.mounts(1, 1).shotTexture = 2;
        g.mounts(1, 1).shotSize = 2;
        own = test::addShip(g, 0, 1, 0, 0, 0);
    }
    Shot& fireAt(int x, int y, int z, int16_t pitch = 90, int m = 1) {
        Shot& s = test::placeShot(g, own, m, x, y, z);
        s.pitch = pitch;
        return s;
    }
    // The shot moved by the frame's pass, then drawn as the frame draws it.
    void update(int m = 1) {
        g.shotsToDraw.clear();
        updateShot(g, static_cast<int16_t>(own), static_cast<int16_t>(m), 1);
        drawShotsInFlight(g);
    }
    Layer& back() { return t.g.screen.back; }
    int own = 0;
};

TEST_F(ShotDrawTest, DrawnAtThePositionBeforeTheFlight) {
    g.mounts(1, 1).shotSpeed = 2000;
    Shot& s = fireAt(0, 0, 1000);
    update();
    // Centre of the shot at depth 1150, on the screen centre; the flight took it
    // 2000 up, far off the screen.
    EXPECT_EQ(readPixel(back(), 160, 100), 42);
    EXPECT_LT(s.posY, -1900);
}

TEST_F(ShotDrawTest, TextureCoordinatesRunTipRightLeft) {
    // Colour grows with the texel column: tip at column 30, P2 at 60, P3 at 0.
    Sprite& tex = g.textureImages(2);
    for (int v = 0; v < 64; ++v)
        for (int u = 0; u < 64; ++u) tex.pixels[v * 64 + u] = static_cast<uint8_t>(100 + u / 8);
    fireAt(0, 0, 1000);
    update();
    const int tip = readPixel(back(), 160, 89);
    const int right = readPixel(back(), 168, 110);
    const int left = readPixel(back(), 152, 110);
    EXPECT_GE(tip, 102);
    EXPECT_LE(tip, 104);
    EXPECT_GT(right, tip);
    EXPECT_LT(left, tip);
    EXPECT_GE(left, 100);
}

TEST_F(ShotDrawTest, UsesTheTextureAndSizeOfTheFiringMount) {
    g.mounts(1, 2).barrelCount = 2;
    g.mounts(1, 2).shotTexture = 1;
    g.mounts(1, 2).shotSize = 6;
    fireAt(0, 0, 1000, 90, 2);
    update(2);
    EXPECT_EQ(readPixel(back(), 160, 100), 41);
    // Size 6 reaches 60 units below the centre: about 42 pixels at depth 1150.
    EXPECT_EQ(readPixel(back(), 160, 135), 41);
}

TEST_F(ShotDrawTest, CulledBehindTheNearLimitOrOffScreen) {
    struct Case {
        int x, y, z;
        bool drawn;
    };
    const Case cases[] = {
        {0, 0, -100, true},     // depth + 150 = 50
        {0, 0, -101, false},    // 49
        {5000, 0, 1000, false}, {-5000, 0, 1000, false},
        {0, 5000, 1000, false}, {0, -5000, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.z);
        back().fill(0);
        Shot& s = fireAt(c.x, c.y, c.z);
        update();
        EXPECT_EQ(paintedPixels(back()) > 0, c.drawn);
        EXPECT_EQ(s.age, 1);  // flown either way
    }
}

TEST_F(ShotDrawTest, BehindTheNearLimitItStillHits) {
    const int enemy = test::addShip(g, 1, 1, 0, 0, -120);
    fireAt(0, 0, -150);
    update();
    EXPECT_EQ(g.ships(enemy).life, 90);
    EXPECT_EQ(paintedPixels(back()), 0);
}

TEST_F(ShotDrawTest, TextureOutsideTheLoadedOnesDrawsNothing) {
    for (int16_t texture : {0, 3, -1, 500}) {
        SCOPED_TRACE(texture);
        g.mounts(1, 1).shotTexture = texture;
        fireAt(0, 0, 1000);
        update();
        EXPECT_EQ(paintedPixels(back()), 0);
    }
}

TEST_F(ShotDrawTest, VertexAtDepthZeroSkipsTheTriangle) {
    // Size 10, heading 180, pitch 3: the tip points back at the camera, a few
    // units off the view axis. Place the shot so that the tip lands exactly on
    // depth 0; the rear corners stay about 200 deep, left and right of the screen.
    g.mounts(1, 1).shotSize = 10;
    Point16 tip = rotatePoint(g.cosTable, 0, 0, 100, 3, 0, 0);
    tip = rotatePoint(g.cosTable, tip, 0, 180, 0);
    tip = rotatePoint(g.cosTable, tip, g.cameraPitch, 0, 0);
    ASSERT_LE(std::abs(tip.x), 1);
    ASSERT_LE(std::abs(tip.y), 6);
    ASSERT_NE(tip.y, 0);
    const int z = -tip.z - 150;  // camera depth + 150 + tip depth = 0
    ASSERT_EQ(cameraTransform(g, 0, 0, static_cast<int16_t>(z)), (Point16{0, 0, static_cast<int16_t>(z)}));
    Shot& s = fireAt(0, 0, z, 3);
    s.heading = 180;
    update();
    // Projected at any stand-in depth the tip would sit near the view axis and
    // the triangle would cover much of the screen; it is skipped instead.
    EXPECT_EQ(paintedPixels(back()), 0);
    EXPECT_EQ(s.age, 1);
    EXPECT_EQ(s.active, 1);
}

TEST(ShotCull, AllCornersBeyondOneEdgeAndTheBottomEdgeIsRow200) {
    struct Case {
        std::array<ScreenPos, 3> corners;
        bool off;
    };
    const Case cases[] = {
        {{{{0, 200}, {100, 200}, {319, 200}}}, false},  // every corner on row 200: drawn (ships cull there)
        {{{{0, 201}, {100, 201}, {319, 201}}}, true},
        {{{{0, 201}, {100, 200}, {319, 201}}}, false},
        {{{{-1, 0}, {-5, 50}, {-1, 199}}}, true},
        {{{{0, 0}, {-5, 50}, {-1, 199}}}, false},
        {{{{320, 0}, {400, 50}, {320, 199}}}, true},
        {{{{319, 0}, {400, 50}, {320, 199}}}, false},
        {{{{0, -1}, {50, -9}, {319, -1}}}, true},
        {{{{-1, 0}, {320, 0}, {100, 201}}}, false},  // beyond different edges only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.corners[0].x << "," << c.corners[0].y << " " << c.corners[1].x << ","
                                          << c.corners[1].y << " " << c.corners[2].x << "," << c.corners[2].y);
        EXPECT_EQ(shotOffScreen(c.corners), c.off);
    }
}

}  // namespace
}  // namespace vx
