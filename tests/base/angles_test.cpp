/*
 * Checks the integer angle arithmetic against exact results: the cosine table, the reduction of
 * angles to one turn, point rotation, and the heading and elevation of a vector. Rotation and
 * elevation read the table, so their tests first fill one in a Game and pass it along. The two
 * vector functions take their components by reference and may halve or turn them, so the tests
 * look at the caller's variables afterwards as well as at the returned angle. The expected numbers
 * include the small offsets that table rounding and truncation bring.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "base/angles.h"
#include "core/game.h"

namespace vx {
namespace {

// The table has to be filled before any rotation or elevation, because those functions only read
// what they are given.
Game tableGame() {
    Game g;
    buildCosTable(g.cosTable);
    return g;
}

// The entries fit 1024 * cos(d * 22 / 7 / 180) rounded to nearest, with 22 / 7 in place of pi. At
// d = 90 the angle is 1.571429, just past a quarter turn, so the product is -0.65 and the entry is
// -1, not 0. At 270 it is 1.94, hence 2.
TEST(CosTable, TellingEntriesFollowTwentyTwoSevenths) {
    Game g = tableGame();
    EXPECT_EQ(CosTable::kEntries, 460);
    const std::pair<int, int32_t> cases[] = {{0, 1024}, {1, 1024},  {45, 724},   {89, 17},
                                             {90, -1},  {91, -19},  {180, -1024}, {270, 2},
                                             {271, 20}, {359, 1024}, {360, 1024}};
    for (auto [d, entry] : cases) EXPECT_EQ(g.cosTable(d), entry) << "d=" << d;
}

TEST(NormalizeAngle, RemainderWithDividendSignThenPositive) {
    // The extremes of 16 bits show both steps: -32768 leaves remainder -8, which becomes 352, and
    // 32767 leaves 7.
    const std::pair<int32_t, int16_t> cases[] = {{0, 0},     {-5, 355},  {365, 5},   {715, 355},
                                                 {-360, 0},  {360, 0},   {359, 359}, {-1, 359},
                                                 {-32768, 352}, {32767, 7}, {-725, 355}};
    for (auto [a, n] : cases) EXPECT_EQ(normalizeAngle(a), n) << "a=" << a;
}

struct RotateCase {
    Point16 in;
    int16_t a, b, c;
    Point16 out;
};

TEST(RotatePoint, ExactIntegerResults) {
    Game g = tableGame();
    // Zero angles shrink a point because the table holds -1, not 0, at 90 degrees: (10 * 1024 -
    // 30) / 1024 is 9.97 and truncates to 9. In the overflow case 46366 - 65536 gives -19170.
    const RotateCase cases[] = {
        {{10, 20, 30}, 0, 0, 0, {9, 19, 29}},        // zero angles still truncate
        {{100, 0, 0}, 0, 0, 0, {100, 0, 0}},
        {{0, 0, 100}, 0, 90, 0, {100, 0, 0}},
        {{0, 0, 100}, 0, 270, 0, {-100, 0, 0}},
        {{0, 0, 100}, 30, 0, 0, {0, -50, 86}},
        {{0, 0, 100}, 90, 0, 0, {0, -100, 0}},
        {{1000, 0, 0}, 0, 45, 0, {707, 0, -708}},
        {{0, 0, 100}, 30, 40, 0, {64, -37, 65}},
        {{10, 20, 30}, 90, 90, 90, {-9, 28, 20}},
        // The yaw quotient 46366 does not fit 16 bits and keeps its low 16 bits.
        {{32767, 0, 32767}, 0, 45, 0, {-19170, -18, -31}},
        {{-32768, 0, -32768}, 0, 45, 0, {19168, 18, 32}},
        {{-32768, -32768, -32768}, 0, 0, 0, {32767, -32704, -32768}},
    };
    for (const auto& k : cases) {
        Point16 r = rotatePoint(g.cosTable, k.in, k.a, k.b, k.c);
        EXPECT_EQ(r, k.out) << "(" << k.in.x << "," << k.in.y << "," << k.in.z << ") by " << k.a
                            << "," << k.b << "," << k.c << " gave (" << r.x << "," << r.y << ","
                            << r.z << ")";
    }
}

TEST(RotatePoint, EquivalentAnglesGiveTheSameRotation) {
    Game g = tableGame();
    const Point16 p{123, -45, 678};
    // Members of a group differ by whole turns, so each must reduce to the same table index on
    // whichever axis it is used.
    const int16_t groups[][3] = {{-5, 355, 715}, {-360, 0, 360}, {30, 390, -330}};
    for (const auto& grp : groups) {
        for (int which = 0; which < 3; ++which) {
            auto turned = [&](int16_t ang) {
                return rotatePoint(g.cosTable, p, which == 0 ? ang : 0, which == 1 ? ang : 0, which == 2 ? ang : 0);
            };
            Point16 first = turned(grp[0]);
            EXPECT_EQ(turned(grp[1]), first) << grp[1] << " vs " << grp[0] << " axis " << which;
            EXPECT_EQ(turned(grp[2]), first) << grp[2] << " vs " << grp[0] << " axis " << which;
        }
    }
}

TEST(VectorHeading, DegreesFromTheTurnOf256) {
    Game g = tableGame();
    // The headings match the steps of angle256 scaled by 360 / 255 and rounded: 96 steps give
    // 135.5, so 136, and 192 give 271.06, so 271.
    const std::tuple<int16_t, int16_t, int16_t, int16_t> cases[] = {
        {100, 0, 0, 90},   {0, 0, 100, 0},      {0, 0, -100, 179}, {-100, 0, 0, 271},
        {100, 0, 100, 45}, {100, 0, -100, 136}, {0, 0, 0, 0},
    };
    for (auto [x, y, z, h] : cases) {
        int16_t dx = x, dy = y, dz = z;
        EXPECT_EQ(vectorHeading(dx, dy, dz), h) << x << "," << y << "," << z;
        // Small vectors are left alone.
        EXPECT_EQ(dx, x);
        EXPECT_EQ(dy, y);
        EXPECT_EQ(dz, z);
    }
}

TEST(VectorHeading, HalvesLargePositiveVectorsInPlace) {
    Game g = tableGame();
    struct Case {
        Point16 in, after;
        int16_t heading;
    };
    const Case cases[] = {
        // Halved half-to-even until dx is 74 or less: 20000 .. 78, 39; 5 -> 2 -> 1 -> 0.
        {{20000, 5, 100}, {39, 0, 0}, 90},
        // Only large positive components trigger the halving.
        {{-20000, 0, 50}, {-20000, 0, 50}, 271},
        // dy is not tested.
        {{0, 30000, 100}, {0, 30000, 100}, 0},
        // dz decides when it is not smaller than dx.
        {{10001, 0, 10001}, {39, 0, 39}, 45},
    };
    for (const auto& k : cases) {
        int16_t dx = k.in.x, dy = k.in.y, dz = k.in.z;
        EXPECT_EQ(vectorHeading(dx, dy, dz), k.heading) << k.in.x << "," << k.in.y << "," << k.in.z;
        EXPECT_EQ((Point16{dx, dy, dz}), k.after) << k.in.x << "," << k.in.y << "," << k.in.z
                                                  << " became " << dx << "," << dy << "," << dz;
    }
}

TEST(VectorElevation, ElevationAndTheCallersVariables) {
    Game g = tableGame();
    struct Case {
        Point16 in;
        int16_t heading;
        int16_t elevation;
        int16_t headingAfter;
    };
    // The heading left behind is 360 - heading, with 360 added only if that is negative: 400 gives
    // -40 and then 320, while 0 gives 360 and not 0.
    const Case cases[] = {
        {{0, 0, 100}, 0, 360, 360},    {{0, 100, 0}, 0, 271, 360},   {{0, -100, 0}, 0, 90, 360},
        {{0, -100, 100}, 0, 45, 360},  {{0, 100, 100}, 0, 314, 360}, {{0, 0, 0}, 0, 90, 360},
        {{100, 0, 0}, 90, 360, 270},   {{100, 100, 0}, 90, 314, 270},
        {{0, 0, 100}, 360, 360, 0},    {{0, 0, 100}, 400, 360, 320},
    };
    for (const auto& k : cases) {
        int16_t dx = k.in.x, dy = k.in.y, dz = k.in.z, h = k.heading;
        EXPECT_EQ(vectorElevation(g.cosTable, dx, dy, dz, h), k.elevation)
            << k.in.x << "," << k.in.y << "," << k.in.z << " heading " << k.heading;
        EXPECT_EQ(h, k.headingAfter) << "heading " << k.heading;
    }
}

TEST(VectorElevation, VectorReplacedByItsTurnedForm) {
    Game g = tableGame();
    int16_t dx = 100, dy = 0, dz = 0, h = 90;
    vectorElevation(g.cosTable, dx, dy, dz, h);
    // The inner parentheses keep the commas of the braces from splitting the macro's arguments.
    // Heading 90 is undone by a turn of 270, which brings +x onto +z.
    EXPECT_EQ((Point16{dx, dy, dz}), (Point16{0, 0, 100}));

    // Large vectors are halved first: dy decides, halving until it is 74 or less.
    dx = 0, dy = 20000, dz = 0, h = 0;
    EXPECT_EQ(vectorElevation(g.cosTable, dx, dy, dz, h), 271);
    EXPECT_EQ((Point16{dx, dy, dz}), rotatePoint(g.cosTable, 0, 39, 0, 0, 360, 0));

    // Two components tie for largest: one halving only.
    dx = 20000, dy = 20000, dz = 0, h = 0;
    vectorElevation(g.cosTable, dx, dy, dz, h);
    EXPECT_EQ((Point16{dx, dy, dz}), rotatePoint(g.cosTable, 10000, 10000, 0, 0, 360, 0));
}

}  // namespace
}  // namespace vx
