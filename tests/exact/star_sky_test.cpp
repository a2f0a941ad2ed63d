// The star sky drawn in passes (every star turned and projected into arrays,
// then the pixels in star order) and kept across frames, against the plain
// one-star-at-a-time loop, its reference: the same pixels on the same layer, for
// ordinary and for wild inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/angles.h"
#include "base/numbers.h"
#include "base/stop.h"
#include "core/game.h"
#include "platform/raster.h"
#include "support/game_fixture.h"
#include "view/stars.h"
#include "support/dice.h"

namespace vx {
namespace {

// The plain loop: turn, divide, round and set one star at a time.
// halves counts the quotients that fell exactly on a half, so that the cases
// can show they reach the tie of the rounding.
void plainDrawStars(const Game& g, Layer& layer, int& halves) {
    const int16_t count = g.starCount;
    const int32_t scale = add32(g.viewScale, 50);
    const Rotation view = rotationOf(g.cosTable, g.cameraPitch, g.cameraYaw, 0);
    for (int i = 1; i <= count; ++i) {
        const Star& s = g.stars(i);
        const Point16 r = rotatePoint(view, {s.x, s.y, sub16(s.z, 100)});
        const int16_t depth = add16(r.z, 100);
        if (depth < 1) continue;
        const double qx = static_cast<double>(mul32(r.x, scale)) / depth;
        const double qy = static_cast<double>(mul32(r.y, scale)) / depth;
        halves += (qx - std::floor(qx) == 0.5) + (qy - std::floor(qy) == 0.5);
        setPixel(layer, add16(round16(qx), 160), add16(round16(qy), 100), 255);
    }
}

// A layer with something on it already: stars only ever set pixels to 255.
void scribble(Layer& l, uint32_t seed) {
    Dice d(seed);
    for (auto& p : l) p = static_cast<uint8_t>(d.next() % 7 == 0 ? d.next() : 0);
}

struct SkyRun {
    test::TestGame tg;
    Game& g = tg.g;
    Layer expected{};
    int halves = 0;
    SkyRun() { test::sizeTables(g); }

    // Draws the frame both ways, from the same layer, and compares the layers;
    // where the plain loop stops the program, the fast one must stop as well,
    // with the same pixels drawn before the stop.
    void frame(const std::string& what, uint32_t seed) {
        scribble(g.screen.back, seed);
        expected = g.screen.back;
        bool plainStopped = false, fastStopped = false;
        try {
            plainDrawStars(g, expected, halves);
        } catch (const ProgramStop& s) {
            plainStopped = s.message == kSubscriptOutOfRange;
        }
        try {
            drawStars(g);
        } catch (const ProgramStop& s) {
            fastStopped = s.message == kSubscriptOutOfRange;
        }
        ASSERT_EQ(fastStopped, plainStopped) << what;
        int differing = 0, first = -1;
        for (int p = 0; p < kLayerSize; ++p)
            if (g.screen.back[p] != expected[p]) {
                if (first < 0) first = p;
                ++differing;
            }
        ASSERT_EQ(differing, 0) << what << ": first at x " << first % kScreenWidth << " y " << first / kScreenWidth;
    }
};

// The sphere start-up makes, and turned copies of it pushed off its centre.
void sphere(Game& g, int16_t radius, int16_t centreZ) {
    for (int s = 1; s <= kStarCount; ++s) {
        const Point16 p = rotatePoint(g.cosTable, 0, 0, radius, static_cast<int16_t>(s * 7 % 360),
                                      static_cast<int16_t>(s * 13 % 360), 0);
        g.stars(s) = {p.x, p.y, add16(p.z, centreZ), static_cast<int16_t>(s % 5)};
    }
}

TEST(ExactStarSky, EveryCameraTurnAndScaleDrawsThePlainLoopsPixels) {
    SkyRun run;
    Game& g = run.g;
    struct Sky {
        const char* what;
        int16_t radius, centreZ;
    };
    const Sky skies[] = {{"the start-up sphere", 100, 100},
                         {"a sphere around the viewer", 100, 0},
                         {"a wide sphere that wraps its depths", 20000, 100},
                         {"a small sphere close in", 3, 100}};
    // Scales from none to ones whose products wrap 32 bits and whose quotients
    // wrap 16 bits; angles past a turn and negative ones.
    const int32_t scales[] = {800, -50, 0, 1, 7, -3000, 123457, 2147483597, -2147483647 - 1};
    const int16_t angles[] = {0, 1, 30, 89, 90, 91, 180, 269, 270, 359, 360, -1, -90, 725, 32767, -32768};
    uint32_t seed = 1;
    for (const Sky& sky : skies) {
        sphere(g, sky.radius, sky.centreZ);
        g.starCount = kStarCount;
        for (int32_t scale : scales)
            for (int16_t pitch : angles)
                for (int16_t yaw : {int16_t{0}, int16_t{45}, int16_t{90}, int16_t{271}, int16_t{-200}}) {
                    g.viewScale = scale;
                    g.cameraPitch = pitch;
                    g.cameraYaw = yaw;
                    run.frame(std::string(sky.what) + " scale " + std::to_string(scale) + " pitch " +
                                  std::to_string(pitch) + " yaw " + std::to_string(yaw),
                              seed++);
                    if (::testing::Test::HasFatalFailure()) return;
                }
    }
}

TEST(ExactStarSky, WildStarsOnEdgesTiesAndWrapsDrawThePlainLoopsPixels) {
    SkyRun run;
    Game& g = run.g;
    Dice d(20261221);
    // Stars anywhere in the 16-bit cube, near the view axis (small x and y over
    // small depths: quotients on halves and on the layer's edges), straight
    // behind, at depth 0, and at the extremes.
    const int16_t extremes[] = {-32768, -32767, -1, 0, 1, 99, 100, 101, 32766, 32767};
    for (int round = 0; round < 40; ++round) {
        for (int s = 1; s <= kStarCount; ++s) {
            Star& star = g.stars(s);
            switch ((s + round) % 5) {
                case 0: star = {d.any16(), d.any16(), d.any16(), d.any16()}; break;
                case 1:
                    star = {static_cast<int16_t>(d.range(-40, 40)), static_cast<int16_t>(d.range(-40, 40)),
                            static_cast<int16_t>(d.range(95, 140)), 0};
                    break;
                case 2:
                    star = {static_cast<int16_t>(d.range(-400, 400)), static_cast<int16_t>(d.range(-300, 300)),
                            static_cast<int16_t>(d.range(-2000, 2000)), 0};
                    break;
                case 3:
                    star = {extremes[d.range(0, 9)], extremes[d.range(0, 9)], extremes[d.range(0, 9)], 0};
                    break;
                default:
                    star = {static_cast<int16_t>(d.range(-3, 3)), static_cast<int16_t>(d.range(-3, 3)),
                            static_cast<int16_t>(d.range(99, 103)), 0};
                    break;
            }
        }
        g.starCount = kStarCount;
        g.cameraPitch = static_cast<int16_t>(d.range(-400, 400));
        g.cameraYaw = static_cast<int16_t>(d.range(-400, 400));
        const int32_t scales[] = {800, 1, -50, 49, static_cast<int32_t>(d.next()), d.range(-2000, 2000)};
        g.viewScale = scales[round % 6];
        run.frame("wild round " + std::to_string(round), static_cast<uint32_t>(round));
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The cases above must reach the tie of the rounding, or they would not test it.
    EXPECT_GT(run.halves, 100);
}

TEST(ExactStarSky, CountsAroundTheBlocksDrawThePlainLoopsPixels) {
    struct Case {
        int tableSize;
        int16_t count;
    };
    // Block edges (256 stars a block), none, negative counts, and tables of
    // other sizes filled to their end.
    const Case cases[] = {{kStarCount, 0},   {kStarCount, -1},   {kStarCount, -32768}, {kStarCount, 1},
                          {kStarCount, 255}, {kStarCount, 256},  {kStarCount, 257},    {kStarCount, 512},
                          {kStarCount, 1499}, {kStarCount, 1500}, {300, 300},           {1, 1},
                          {0, 0}};
    for (const Case& c : cases) {
        SkyRun run;
        Game& g = run.g;
        g.stars.size(c.tableSize);
        Dice d(static_cast<uint64_t>(c.tableSize * 40000 + c.count));
        for (int s = 1; s <= c.tableSize; ++s)
            g.stars(s) = {static_cast<int16_t>(d.range(-100, 100)), static_cast<int16_t>(d.range(-100, 100)),
                          static_cast<int16_t>(d.range(0, 200)), 0};
        g.starCount = c.count;
        g.viewScale = 800;
        const std::string what = "table " + std::to_string(c.tableSize) + " count " + std::to_string(c.count);
        // Twice: the second frame is drawn from the kept sky when there is one.
        run.frame(what, 1);
        if (::testing::Test::HasFatalFailure()) return;
        run.frame(what + ", again", 2);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(ExactStarSky, TheKeptSkyFollowsEveryChangeOfStarsCountTurnAndScale) {
    SkyRun run;
    Game& g = run.g;
    sphere(g, 100, 100);
    g.starCount = kStarCount;
    g.viewScale = 800;
    g.cameraPitch = 30;
    // One change a frame, each followed by a frame without change (drawn from
    // the kept sky).
    const std::vector<std::pair<const char*, void (*)(Game&)>> changes = {
        {"nothing", [](Game&) {}},
        // Star 900 in the middle of the view (pitch 30), then moved on one axis at a
        // time: each move shows on the layer, so a kept sky that missed it would too.
        {"a star into the middle of the view", [](Game& g) { g.stars(900) = {0, 50, 187, 0}; }},
        {"that star moved in x", [](Game& g) { g.stars(900).x = 20; }},
        {"that star moved in y", [](Game& g) { g.stars(900).y = 60; }},
        {"that star moved in z", [](Game& g) { g.stars(900).z = 230; }},
        {"the first star into view", [](Game& g) { g.stars(1) = {-30, 40, 190, 0}; }},
        {"the first star moved in z", [](Game& g) { g.stars(1).z = 191; }},
        {"the last star into view", [](Game& g) { g.stars(kStarCount) = {30, 40, 190, 0}; }},
        {"the last star moved in x", [](Game& g) { g.stars(kStarCount).x = 31; }},
        {"one star's colour (not drawn)", [](Game& g) { g.stars(3).colour = 99; }},
        {"fewer stars", [](Game& g) { g.starCount = 700; }},
        {"the stars back", [](Game& g) { g.starCount = kStarCount; }},
        {"the scale", [](Game& g) { g.viewScale = 801; }},
        {"the pitch", [](Game& g) { g.cameraPitch = 31; }},
        {"the yaw", [](Game& g) { g.cameraYaw = 1; }},
        {"the yaw by a full turn (same turn, other angle)", [](Game& g) { g.cameraYaw = 361; }},
        {"no stars", [](Game& g) { g.starCount = 0; }},
        {"a star changed while none are drawn", [](Game& g) { g.stars(1) = {0, 0, 200, 0}; }},
        {"the stars back again", [](Game& g) { g.starCount = kStarCount; }},
        {"the whole table replaced", [](Game& g) { sphere(g, 90, 110); }},
    };
    uint32_t seed = 0;
    for (const auto& [what, change] : changes) {
        change(g);
        run.frame(what, seed++);
        if (::testing::Test::HasFatalFailure()) return;
        run.frame(std::string(what) + ", next frame", seed++);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(ExactStarSky, TwoGamesKeepTheirOwnSkies) {
    SkyRun a, b;
    sphere(a.g, 100, 100);
    sphere(b.g, 100, 100);
    a.g.starCount = b.g.starCount = kStarCount;
    a.g.viewScale = b.g.viewScale = 800;
    // Game b draws half the sky, from the same table: a shared sky would show
    // one game's stars in the other.
    b.g.starCount = 100;
    for (int f = 0; f < 3; ++f) {
        a.frame("game a", 5);
        b.frame("game b", 5);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_NE(a.g.screen.back, b.g.screen.back);
}

}  // namespace
}  // namespace vx
