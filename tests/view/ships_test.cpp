#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/numbers.h"
#include "platform/raster.h"
#include "support/view_scene.h"
#include "view/camera.h"
#include "view/ships.h"

namespace vx {
namespace {

using test::textureColour;

struct ShipsTest : ::testing::Test {
    test::ViewScene scene;
    Game& g = scene.g;
};

TEST_F(ShipsTest, FartherShipsFirstAndEqualDepthsInShipOrder) {
    // Class 1 is textured 1, class 2 textured 2; both the same 20-unit square.
    struct Case {
        int class1, class2;
        int16_t z1, z2;
        int pickAtCentre, colourAtCentre;
    };
    const Case cases[] = {
        {1, 2, 400, 400, 2, textureColour(2)},  // equal depth: ship 2 drawn last
        {2, 1, 400, 400, 2, textureColour(1)},
        {1, 2, 400, 800, 1, textureColour(1)},  // ship 1 nearer covers ship 2
        {1, 2, 800, 400, 2, textureColour(2)},
    };
    for (const Case& c : cases) {
        test::ViewScene s;
        s.setSquareModel(1, 20, 1);
        s.setSquareModel(2, 20, 2);
        s.addShip(c.class1, 0, 0, c.z1);
        s.addShip(c.class2, 0, 0, c.z2);
        // A nearer ship off to the side: with it the sort also has a swap to make,
        // so equal depths that were wrongly swapped would not come back in order.
        s.addShip(1, 5000, 0, 100);
        drawShips(s.g);
        EXPECT_EQ(s.pixel(3, 160, 100), c.pickAtCentre) << c.z1 << " " << c.z2;
        EXPECT_EQ(s.pixel(1, 160, 100), c.colourAtCentre) << c.z1 << " " << c.z2;
        // The picture and the pick layer cover the same pixels.
        EXPECT_EQ(s.count(1), s.count(3));
    }
}

TEST_F(ShipsTest, DrawOrderRunsFarthestFirst) {
    struct Case {
        std::vector<int16_t> z;  // ship depths, ship 1 first
        std::vector<int> order;  // ship numbers, first drawn first
    };
    const std::vector<Case> cases = {
        // Rising depth: only every pass of the sort brings ship 5 to the front.
        {{400, 500, 600, 700, 800}, {5, 4, 3, 2, 1}},
        // Behind the viewer counts as nearest; equal depths keep ship order.
        {{700, -300, 900, 0, 700, -32000, 30000}, {7, 3, 1, 5, 4, 2, 6}},
    };
    for (const Case& c : cases) {
        test::ViewScene s;
        s.setSquareModel(1, 20, 1);
        for (size_t i = 0; i < c.z.size(); ++i) s.addShip(1, 0, 0, c.z[i]);
        drawShips(s.g);
        std::vector<int> order;
        for (int k = 1; k <= s.g.shipCount; ++k) {
            order.push_back(s.g.drawOrder(k).shipIndex);
            EXPECT_EQ(s.g.drawOrder(k).depth, cameraTransform(s.g, 0, 0, c.z[order.back() - 1]).z);
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(ShipsTest, NearestShipIsOnTop) {
    scene.setSquareModel(1, 20, 1);
    for (int16_t i = 1; i <= 5; ++i)
        scene.addShip(1, static_cast<int16_t>(i * 20 - 60), 0, static_cast<int16_t>(300 + i * 100));
    drawShips(g);
    EXPECT_EQ(scene.pixel(3, g.screenPos(1).x, g.screenPos(1).y), 1);
    EXPECT_EQ(scene.pixel(3, g.screenPos(2).x + 12, g.screenPos(2).y), 2);
}

TEST_F(ShipsTest, NearerFaceCoversFartherAndEqualFacesKeepFaceOrder) {
    struct Case {
        int16_t z1, z2;  // depth offsets of face 1 (texture 2) and face 2 (texture 1)
        int colourAtCentre;
    };
    const Case cases[] = {
        {-10, 10, textureColour(2)},
        {10, -10, textureColour(1)},
        {0, 0, textureColour(1)},
    };
    for (const Case& c : cases) {
        test::ViewScene s;
        // Face 3 is nearer and off to the side, so the sort has a swap to make.
        s.setModel(1, {{{-30, -30, c.z1}, {30, -30, c.z1}, {0, 30, c.z1}, 2},
                       {{-30, -30, c.z2}, {30, -30, c.z2}, {0, 30, c.z2}, 1},
                       {{100, 0, -40}, {110, 0, -40}, {100, 10, -40}, 3}});
        s.addShip(1, 0, 0, 400);
        drawShips(s.g);
        EXPECT_EQ(s.pixel(1, 160, 100), c.colourAtCentre) << c.z1 << " " << c.z2;
    }
}

TEST_F(ShipsTest, NearDepthCull) {
    struct Case {
        int16_t shipZ;
        Point16 a, b, c;
        bool drawn;
    };
    const Case cases[] = {
        {79, {-20, -20, 0}, {20, -20, 0}, {0, 20, 0}, false},  // all three at 79
        {80, {-20, -20, 0}, {20, -20, 0}, {0, 20, 0}, true},
        {40, {-20, -20, 0}, {20, -20, 0}, {0, 20, 30}, false},  // 40, 40, 70
        // One vertex at 100, the nearer two at 0 are projected at depth 10.
        {50, {-40, -40, -50}, {40, -40, -50}, {0, 40, 50}, true},
    };
    for (const Case& c : cases) {
        test::ViewScene s;
        s.setModel(1, {{c.a, c.b, c.c, 1}});
        s.addShip(1, 0, 0, c.shipZ);
        drawShips(s.g);
        EXPECT_EQ(s.count(3) > 0, c.drawn) << "ship at " << c.shipZ;
        EXPECT_EQ(s.count(1) > 0, c.drawn) << "ship at " << c.shipZ;
    }
}

TEST_F(ShipsTest, NearVerticesAreProjectedAtDepth10) {
    // Apex at depth 100, two base vertices behind the viewer. With scale 8 the base lands
    // at (80, 180)-(240, 180) when projected at depth 10; nearer depths would spread
    // it past the bottom of the screen.
    g.viewScale = 8;
    scene.setModel(1, {{{0, -500, 50}, {-100, 100, -60}, {100, 100, -60}, 1}});
    scene.addShip(1, 0, 0, 50);
    drawShips(g);
    EXPECT_EQ(scene.pixel(3, 160, 150), 1);
    EXPECT_EQ(scene.pixel(3, 100, 170), 1);
    EXPECT_EQ(scene.pixel(3, 220, 170), 1);
    EXPECT_EQ(scene.pixel(3, 160, 195), 0);
    EXPECT_EQ(scene.pixel(3, 40, 195), 0);
}

TEST_F(ShipsTest, OffScreenCullUsesTheFullCoordinates) {
    // Ships far off to one side whose 32-bit screen coordinates lie beyond an edge
    // while their low 16 bits would land on the screen: the face is skipped.
    struct Case {
        int16_t x, y, z;
        int32_t scale;
        const char* edge;
    };
    const Case cases[] = {
        {-16384, 0, 200, 864, "left"},
        {16384, 0, 200, 736, "right"},
        {0, -16384, 200, 736, "top"},
        {0, 16384, 200, 864, "bottom"},
    };
    for (const Case& c : cases) {
        test::ViewScene s;
        s.g.viewScale = c.scale;
        s.setModel(1, {{{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}, 1}});
        s.addShip(1, c.x, c.y, c.z);
        Point16 v = cameraTransform(s.g, c.x, c.y, c.z);
        ScreenPos centre = projectPoint32(v.x, v.y, v.z, c.scale);
        // Without the cull the triangle would be seen around this point.
        ASSERT_TRUE(wrap16(centre.x) >= 30 && wrap16(centre.x) <= 290) << c.edge;
        ASSERT_TRUE(wrap16(centre.y) >= 30 && wrap16(centre.y) <= 170) << c.edge;
        ASSERT_TRUE(centre.x < 0 || centre.x > 319 || centre.y < 0 || centre.y > 199) << c.edge;
        drawShips(s.g);
        EXPECT_EQ(s.count(1), 0) << c.edge;
        EXPECT_EQ(s.count(3), 0) << c.edge;
    }
}

TEST_F(ShipsTest, FaceStraddlingTheScreenIsDrawn) {
    // At depth 800 the screen x is the camera x + 160: vertices at -5, 100 and 400.
    scene.setModel(1, {{{-165, 0, 0}, {-60, 40, 0}, {240, -40, 0}, 1}});
    scene.addShip(1, 0, 0, 800);
    drawShips(g);
    EXPECT_GT(scene.count(3, 1), 0);
    EXPECT_EQ(scene.pixel(3, 0, 100), 1);
    EXPECT_EQ(scene.pixel(1, 0, 100), textureColour(1));
}

TEST_F(ShipsTest, TextureNumbers) {
    struct Case {
        int16_t texture;
        int16_t textureCount;  // loaded textures (the table holds 13)
        int colour;            // 0: no picture
    };
    const Case cases[] = {
        {1, 13, textureColour(1)}, {13, 13, textureColour(1)}, {12, 13, textureColour(12)},
        {2, 13, textureColour(2)}, {0, 13, 0},  {14, 13, 0},  {-1, 13, 0},
        {32767, 13, 0},            {5, 4, 0},    {13, 0, 0},
        {20, 40, 0},  // a count larger than the table: still never read past it
    };
    for (const Case& c : cases) {
        test::ViewScene s;
        s.g.textureCount = c.textureCount;
        s.setSquareModel(1, 20, c.texture);
        s.addShip(1, 0, 0, 400);
        drawShips(s.g);
        EXPECT_EQ(s.pixel(1, 160, 100), c.colour) << "texture " << c.texture << " of " << c.textureCount;
        if (c.colour == 0) {
            EXPECT_EQ(s.count(1), 0) << "texture " << c.texture;
        }
        // The face is part of the ship whether or not its picture exists.
        EXPECT_EQ(s.pixel(3, 160, 100), 1) << "texture " << c.texture;
    }
}

TEST_F(ShipsTest, Texture13LooksLikeTexture1) {
    test::ViewScene one, thirteen;
    // Two textures whose texels differ, so the mapping itself is compared.
    for (test::ViewScene* s : {&one, &thirteen}) {
        for (int i = 0; i < 64 * 64; ++i) {
            s->g.textureImages(1).pixels[i] = static_cast<uint8_t>(1 + i % 200);
            s->g.textureImages(13).pixels[i] = 250;
        }
    }
    one.setSquareModel(1, 30, 1);
    thirteen.setSquareModel(1, 30, 13);
    one.addShip(1, 5, -3, 300);
    thirteen.addShip(1, 5, -3, 300);
    drawShips(one.g);
    drawShips(thirteen.g);
    EXPECT_GT(one.count(1), 0);
    EXPECT_EQ(thirteen.count(1, 250), 0);
    EXPECT_EQ(one.g.screen.back, thirteen.g.screen.back);
    EXPECT_EQ(one.g.screen.pick, thirteen.g.screen.pick);
}

TEST_F(ShipsTest, ScreenPositionIsTheCentreProjectedAtLeastAtDepth10) {
    struct Case {
        Point16 pos;
        int32_t x, y;
    };
    const Case cases[] = {
        {{0, 0, 400}, 160, 100},
        {{100, 0, 800}, 260, 100},   // camera point (100, 0, 799)
        {{0, 0, 3}, 160, 100},       // depth 3 is projected at 10
        {{100, 50, 3}, 8080, 4020},  // camera point (99, 49, 2) at depth 10
    };
    for (const Case& c : cases) {
        test::ViewScene s;
        s.setSquareModel(1, 20, 1);
        int ship = s.addShip(1, c.pos.x, c.pos.y, c.pos.z);
        s.g.screenPos(ship) = {-1, -1};
        drawShips(s.g);
        EXPECT_EQ(s.g.screenPos(ship).x, c.x) << c.pos.x << "," << c.pos.y << "," << c.pos.z;
        EXPECT_EQ(s.g.screenPos(ship).y, c.y) << c.pos.x << "," << c.pos.y << "," << c.pos.z;
    }
}

TEST_F(ShipsTest, DestroyedShipLeavesNothing) {
    scene.setSquareModel(1, 20, 1);
    int ship = scene.addShip(1, 0, 0, 400);
    int other = scene.addShip(1, 100, 0, 800);
    g.ships(ship).destroyed = 1;
    g.selectedFlags(ship) = 1;
    g.screenPos(ship) = {1234, -567};
    drawShips(g);
    EXPECT_EQ(g.screenPos(ship).x, 1234);
    EXPECT_EQ(g.screenPos(ship).y, -567);
    EXPECT_EQ(scene.count(3, ship), 0);
    EXPECT_EQ(scene.pixel(1, 160, 100), 0);
    EXPECT_EQ(scene.count(1, 15), 0);  // no marker for it either
    // The live ship beside it is drawn as usual.
    EXPECT_EQ(g.screenPos(other).x, 260);
    EXPECT_GT(scene.count(3, other), 0);
}

TEST_F(ShipsTest, ExplosionTwelveFrames) {
    scene.setSquareModel(1, 20, 1);
    int ship = scene.addShip(1, 0, 0, 400);
    g.ships(ship).destroyed = 1;
    g.ships(ship).explosionFrame = 1;
    struct Step {
        int colour, frameAfter, ticksAfter;
    };
    const Step steps[] = {
        {textureColour(10), 1, 1}, {textureColour(10), 1, 2}, {textureColour(10), 2, 0},
        {textureColour(11), 2, 1}, {textureColour(11), 2, 2}, {textureColour(11), 3, 0},
        {textureColour(12), 3, 1}, {textureColour(12), 3, 2}, {textureColour(12), 4, 0},
        {textureColour(11), 4, 1}, {textureColour(11), 4, 2}, {textureColour(11), 0, 0},
        {0, 0, 0},
    };
    int frame = 0;
    for (const Step& st : steps) {
        ++frame;
        scene.clearLayers();
        drawShips(g);
        EXPECT_EQ(scene.pixel(1, 160, 100), st.colour) << "frame " << frame;
        EXPECT_EQ(g.ships(ship).explosionFrame, st.frameAfter) << "frame " << frame;
        EXPECT_EQ(g.ships(ship).explosionTicks, st.ticksAfter) << "frame " << frame;
        EXPECT_EQ(scene.count(3), 0) << "frame " << frame;
    }
}

TEST_F(ShipsTest, ExplosionQuadSpansTwiceTheExtents) {
    // Extents (20, 10) at depth 400: 80 by 40 pixels either side of the centre.
    scene.setModel(1, {});
    int ship = scene.addShip(1, 0, 0, 400);
    g.ships(ship).explosionFrame = 1;
    drawShips(g);
    const int c = textureColour(10);
    EXPECT_EQ(scene.pixel(1, 81, 61), c);
    EXPECT_EQ(scene.pixel(1, 238, 138), c);
    EXPECT_EQ(scene.pixel(1, 81, 138), c);
    EXPECT_EQ(scene.pixel(1, 238, 61), c);
    EXPECT_EQ(scene.pixel(1, 78, 100), 0);
    EXPECT_EQ(scene.pixel(1, 242, 100), 0);
    EXPECT_EQ(scene.pixel(1, 160, 58), 0);
    EXPECT_EQ(scene.pixel(1, 160, 142), 0);
}

TEST_F(ShipsTest, ExplosionStates) {
    struct Case {
        int16_t frame, ticks;
        int colour;  // behind the model, right of it
        int16_t frameAfter, ticksAfter;
    };
    const Case cases[] = {
        {1, 0, textureColour(10), 1, 1}, {2, 2, textureColour(11), 3, 0},
        {3, 5, textureColour(12), 4, 0}, {4, 2, textureColour(11), 0, 0},
        {5, 0, 0, 0, 0},  // outside 1..4: nothing drawn, reset
        {5, 3, 0, 0, 0},  {0, 3, 0, 0, 3}, {-1, 5, 0, -1, 5},  // not exploding: untouched
    };
    for (const Case& c : cases) {
        test::ViewScene s;
        s.setSquareModel(1, 20, 1);
        int ship = s.addShip(1, 0, 0, 400);
        s.g.ships(ship).explosionFrame = c.frame;
        s.g.ships(ship).explosionTicks = c.ticks;
        drawShips(s.g);
        // The live ship's model is drawn over the explosion.
        EXPECT_EQ(s.pixel(1, 160, 100), textureColour(1)) << c.frame << "/" << c.ticks;
        EXPECT_EQ(s.pixel(1, 220, 100), c.colour) << c.frame << "/" << c.ticks;
        EXPECT_EQ(s.g.ships(ship).explosionFrame, c.frameAfter) << c.frame << "/" << c.ticks;
        EXPECT_EQ(s.g.ships(ship).explosionTicks, c.ticksAfter) << c.frame << "/" << c.ticks;
    }
}

TEST_F(ShipsTest, ExplosionWithoutItsTextureStillKeepsTime) {
    g.textureCount = 9;
    scene.setModel(1, {});
    int ship = scene.addShip(1, 0, 0, 400);
    g.ships(ship).explosionFrame = 1;
    for (int i = 0; i < 3; ++i) drawShips(g);
    EXPECT_EQ(scene.count(1), 0);
    EXPECT_EQ(g.ships(ship).explosionFrame, 2);
    EXPECT_EQ(g.ships(ship).explosionTicks, 0);
}

TEST_F(ShipsTest, MarkerSquaresCoincideWithoutAMoveBoxOffset) {
    scene.setModel(1, {});
    // At camera pitch 30 this point lies straight ahead at depth 1000.
    int ship = scene.addShip(1, 0, 500, 866);
    g.selectedFlags(ship) = 1;
    g.cameraPitch = 30;
    drawShips(g);
    EXPECT_GT(scene.count(1, 4), 0);
    EXPECT_EQ(scene.count(1, 15), 0);
    EXPECT_EQ(scene.count(1, 14), 0);
}

TEST_F(ShipsTest, MarkerSquaresAndLinesWithAMoveBoxOffset) {
    scene.setModel(1, {});
    // At camera pitch 30 this point lies straight ahead at depth 1000.
    int ship = scene.addShip(1, 0, 500, 866);
    g.selectedFlags(ship) = 1;
    g.cameraPitch = 30;
    g.moveBoxX = 150;
    g.moveBoxY = -100;
    drawShips(g);
    for (int colour : {15, 14, 4, 2}) EXPECT_GT(scene.count(1, colour), 0) << "colour " << colour;
    EXPECT_EQ(scene.count(3), 0);
}

TEST_F(ShipsTest, DrawnSelectedShipResetsTheFirstFourExtents) {
    struct Case {
        bool selected, destroyed;
        bool reset;
    };
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        test::ViewScene s;
        s.setSquareModel(3, 20, 1);
        for (int m = 1; m <= 4; ++m) s.g.modelExtent(m) = {1, 2, 3};
        int ship = s.addShip(3, 0, 0, 400);
        s.g.selectedFlags(ship) = c.selected ? 1 : 0;
        s.g.ships(ship).destroyed = c.destroyed ? 1 : 0;
        drawShips(s.g);
        const int16_t want[5][3] = {{0, 0, 0}, {20, 10, 30}, {80, 80, 120}, {20, 10, 30}, {80, 80, 120}};
        for (int m = 1; m <= 4; ++m) {
            const ModelExtent& e = s.g.modelExtent(m);
            if (c.reset) {
                EXPECT_EQ(e.extentX, want[m][0]) << "model " << m;
                EXPECT_EQ(e.extentY, want[m][1]) << "model " << m;
                EXPECT_EQ(e.extentZ, want[m][2]) << "model " << m;
            } else {
                EXPECT_EQ(e.extentX, 1) << "model " << m;
                EXPECT_EQ(e.extentZ, 3) << "model " << m;
            }
        }
    }
}

TEST_F(ShipsTest, ShipOrientationTurnsTheModel) {
    // A flat triangle across x facing the camera: a heading of 90 turns it to point
    // along the depth and a pitch of 90 lays it flat; both leave it edge-on.
    struct Case {
        double heading, pitch;
        bool wide;  // spans far across the screen
    };
    const Case cases[] = {{0, 0, true}, {90, 0, false}, {0, 90, false}, {45, 0, true}, {180, 0, true}};
    for (const Case& c : cases) {
        test::ViewScene s;
        s.setModel(1, {{{-60, -3, 0}, {60, -3, 0}, {0, 3, 0}, 1}});
        int ship = s.addShip(1, 0, 0, 400);
        s.g.ships(ship).heading = c.heading;
        s.g.ships(ship).pitch = c.pitch;
        drawShips(s.g);
        EXPECT_EQ(s.pixel(3, 160 + 30, 100) != 0 && s.pixel(3, 160 - 30, 100) != 0, c.wide)
            << "heading " << c.heading << " pitch " << c.pitch;
    }
}

}  // namespace
}  // namespace vx
