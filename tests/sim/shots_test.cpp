#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/angles.h"
#include "core/game.h"
#include "platform/host.h"
#include "sim/sim.h"
#include "support/game_fixture.h"
#include "support/sim_world.h"
#include "view/camera.h"

namespace vx {
namespace {

struct ShotTest : ::testing::Test {
    test::TestGame t;
    Game& g = t.g;
    void SetUp() override {
        test::sizeTables(g);
        g.modelExtent(1) = {20, 10, 30};  // box half sizes (80, 40, 120)
        g.shipClasses(1).mountCount = 4;
        for (int m = 1; m <= 4; ++m) g.mounts(1, m).barrelCount = 2;
        g.mounts(1, 1).damage = 10;
        g.mounts(1, 1).shotSpeed = 5;
        // Camera far away so nothing is drawn unless a test places it.
        g.viewOffsetZ = -20000;
    }
    // A shot of ship i, mount m, barrel 1 at (x, y, z), flying along +z.
    Shot& fire(int i, int m, int x, int y, int z) {
        Shot& s = g.shots(i, m, 1);
        s = Shot{};
        s.posX = static_cast<int16_t>(x);
        s.posY = static_cast<int16_t>(y);
        s.posZ = static_cast<int16_t>(z);
        s.active = 1;
        return s;
    }
};

TEST_F(ShotTest, HitBoxOfTheFiringClassIsStrict) {
    struct Case {
        int dx, dy, dz;
        bool hit;
    };
    const Case cases[] = {
        {79, 0, 0, true},  {80, 0, 0, false},  {-79, 0, 0, true},  {-80, 0, 0, false},
        {0, 39, 0, true},  {0, 40, 0, false},  {0, -39, 0, true},  {0, -40, 0, false},
        {0, 0, 119, true}, {0, 0, 120, false}, {0, 0, -119, true}, {0, 0, -120, false},
        {79, 39, 119, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << " " << c.dy << " " << c.dz);
        g.shipCount = 0;
        const int own = test::addShip(g, 0, 1, 0, 0, 0);
        // The struck ship's class (empty box) plays no part.
        const int enemy = test::addShip(g, 1, 2, 1000, 1000, 1000);
        Shot& s = fire(own, 1, 1000 + c.dx, 1000 + c.dy, 1000 + c.dz);
        updateShot(g, static_cast<int16_t>(own), 1, 1);
        EXPECT_EQ(s.active, c.hit ? 0 : 1);
        EXPECT_EQ(g.ships(enemy).life, c.hit ? 90 : 100);
    }
}

TEST_F(ShotTest, BoxNearTheCoordinateEdgeIsWhole) {
    // 32760 + 80 lies beyond the 16-bit range; the box is still compared exactly.
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int enemy = test::addShip(g, 1, 1, 32760, -32760, 0);
    fire(own, 1, 32767, -32768, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(g.ships(enemy).life, 90);
}

TEST_F(ShotTest, EmptyBoxHitsNothing) {
    const int own = test::addShip(g, 0, 2, 0, 0, 0);  // class 2: extents 0
    g.mounts(2, 1).damage = 50;
    g.mounts(2, 1).barrelCount = 1;
    const int enemy = test::addShip(g, 1, 1, 0, 0, 0);
    Shot& s = fire(own, 1, 0, 0, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(g.ships(enemy).life, 100);
}

TEST_F(ShotTest, OneShotStrikesEveryShipItIsInside) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int a = test::addShip(g, 1, 1, 500, 0, 0);
    const int friendShip = test::addShip(g, 0, 1, 510, 0, 0);
    const int b = test::addShip(g, 1, 1, 520, 0, 0);
    const int far = test::addShip(g, 1, 1, 700, 0, 0);
    Shot& s = fire(own, 1, 510, 0, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(g.ships(a).life, 90);
    EXPECT_EQ(g.ships(b).life, 90);
    EXPECT_EQ(g.ships(friendShip).life, 100);
    EXPECT_EQ(g.ships(far).life, 100);
}

TEST_F(ShotTest, FriendlyShipEndsTheShotUnharmed) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int friendShip = test::addShip(g, 0, 1, 500, 0, 0);
    Shot& s = fire(own, 1, 500, 0, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(g.ships(friendShip).life, 100);
    EXPECT_EQ(g.ships(friendShip).destroyed, 0);
}

TEST_F(ShotTest, LifeUsedUpDestroysAndStartsTheExplosion) {
    struct Case {
        int16_t life;
        bool destroyed;
    };
    const Case cases[] = {{10, true}, {11, false}, {5, true}, {-3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        g.shipCount = 0;
        const int own = test::addShip(g, 0, 1, 0, 0, 0);
        const int enemy = test::addShip(g, 1, 1, 500, 0, 0);
        Ship& e = g.ships(enemy);
        e.life = c.life;
        e.explosionTicks = 2;
        fire(own, 1, 500, 0, 0);
        updateShot(g, static_cast<int16_t>(own), 1, 1);
        EXPECT_EQ(e.destroyed, c.destroyed ? 1 : 0);
        EXPECT_EQ(e.explosionFrame, c.destroyed ? 1 : 0);
        EXPECT_EQ(e.explosionTicks, c.destroyed ? 0 : 2);
    }
}

TEST_F(ShotTest, DestroyedShipsAreNotTested) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    const int wreck = test::addShip(g, 1, 1, 500, 0, 0);
    g.ships(wreck).destroyed = 1;
    Shot& s = fire(own, 1, 500, 0, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(g.ships(wreck).life, 100);
}

TEST_F(ShotTest, FiringShipIsNeverStruck) {
    g.modelExtent(1) = {1000, 1000, 1000};
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    Shot& s = fire(own, 1, 0, 0, 0);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(g.ships(own).life, 100);
}

TEST_F(ShotTest, EveryMountHitsAndFliesLikeMountOne) {
    for (int m = 2; m <= 4; ++m) {
        g.mounts(1, m).damage = static_cast<int16_t>(40 + m);
        g.mounts(1, m).shotSpeed = static_cast<int16_t>(20 * m);
    }
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        g.shipCount = 0;
        const int own = test::addShip(g, 0, 1, 0, 0, 0);
        const int enemy = test::addShip(g, 1, 3, 500, 0, 0);
        Shot& s = fire(own, m, 500, 0, 0);
        updateShot(g, static_cast<int16_t>(own), static_cast<int16_t>(m), 1);
        EXPECT_EQ(g.ships(enemy).life, 90);
        // It flies on in the frame of the hit, at mount 1's speed along +z.
        EXPECT_EQ(s.posZ, 5);
        EXPECT_EQ(s.posX, 500);
        EXPECT_EQ(s.age, 1);
    }
}

TEST_F(ShotTest, ExpiresAfter71UpdatesKeepingAge71) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    Shot& s = fire(own, 1, 0, 0, 0);
    for (int n = 1; n <= 71; ++n) updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.age, 71);
    EXPECT_EQ(s.posZ, 71 * 5);
    updateShot(g, static_cast<int16_t>(own), 1, 1);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.age, 71);
    EXPECT_EQ(s.posZ, 71 * 5);  // the ending update does not move it
}

TEST_F(ShotTest, ShotsOfADestroyedShipFlyOnAndHit) {
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    g.ships(own).destroyed = 1;
    const int enemy = test::addShip(g, 1, 1, 0, 0, 200);
    fire(own, 1, 0, 0, 0);
    for (int n = 0; n < 30; ++n) updateShotsInFlight(g);
    EXPECT_EQ(g.ships(enemy).life, 90);
}

TEST_F(ShotTest, ShotLoopVisitsFourMountsAndTwoBarrelsAtMost) {
    g.shipClasses(1).mountCount = 5;
    g.mounts(1, 2).barrelCount = 3;
    g.mounts(1, 3).barrelCount = 1;
    const int own = test::addShip(g, 0, 1, 0, 0, 0);
    for (int m = 1; m <= 5; ++m)
        for (int b = 1; b <= 3; ++b) g.shots(own, m, b).active = 1;
    updateShotsInFlight(g);
    for (int m = 1; m <= 5; ++m)
        for (int b = 1; b <= 3; ++b) {
            const bool visited = m <= 4 && b <= std::min<int>(2, g.mounts(1, m).barrelCount);
            EXPECT_EQ(g.shots(own, m, b).age, visited ? 1 : 0) << m << " " << b;
        }
}

int paintedPixels(const Layer& layer) {
    return static_cast<int>(std::count_if(layer.begin(), layer.end(), [](uint8_t p) { return p != 0; }));
}

// Shots pitched 90 show their triangle face-on to a level camera: tip up the
// screen, P2 to the right, P3 to the left.
struct ShotDrawTest : ShotTest {
    void SetUp() override {
        ShotTest::SetUp();
        g.viewOffsetZ = 0;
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
        Shot& s = fire(own, m, x, y, z);
        s.pitch = pitch;
        return s;
    }
    void update(int m = 1) { updateShot(g, static_cast<int16_t>(own), static_cast<int16_t>(m), 1); }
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
    Point16 tip = rotatePoint(g, 0, 0, 100, 3, 0, 0);
    tip = rotatePoint(g, tip, 0, 180, 0);
    tip = rotatePoint(g, tip, g.cameraPitch, 0, 0);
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

}  // namespace
}  // namespace vx
