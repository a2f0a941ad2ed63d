/*
 * Checks how ships turn, accelerate, coast, steer and follow routes, one fixed-step frame at a
 * time. Most tests put a single ship into a fresh game, set its angles, speed or move vector
 * directly, call updateShips and compare exact values. The move vector is the distance still to
 * go: steerShips turns it into target angles and turn directions, and updateShips then turns,
 * flies and takes each step off the vector. Tests that need both call steerShips first, because
 * updateShips consumes what it sets.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/game.h"
#include "support/game_fixture.h"
#include "support/sim_world.h"
#include "sim/movement.h"

namespace vx {
namespace {

// GoogleTest builds a new fixture for each test, so changes to class 1 do not leak into the next
// one. The member t must stay declared before g, which refers into it. A top speed of 10 is
// deliberately no multiple of the acceleration 4: speeds run 4, 8, 12, which shows what happens at
// the limit.
struct MovementTest : ::testing::Test {
    test::TestGame t;
    Game& g = t.g;
    void SetUp() override {
        test::sizeTables(g);
        ShipClass& c = g.shipClasses(1);
        c.pitchRate = 5;
        c.headingRate = 5;
        c.topSpeed = 10;
        c.acceleration = 4;
    }
};

TEST_F(MovementTest, ForwardStepShipAndShotForms) {
    struct Case {
        int16_t speed, pitch, heading;
        Point16 ship;
    };
    // Heading 0 points along +z and heading 90 along +x, while a pitch of 90 points along negative
    // y. The last case pins the arithmetic itself: plain trigonometry gives about 75 for x and
    // 43.3 for z, but 74 and 42 are expected.
    const Case cases[] = {
        {10, 0, 0, {0, 0, 10}},    {10, 0, 90, {10, 0, 0}},  {10, 0, 180, {0, 0, -10}},
        {10, 0, 270, {-10, 0, 0}}, {10, 0, 45, {7, 0, 7}},   {10, 90, 0, {0, -10, 0}},
        {10, 270, 0, {0, 10, 0}},  {100, 30, 60, {74, -50, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " " << c.pitch << " " << c.heading);
        EXPECT_EQ(forwardStep(g, c.speed, c.pitch, c.heading), c.ship);
        // The shot form differs only in y.
        const Point16 shot = forwardStep(g, c.speed, c.pitch, c.heading, true);
        EXPECT_EQ(shot.x, c.ship.x);
        EXPECT_EQ(shot.z, c.ship.z);
    }
    // With the same input the ship form gives y = -50, so this is the one-unit difference between
    // the two forms.
    EXPECT_EQ(forwardStep(g, 100, 30, 60, true), (Point16{74, -49, 42}));
}

// The upward distance from current to target decides: up to 181 gives 1, from 182 gives -1. So 100
// to 281 turns up and 100 to 282 turns down, and equal angles give 1. Out-of-range angles are not
// fully reduced first: 500 to 20 would be 240 degrees upward on the circle, yet 1 is expected.
TEST(TurnDirection, CountsUpwardAndTurnsDownBeyondHalfACircle) {
    struct Case {
        int16_t current, target, expected;
    };
    const Case cases[] = {
        {10, 20, 1},   {20, 10, -1},  {10, 10, 1},  {9, 10, 1},     {11, 10, -1},
        {358, 0, 1},   {359, 0, 1},   {0, 181, 1},  {0, 182, -1},   {100, 281, 1},
        {100, 282, -1}, {357, 360, 1}, {2, 360, -1}, {500, 20, 1},  {-30, 10, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(turnDirection(c.current, c.target), c.expected) << c.current << " -> " << c.target;
}

// A turn adds the rate times the turn direction, and stops once the angle lies within target minus
// rate to target plus rate, ends included. The comparison is plain, not circular: 358 with target
// 0 is outside -5..5, so the ship steps to 363, becomes 3, and only then counts as there.
TEST_F(MovementTest, TurningStopsWithinTheRateOfTheTarget) {
    struct Case {
        double heading;
        int16_t target, turn;
        double afterOne, afterTwo;
    };
    const Case cases[] = {
        {100, 103, 1, 100, 100},  // already within 98..108
        {100, 110, 1, 105, 105},  // one step, then within 105..115
        {358, 0, 1, 3, 3},        // 363 normalised to 3, then within -5..5
        {100, 50, -1, 95, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // Setting the count back to 0 makes addShip hand out ship 1 again for the next case.
        g.shipCount = 0;
        const int i = test::addShip(g, 0, 1, 0, 0, 0);
        Ship& s = g.ships(i);
        s.heading = c.heading;
        s.headingTarget = c.target;
        s.headingTurn = c.turn;
        updateShips(g);
        EXPECT_EQ(s.heading, c.afterOne);
        updateShips(g);
        EXPECT_EQ(s.heading, c.afterTwo);
    }
}

// Different rates show that the two angles do not share one: pitch goes from 0 to 7, while heading
// goes from 0 to -5, which is normalised to 355.
TEST_F(MovementTest, PitchTurnsAtItsOwnRate) {
    g.shipClasses(1).pitchRate = 7;
    const int i = test::addShip(g, 0, 1, 0, 0, 0);
    Ship& s = g.ships(i);
    s.pitchTarget = 90;
    s.pitchTurn = 1;
    s.headingTarget = 200;
    s.headingTurn = -1;
    updateShips(g);
    EXPECT_EQ(s.pitch, 7);
    EXPECT_EQ(s.heading, 355);
}

TEST_F(MovementTest, AnglesAreRoundedIntoZeroTo359) {
    struct Case {
        double in, out;
    };
    // Rounding comes before the wrap, so 359.6 becomes 360 and then 0. Halves go to the even
    // neighbour, which is why 2.5 gives 2 but 3.5 gives 4. 725 needs two full circles taken off.
    const Case cases[] = {{359.6, 0}, {-30, 330}, {725, 5}, {2.5, 2}, {3.5, 4}, {-360, 0}, {359.4, 359}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        g.shipCount = 0;
        const int i = test::addShip(g, 0, 1, 0, 0, 0);
        Ship& s = g.ships(i);
        s.heading = c.in;
        s.pitch = c.in;
        // No turn direction yet, so only the normalisation acts.
        updateShips(g);
        EXPECT_EQ(s.heading, c.out);
        EXPECT_EQ(s.pitch, c.out);
    }
}

// The targets are far away, so a nonzero turn direction would change both angles in the first
// frame. A target alone does not turn a ship.
TEST_F(MovementTest, ZeroTurnDirectionsNeverTurn) {
    const int i = test::addShip(g, 0, 1, 0, 0, 0);
    Ship& s = g.ships(i);
    s.heading = 10;
    s.pitch = 20;
    s.headingTarget = 200;
    s.pitchTarget = 300;
    for (int f = 0; f < 5; ++f) updateShips(g);
    EXPECT_EQ(s.heading, 10);
    EXPECT_EQ(s.pitch, 20);
}

TEST_F(MovementTest, AcceleratesFliesThenCoastsToRest) {
    const int i = test::addShip(g, 0, 1, 0, 0, 0);
    Ship& s = g.ships(i);
    // A component above 150 keeps the ship flying. After the third frame 156 is left, so a fourth
    // is flown, to 144. Speed grows by 4 whenever it is below 10, so 8 becomes 12 and then stays
    // there.
    s.moveZ = 180;
    struct Frame {
        int16_t speed, posZ, moveZ;
    };
    // Flying 4, 8, 12, 12 (no clamp at topSpeed 10), arrived at 144, then 8, 4, 0
    // advancing by the new speed while the leftover vector stays.
    const Frame frames[] = {{4, 4, 176},   {8, 12, 168},  {12, 24, 156}, {12, 36, 144},
                            {8, 44, 144},  {4, 48, 144},  {0, 48, 144},  {0, 48, 144}};
    for (const Frame& f : frames) {
        updateShips(g);
        EXPECT_EQ(s.speed, f.speed);
        EXPECT_EQ(s.posZ, f.posZ);
        EXPECT_EQ(s.moveZ, f.moveZ);
    }
}

// Two limits act on the components of the vector: steerShips needs one beyond 25 and updateShips
// needs one beyond 150, in either direction. Exactly 25 or 150 is not enough, so a vector of 100
// is steered but not flown.
TEST_F(MovementTest, ArrivalAndSteeringLimitsAreStrict) {
    struct Case {
        int16_t x, y, z;
        bool steered, flies;
    };
    const Case cases[] = {
        {0, 0, 25, false, false},  {0, 0, -25, false, false}, {0, 0, 26, true, false},
        {0, -26, 0, true, false},  {0, 0, 100, true, false},  {0, 0, 150, true, false},
        {-150, 0, 0, true, false}, {0, 0, 151, true, true},   {0, -151, 0, true, true},
        {-151, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.z);
        g.shipCount = 0;
        const int i = test::addShip(g, 0, 1, 0, 0, 0);
        Ship& s = g.ships(i);
        s = Ship{};
        s.classIndex = 1;
        s.life = 100;
        s.moveX = c.x;
        s.moveY = c.y;
        s.moveZ = c.z;
        // The value 77 marks an untouched target, since none of the axis-aligned vectors below
        // leads to that angle.
        s.headingTarget = 77;
        s.pitchTarget = 77;
        steerShips(g);
        EXPECT_EQ(s.headingTarget != 77 || s.pitchTarget != 77, c.steered);
        EXPECT_EQ(s.headingTurn != 0, c.steered);
        updateShips(g);
        EXPECT_EQ(s.speed > 0, c.flies);
    }
}

TEST_F(MovementTest, SteeringAimsAlongTheMoveVector) {
    struct Case {
        int16_t x, y, z;
        int16_t heading, pitch;
    };
    // A level vector gives pitch 360 rather than 0, and straight back gives heading 179 rather
    // than 180. Code that compares these angles has to cope with both.
    const Case cases[] = {
        {100, 0, 0, 90, 360}, {0, 0, 100, 0, 360}, {0, 0, -100, 179, 360}, {0, -100, 0, 0, 90},
    };
    for (const Case& c : cases) {
        g.shipCount = 0;
        const int i = test::addShip(g, 0, 1, 0, 0, 0);
        Ship& s = g.ships(i);
        s.moveX = c.x;
        s.moveY = c.y;
        s.moveZ = c.z;
        s.headingTurn = s.pitchTurn = 0;
        steerShips(g);
        EXPECT_EQ(s.headingTarget, c.heading);
        EXPECT_EQ(s.pitchTarget, c.pitch);
        // The vector itself is left as it was.
        EXPECT_EQ(s.moveX, c.x);
        EXPECT_EQ(s.moveY, c.y);
        EXPECT_EQ(s.moveZ, c.z);
    }
}

TEST_F(MovementTest, SteeredShipShrinksItsMoveVector) {
    const int i = test::addShip(g, 0, 1, 0, 0, 0);
    Ship& s = g.ships(i);
    s.moveX = 2000;
    s.moveZ = 1000;
    // The distance is about 2236 units, or some 190 frames at speed 12, so 400 frames leave ample
    // time to turn, arrive and coast to rest.
    for (int f = 0; f < 400; ++f) {
        steerShips(g);
        updateShips(g);
    }
    EXPECT_LE(std::abs(s.moveX), 150);
    EXPECT_LE(std::abs(s.moveZ), 150);
    // Up to 150 units per axis may remain on arrival, and the coasting that follows moves the ship
    // without shortening the vector. The tolerance of 160 allows for both.
    EXPECT_NEAR(s.posX, 2000, 160);
    EXPECT_NEAR(s.posZ, 1000, 160);
}

TEST_F(MovementTest, DestroyedShipIsLeftAlone) {
    // Everything is set up so that any processing would show: a one-frame build with ore at hand,
    // a speed that would coast, a turn in progress, and a heading of 10.4 that normalisation would
    // round to 10.
    g.shipClasses(1).isFactory = 1;
    g.shipClasses(2).buildTime = 1;
    g.ore = 100;
    const int i = test::addShip(g, 0, 1, 5, 6, 7);
    Ship& s = g.ships(i);
    s.destroyed = 1;
    s.moveZ = 1000;
    s.speed = 8;
    s.heading = 10.4;
    s.headingTarget = 100;
    s.headingTurn = 1;
    s.building = 1;
    s.buildClass = 2;
    const Ship before = s;
    steerShips(g);
    updateShips(g);
    EXPECT_EQ(s.posX, before.posX);
    EXPECT_EQ(s.posZ, before.posZ);
    EXPECT_EQ(s.speed, before.speed);
    EXPECT_EQ(s.heading, before.heading);
    EXPECT_EQ(s.headingTarget, before.headingTarget);
    EXPECT_EQ(s.buildProgress, 0);
    EXPECT_EQ(g.ore, 100);
    EXPECT_EQ(g.shipCount, 1);
}

TEST_F(MovementTest, RouteIsFlownStepByStep) {
    const int i = test::addShip(g, 0, 1, 0, 0, 0);
    Ship& s = g.ships(i);
    // Route steps are numbered from 1 to 5, so index 0 is not filled.
    for (int k = 1; k <= 5; ++k) {
        s.routeX[k] = static_cast<int16_t>(10 * k);
        s.routeY[k] = static_cast<int16_t>(-k);
        s.routeZ[k] = static_cast<int16_t>(k);
    }
    s.routeActive = 1;
    // A routeStep of 10 marks a route that has not begun; the next update loads step 1.
    s.routeStep = 10;
    // Route steps this small never make the ship move, so each frame loads the next.
    struct Frame {
        int16_t step, active, moveX;
    };
    // Loading the fifth step ends the route in the same frame: routeStep and routeActive drop to 0
    // while the move vector keeps the values of step 5.
    const Frame frames[] = {{1, 1, 10}, {2, 1, 20}, {3, 1, 30}, {4, 1, 40}, {0, 0, 50}, {0, 0, 50}};
    for (const Frame& f : frames) {
        updateShips(g);
        EXPECT_EQ(s.routeStep, f.step);
        EXPECT_EQ(s.routeActive, f.active);
        EXPECT_EQ(s.moveX, f.moveX);
    }
    EXPECT_EQ(s.moveY, -5);
    EXPECT_EQ(s.moveZ, 5);
}

TEST_F(MovementTest, RouteLoadedWhileMovingIsShrunkAtOnce) {
    const int i = test::addShip(g, 0, 1, 0, 0, 0);
    Ship& s = g.ships(i);
    s.moveZ = 1000;
    s.routeZ[1] = 500;
    s.routeZ[2] = 900;
    s.routeActive = 1;
    s.routeStep = 10;
    updateShips(g);
    // The start loads step 1 whatever m is; this frame's flight comes off it.
    EXPECT_EQ(s.routeStep, 1);
    // The old vector of 1000 made the ship count as moving, so the first 4 units come off the
    // newly loaded 500. The next frame flies at speed 8, which gives 488.
    EXPECT_EQ(s.moveZ, 496);
    // While moving, step 2 is not loaded.
    updateShips(g);
    EXPECT_EQ(s.routeStep, 1);
    EXPECT_EQ(s.moveZ, 488);
}

TEST_F(MovementTest, RouteStartedAtRestIsFlownFromTheNextFrame) {
    const int i = test::addShip(g, 0, 1, 0, 0, 0);
    Ship& s = g.ships(i);
    s.routeZ[1] = 1000;
    s.routeActive = 1;
    s.routeStep = 10;
    updateShips(g);
    // The ship was not moving when the frame's test was made.
    EXPECT_EQ(s.moveZ, 1000);
    EXPECT_EQ(s.speed, 0);
    updateShips(g);
    EXPECT_EQ(s.speed, 4);
    EXPECT_EQ(s.moveZ, 996);
}

// Position and vector both wrap: 32765 + 4 = 32769 becomes -32767, and -32766 - 4 = -32770 becomes
// 32766.
TEST_F(MovementTest, SumsWrapAtSixteenBits) {
    const int i = test::addShip(g, 0, 1, 0, 0, 32765);
    Ship& s = g.ships(i);
    s.moveZ = -32766;  // moving: heading 0 flies along +z at speed 4
    updateShips(g);
    EXPECT_EQ(s.posZ, -32767);
    EXPECT_EQ(s.moveZ, 32766);
}

}  // namespace
}  // namespace vx
