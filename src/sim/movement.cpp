// Steering and movement: ships turn toward their move vector at their class
// rates, fly it down until every component is within +-150, then coast to rest.
#include "sim/movement.h"

#include <cstdint>

#include "base/angles.h"
#include "core/game.h"
#include "base/numbers.h"
#include "sim/production.h"

namespace vx {

namespace {

constexpr int kArrived = 150;   // beyond this on any axis a ship is moving
constexpr int kSteerMin = 25;   // beyond this on any axis steering refreshes the targets

bool beyond(const Ship& s, int limit) {
    return s.moveX < -limit || s.moveX > limit || s.moveY < -limit || s.moveY > limit ||
           s.moveZ < -limit || s.moveZ > limit;
}

// One angle's turn: only when it lies outside target +- rate, by direction x rate.
void turnAngle(double& angle, int16_t target, int16_t rate, int16_t direction) {
    const int32_t lo = int32_t{target} - rate;
    const int32_t hi = int32_t{target} + rate;
    if (angle < lo || angle > hi) angle += double(int32_t{direction} * rate);
}

// Rounded to a whole number, remainder by 360 with the dividend's sign.
int32_t wholeDegrees(double angle) { return truncRem(round32(angle), 360); }

void loadRouteStep(Ship& s, int k) {
    s.moveX = s.routeX[k];
    s.moveY = s.routeY[k];
    s.moveZ = s.routeZ[k];
}

void advance(const Game& g, Ship& s, bool shrinkMove) {
    const Point16 d = forwardStep(g, s.speed, static_cast<int16_t>(s.pitch),
                                  static_cast<int16_t>(s.heading));
    s.posX = add16(s.posX, d.x);
    s.posY = add16(s.posY, d.y);
    s.posZ = add16(s.posZ, d.z);
    if (shrinkMove) {
        s.moveX = sub16(s.moveX, d.x);
        s.moveY = sub16(s.moveY, d.y);
        s.moveZ = sub16(s.moveZ, d.z);
    }
}

}  // namespace

int16_t turnDirection(int16_t current, int16_t target) {
    // Counts steps upward from current until target is one step away; more than
    // 180 steps means turning down is shorter. Targets come from the direction
    // operations (0..360), for which the loop always ends; the cap only keeps a
    // target outside -1..360 from hanging the game (it then counts as "down").
    constexpr int32_t kCap = 65536 + 360;
    int32_t a = current;
    int32_t n = 0;
    while (n < kCap) {
        ++n;
        ++a;
        if (a > 359) a = 0;
        if (target == a + 1 || target == a - 1) break;
    }
    return n > 180 ? int16_t{-1} : int16_t{1};
}

Point16 forwardStep(const Game& g, int16_t speed, int16_t pitch, int16_t heading, bool shotForm) {
    const Point16 a = rotatePoint(g.cosTable, 0, 0, speed, pitch, 0, 0);
    const Point16 b = rotatePoint(g.cosTable, a, 0, heading, 0);
    // A ship keeps y from the pitch turn alone; a shot takes it from the heading
    // turn too, so the two can differ by one unit.
    return {b.x, shotForm ? b.y : a.y, b.z};
}

void steerShips(Game& g) {
    const int16_t count = g.shipCount;
    for (int i = 1; i <= count; ++i) {
        Ship& s = g.ships(i);
        if (s.destroyed == 1 || !beyond(s, kSteerMin)) continue;
        // Working copy: the direction operations halve and rotate it in place.
        int16_t vx = s.moveX, vy = s.moveY, vz = s.moveZ;
        s.headingTarget = vectorHeading(vx, vy, vz);
        s.headingTurn = turnDirection(round16(s.heading), s.headingTarget);
        int16_t headingCopy = s.headingTarget;
        s.pitchTarget = vectorElevation(g.cosTable, vx, vy, vz, headingCopy);
        s.pitchTurn = turnDirection(round16(s.pitch), s.pitchTarget);
    }
}

void updateShips(Game& g) {
    // Taken once: a ship built in this pass is first updated in the next frame.
    const int16_t count = g.shipCount;
    for (int i = 1; i <= count; ++i) {
        if (g.ships(i).destroyed == 1) continue;
        productionStep(g, static_cast<int16_t>(i));

        Ship& s = g.ships(i);
        const ShipClass& cls = g.shipClasses(s.classIndex);
        turnAngle(s.pitch, s.pitchTarget, cls.pitchRate, s.pitchTurn);
        turnAngle(s.heading, s.headingTarget, cls.headingRate, s.headingTurn);

        int32_t heading = wholeDegrees(s.heading);
        int32_t pitch = wholeDegrees(s.pitch);
        if (pitch < 0) pitch += 360;
        if (heading < 0) heading += 360;
        s.heading = heading;
        s.pitch = pitch;

        // Decided before the route may load a new vector: a vector loaded below
        // is flown (or not) from the next frame's test on.
        const bool moving = beyond(s, kArrived);

        if (!moving && s.routeActive == 1) {
            switch (s.routeStep) {
                case 1: loadRouteStep(s, 2); s.routeStep = 2; break;
                case 2: loadRouteStep(s, 3); s.routeStep = 3; break;
                case 3: loadRouteStep(s, 4); s.routeStep = 4; break;
                case 4:
                    loadRouteStep(s, 5);
                    s.routeStep = 0;
                    s.routeActive = 0;
                    break;
                default: break;
            }
        }
        if (s.routeActive == 1 && s.routeStep == kRoutePlanned) {
            loadRouteStep(s, 1);
            s.routeStep = 1;
        }

        if (!moving && s.speed > 0) {
            s.speed = sub16(s.speed, cls.acceleration);
            if (s.speed < 0) s.speed = 0;
            advance(g, s, false);
        }
        if (moving) {
            // No clamp at the top: the speed may overshoot topSpeed by up to
            // acceleration - 1 and then stays there.
            if (s.speed < cls.topSpeed) s.speed = add16(s.speed, cls.acceleration);
            advance(g, s, true);
        }
    }
}

}  // namespace vx
