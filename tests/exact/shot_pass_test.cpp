// The shot pass with its per-pass ship sets (ships by place on each axis, the
// living, those with life left, the sides) against the plain pass, its reference,
// which tests every ship for every shot: the same ships, shots and shots drawn
// after every frame, and the same stop where a read leaves a table, for fleets
// at close range and for wild records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/stop.h"
#include "core/game.h"
#include "sim/movement.h"
#include "sim/shots.h"
#include "support/game_fixture.h"
#include "support/dice.h"

namespace vx {
namespace {

// ---------------------------------------------------------------- the plain pass

bool plainInside(int16_t p, int16_t centre, int16_t half) {
    // Both bounds are open and worked out in 32 bits, so a box near the end of the 16-bit range
    // reaches past it instead of wrapping. With centre 100 and half 80, places 21 to 179 are
    // inside while 20 and 180 are not. A half of zero or less holds nothing.
    return int32_t{centre} - half < p && p < int32_t{centre} + half;
}

// strikes counts the ships struck, so that the cases can show they reach them.
void plainHitTest(Game& g, int16_t i, Shot& shot, int16_t px, int16_t py, int16_t pz, int64_t& strikes) {
    const Ship& firing = g.ships(i);
    // The box is read before any ship is looked at, so a class past the extents table stops the
    // pass even when nothing would be struck. At that point the shot has not moved, aged or been
    // listed for drawing.
    const ModelExtent& ext = g.modelExtent(firing.classIndex);
    // The half sizes come from the firing ship's class, not the target's, so one box serves for
    // the whole loop. The product wraps to 16 bits: an extent of 20 gives 80, but 8192 gives
    // -32768, a box that holds nothing.
    const int16_t ex = mul16(4, ext.extentX), ey = mul16(4, ext.extentY), ez = mul16(4, ext.extentZ);
    // Damage is that of mount 1, whichever mount the shot came from.
    const int16_t damage = g.mounts(firing.classIndex, 1).damage;
    // The loop runs on after a hit, so one shot can strike several ships whose places lie in the
    // box, in rising ship number.
    for (int j = 1; j <= g.shipCount; ++j) {
        if (j == i) continue;
        Ship& s = g.ships(j);
        // The value 1 alone takes a ship out of the test; 2 or -1 leaves it a target. A ship
        // destroyed earlier in the same pass is skipped by later shots, which makes the order of
        // shots matter.
        if (s.destroyed == 1) continue;
        if (!plainInside(px, s.posX, ex) || !plainInside(py, s.posY, ey) || !plainInside(pz, s.posZ, ez)) continue;
        ++strikes;
        // A ship of the shooter's own side loses no life, yet it still counts as struck and still
        // ends the shot.
        if (firing.side != s.side) s.life = sub16(s.life, damage);
        shot.active = 0;
        // This stands outside the test of sides: a ship whose life is already zero or less is
        // destroyed by a friendly hit too, though that hit took nothing from it.
        if (s.life <= 0) {
            s.explosionFrame = 1;
            s.destroyed = 1;
            s.explosionTicks = 0;
        }
    }
}

void plainMoveShot(Game& g, int16_t i, int16_t m, int16_t b, int64_t& strikes) {
    Shot& shot = g.shots(i, m, b);
    // A shot of age 70 is still tested, moved and drawn, and becomes 71; in the next pass it ends
    // here. Such a shot reads no class, box or mount, so it cannot cause a stop in this function.
    if (shot.age > 70) {
        shot.active = 0;
        return;
    }
    // The place before the step is kept, because both the hit test and the draw list use it while
    // the shot's own fields move on below.
    const int16_t px = shot.posX, py = shot.posY, pz = shot.posZ;
    const int16_t c = g.ships(i).classIndex;
    plainHitTest(g, i, shot, px, py, pz, strikes);
    // A shot that has just struck is not held back: it still steps, ages and is drawn this frame,
    // and is passed over from the next frame on because active is 0. Speed, like damage, is read
    // from mount 1.
    const Point16 d = forwardStep(g, g.mounts(c, 1).shotSpeed, shot.pitch, shot.heading, true);
    shot.posX = add16(shot.posX, d.x);
    shot.posY = add16(shot.posY, d.y);
    shot.posZ = add16(shot.posZ, d.z);
    shot.age = add16(shot.age, 1);
    // Listed last, so a shot whose hit test stops the program leaves no entry, while the shots
    // before it keep theirs.
    g.shotsToDraw.push_back({i, m, b, px, py, pz});
}

void plainShotPass(Game& g, int64_t& strikes) {
    g.shotsToDraw.clear();
    // Ships, mounts and barrels are taken in rising order, which fixes who is struck first and the
    // order of the draw list. The shooter's destroyed field is not asked about, so shots of a lost
    // ship fly on. A count of zero or less leaves just the cleared list.
    for (int i = 1; i <= g.shipCount; ++i) {
        const int16_t c = g.ships(i).classIndex;
        // Counts above 4 mounts or 2 barrels are cut to those limits, and zero or negative counts
        // skip the loop. The wild cases draw counts on both sides of these limits.
        const int mounts = std::min<int>(g.shipClasses(c).mountCount, 4);
        for (int m = 1; m <= mounts; ++m) {
            const int barrels = std::min<int>(g.mounts(c, m).barrelCount, 2);
            for (int b = 1; b <= barrels; ++b)
                if (g.shots(i, m, b).active == 1)
                    plainMoveShot(g, static_cast<int16_t>(i), static_cast<int16_t>(m), static_cast<int16_t>(b), strikes);
        }
    }
}

// ---------------------------------------------------------------- comparing

std::string differenceIn(const Ship& a, const Ship& b) {
    // Doubles are compared by their bits, which is stricter than ==: 0.0 and -0.0 count as
    // different, and a NaN equals another with the same bits.
    auto bits = [](double d) {
        uint64_t v;
        std::memcpy(&v, &d, sizeof v);
        return v;
    };
    // The two lists must name the same fields in the same order, since the loop pairs them by
    // index up to the size of the first. The number in the message is the place in the list, from
    // zero: field 3 is life, field 16 is destroyed.
    const int16_t fa[] = {a.posX, a.posY, a.posZ, a.life, a.speed, a.classIndex, a.side, a.pitchTarget,
                          a.headingTarget, a.moveX, a.moveY, a.moveZ, a.headingTurn, a.pitchTurn, a.targetShip,
                          a.routeActive, a.destroyed, a.explosionFrame, a.routeStep, a.explosionTicks,
                          a.buildProgress, a.buildClass, a.building};
    const int16_t fb[] = {b.posX, b.posY, b.posZ, b.life, b.speed, b.classIndex, b.side, b.pitchTarget,
                          b.headingTarget, b.moveX, b.moveY, b.moveZ, b.headingTurn, b.pitchTurn, b.targetShip,
                          b.routeActive, b.destroyed, b.explosionFrame, b.routeStep, b.explosionTicks,
                          b.buildProgress, b.buildClass, b.building};
    for (size_t k = 0; k < std::size(fa); ++k)
        if (fa[k] != fb[k]) return "field " + std::to_string(k) + ": " + std::to_string(fa[k]) + " vs " + std::to_string(fb[k]);
    if (bits(a.pitch) != bits(b.pitch) || bits(a.heading) != bits(b.heading) || bits(a.roll) != bits(b.roll))
        return "angles";
    if (a.routeX != b.routeX || a.routeY != b.routeY || a.routeZ != b.routeZ) return "route";
    return "";
}

// Compares the raw tables in full instead of stopping at shipCount, so a write to a slot outside
// the fleet shows as well. A failed ASSERT leaves this function alone, which is why the tests ask
// HasFatalFailure before they go on.
void expectSame(const Game& fast, const Game& plain, const std::string& what) {
    const auto& sa = fast.ships.raw();
    const auto& sb = plain.ships.raw();
    ASSERT_EQ(sa.size(), sb.size()) << what;
    for (size_t k = 0; k < sa.size(); ++k) {
        const std::string d = differenceIn(sa[k], sb[k]);
        ASSERT_EQ(d, "") << what << ": ship " << k;
    }
    const auto& ta = fast.shots.raw();
    const auto& tb = plain.shots.raw();
    ASSERT_EQ(ta.size(), tb.size()) << what;
    for (size_t k = 0; k < ta.size(); ++k) {
        const Shot &a = ta[k], &b = tb[k];
        ASSERT_TRUE(a.posX == b.posX && a.posY == b.posY && a.posZ == b.posZ && a.pitch == b.pitch &&
                    a.heading == b.heading && a.active == b.active && a.age == b.age)
            << what << ": shot slot " << k;
    }
    // The draw lists must agree in order as well as in content, entry by entry.
    ASSERT_EQ(fast.shotsToDraw.size(), plain.shotsToDraw.size()) << what;
    for (size_t k = 0; k < fast.shotsToDraw.size(); ++k) {
        const ShotToDraw &a = fast.shotsToDraw[k], &b = plain.shotsToDraw[k];
        ASSERT_TRUE(a.ship == b.ship && a.mount == b.mount && a.barrel == b.barrel && a.x == b.x && a.y == b.y &&
                    a.z == b.z)
            << what << ": shot drawn " << k;
    }
}

// Runs frames of the shot pass both ways from the same records; a stop must come
// in both, after the same changes. Counts the plain pass's strikes and stops.
struct PassRun {
    test::TestGame tg;
    // Bound to the member above, so tg has to be declared first.
    Game& g = tg.g;
    int64_t struck = 0, stops = 0;

    void frames(int n, const std::string& what) {
        for (int f = 0; f < n; ++f) {
            // The plain pass gets a fresh copy of the records before the fast pass changes them.
            // Both therefore start each frame equal, and the fast pass's result is what the next
            // frame starts from.
            auto plain = std::make_unique<Game>(g);
            bool fastStopped = false, plainStopped = false;
            try {
                updateShotsInFlight(g);
            } catch (const ProgramStop& s) {
                fastStopped = s.message == kSubscriptOutOfRange;
            }
            try {
                plainShotPass(*plain, struck);
            } catch (const ProgramStop& s) {
                plainStopped = s.message == kSubscriptOutOfRange;
            }
            const std::string at = what + ", frame " + std::to_string(f);
            ASSERT_EQ(fastStopped, plainStopped) << at;
            stops += plainStopped;
            // Compared after a stop too: the changes made before it, such as lives lost and shots
            // moved, must be the same in both.
            expectSame(g, *plain, at);
            // No frame follows a stop, so one call adds at most 1 to stops.
            if (plainStopped) return;
        }
    }
};

// Classes 1..4 with four mounts of two barrels; boxes and damage per case.
void arm(Game& g, Dice& d, bool wild) {
    for (int c = 1; c <= 4; ++c) {
        g.shipClasses(c).mountCount = static_cast<int16_t>(wild ? d.range(-1, 6) : 4);
        for (int m = 1; m <= kMaxMounts; ++m) {
            WeaponMount& w = g.mounts(c, m);
            w.barrelCount = static_cast<int16_t>(wild ? d.range(-1, 3) : 2);
            w.shotSpeed = static_cast<int16_t>(wild ? d.any16() : d.range(5, 40));
            // Tame damage is 5 to 8 by class. Wild damage may be negative, which gives the struck
            // ship life, or large enough to wrap it.
            w.damage = static_cast<int16_t>(wild ? (d.next() % 4 == 0 ? d.any16() : d.range(-3, 40)) : 4 + c);
        }
        // Multiplied by 4, these give half sizes of 80, 40 and 120 for odd classes and 320, 320
        // and 480 for even ones.
        g.modelExtent(c) = c % 2 ? ModelExtent{20, 10, 30} : ModelExtent{80, 80, 120};
        if (wild) {
            // Chosen for what multiplying by 4 does in 16 bits: 8191 gives 32764, the widest box,
            // 8192 and -8192 give -32768, 16383 and 32767 give -4, and -32768 gives 0.
            const int16_t edges[] = {0, 1, -1, 8191, 8192, 16383, -8192, 32767, -32768};
            auto e = [&] { return d.next() % 3 == 0 ? edges[d.range(0, 8)] : static_cast<int16_t>(d.range(1, 200)); };
            // A braced list is evaluated left to right, so the dice are drawn in a fixed order and
            // a seed gives the same boxes with any compiler.
            g.modelExtent(c) = {e(), e(), e()};
        }
    }
}

TEST(ExactShotPass, FleetsAtCloseRangeStrikeAsThePlainPassDoes) {
    // The crowded fleet: ten rows of ten with boxes that hold most of it, every
    // slot in flight, for ten frames while ships fall.
    for (int layout = 0; layout < 4; ++layout) {
        PassRun run;
        Game& g = run.g;
        test::sizeTables(g, 4);
        Dice d(static_cast<uint64_t>(layout + 1));
        arm(g, d, false);
        const int count = layout == 3 ? 64 : kMaxShips;
        g.shipCount = static_cast<int16_t>(count);
        for (int i = 1; i <= count; ++i) {
            Ship& s = g.ships(i);
            // Columns run from -5 to 4, so x goes from -350 to 280 at 70 apart. Layout 1 packs
            // them 20 apart, from -100 to 80, and more ships share a box.
            s.posX = static_cast<int16_t>(((i - 1) % 10 - 5) * (layout == 1 ? 20 : 70));
            s.posY = static_cast<int16_t>(((i - 1) / 10 - 5) * 45 + 700);
            s.posZ = static_cast<int16_t>(1400 + (i % 7) * 20);
            s.classIndex = static_cast<int16_t>(1 + i % 4);
            // Layout 2 lets ships start with no life left though not destroyed, the case where a
            // friendly hit destroys.
            s.life = static_cast<int16_t>(layout == 2 ? d.range(-5, 60) : 100);
            s.side = static_cast<int16_t>(layout == 2 ? d.range(0, 2) : i % 2);
            // About one ship in eleven starts destroyed: it cannot be struck, but its shots still
            // fly.
            s.destroyed = static_cast<int16_t>(d.next() % 11 == 0);
            for (int m = 1; m <= 4; ++m)
                for (int b = 1; b <= 2; ++b)
                    g.shots(i, m, b) = {add16(s.posX, d.range(-150, 150)), add16(s.posY, d.range(-150, 150)),
                                        add16(s.posZ, d.range(-200, 200)), static_cast<int16_t>(d.range(-30, 30)),
                                        static_cast<int16_t>(d.range(0, 359)), 1, static_cast<int16_t>(d.range(0, 71))};
        }
        run.frames(10, "layout " + std::to_string(layout));
        if (::testing::Test::HasFatalFailure()) return;
        // Guards the test itself: two passes that struck nothing would agree without showing
        // anything.
        EXPECT_GT(run.struck, 500) << "layout " << layout;
    }
}

TEST(ExactShotPass, WildRecordsStrikeAndStopAsThePlainPassDoes) {
    // Any 16-bit places, boxes of any size (wrapping when multiplied by 4, empty,
    // reaching past the coordinate range), any life, damage, side and destroyed
    // value; ships piled on one place; shots on the box edges exactly.
    int64_t struck = 0;
    for (int round = 0; round < 300; ++round) {
        PassRun run;
        Game& g = run.g;
        test::sizeTables(g, 4);
        Dice d(static_cast<uint64_t>(round) * 7919 + 3);
        arm(g, d, true);
        const int counts[] = {1, 2, 63, 64, 65, 99, 100, d.range(1, 100)};
        // Counts repeat every 8 rounds and spreads every 3, so each count meets each spread within
        // 24 rounds.
        const int count = counts[round % 8];
        g.shipCount = static_cast<int16_t>(count);
        const int16_t spots[] = {-32768, -32767, -1, 0, 1, 32766, 32767};
        // The widest spread gives -32767 to 32768, and the last wraps to -32768, so any 16-bit
        // place can come up. The others give -200 to 200 and -1 to 2, the last piling ships on a
        // few places.
        const int spread = round % 3 == 0 ? 65535 : round % 3 == 1 ? 400 : 3;
        for (int i = 1; i <= count; ++i) {
            Ship& s = g.ships(i);
            auto place = [&] {
                if (d.next() % 6 == 0) return spots[d.range(0, 6)];
                return wrap16(d.range(0, spread) - spread / 2);
            };
            s.posX = place();
            s.posY = place();
            s.posZ = place();
            s.classIndex = static_cast<int16_t>(d.range(1, 4));
            s.life = d.next() % 5 == 0 ? d.any16() : static_cast<int16_t>(d.range(-3, 30));
            const int16_t sides[] = {0, 1, 2, -1, 32767};
            // Odd rounds use sides 0 and 1; even rounds may draw any of the five values.
            s.side = sides[d.range(0, round % 2 ? 1 : 4)];
            const int16_t destroyed[] = {0, 0, 0, 1, 2, -1};
            s.destroyed = destroyed[d.range(0, 5)];
        }
        for (int i = 1; i <= count; ++i) {
            for (int m = 1; m <= 4; ++m)
                for (int b = 1; b <= 2; ++b) {
                    // Near another ship, often on its box's edge (half size
                    // exactly, or one unit inside it).
                    const Ship& t = g.ships(d.range(1, count));
                    // The shooter's class, not that of ship t, since the hit test takes its box
                    // from the firing ship.
                    const ModelExtent& e = g.modelExtent(g.ships(i).classIndex);
                    auto near = [&](int16_t c, int16_t extent) {
                        const int half = mul16(4, extent);
                        switch (d.range(0, 4)) {
                            // Exactly half a box away is a miss on the upper side, while the next
                            // case is the lowest place still inside. An off-by-one in either bound
                            // would show here.
                            case 0: return wrap16(c + half);
                            case 1: return wrap16(c - half + 1);
                            case 2: return wrap16(c + d.range(-half, half));
                            case 3: return d.any16();
                            default: return c;
                        }
                    };
                    g.shots(i, m, b) = {near(t.posX, e.extentX), near(t.posY, e.extentY), near(t.posZ, e.extentZ),
                                        d.any16(), d.any16(), static_cast<int16_t>(d.next() % 4 ? 1 : d.range(0, 2)),
                                        static_cast<int16_t>(d.range(60, 72))};
                }
        }
        run.frames(3, "wild round " + std::to_string(round));
        if (::testing::Test::HasFatalFailure()) return;
        struck += run.struck;
    }
    // Summed over the rounds, because a single round may rightly strike nothing: a fleet of one
    // has no other ship to hit.
    EXPECT_GT(struck, 2000);
}

TEST(ExactShotPass, FleetsEitherSideOfTheSortsSizeBoundStrikeAsThePlainPass) {
    // Ships are put in order one way up to 48 ships and another way above: fleets
    // of 47 to 50 ships on few places (many equal coordinates), on any 16-bit
    // place and across the sign of the coordinates, with shots on and around them.
    int64_t struck = 0;
    for (int count = 47; count <= 50; ++count)
        for (int spread : {3, 400, 65535}) {
            PassRun run;
            Game& g = run.g;
            test::sizeTables(g, 4);
            Dice d(static_cast<uint64_t>(count * 100000 + spread));
            arm(g, d, false);
            g.shipCount = static_cast<int16_t>(count);
            for (int i = 1; i <= count; ++i) {
                Ship& s = g.ships(i);
                auto place = [&] { return wrap16(d.range(0, spread) - spread / 2); };
                s.posX = place();
                s.posY = place();
                s.posZ = place();
                s.classIndex = static_cast<int16_t>(d.range(1, 4));
                s.life = static_cast<int16_t>(d.range(-3, 30));
                s.side = static_cast<int16_t>(d.range(-1, 2));
            }
            for (int i = 1; i <= count; ++i)
                for (int m = 1; m <= 4; ++m)
                    for (int b = 1; b <= 2; ++b) {
                        const Ship& t = g.ships(d.range(1, count));
                        // The offsets reach 10 past the small box's half sizes of 80, 40 and 120,
                        // so shots fall on both sides of its faces.
                        g.shots(i, m, b) = {add16(t.posX, d.range(-90, 90)), add16(t.posY, d.range(-50, 50)),
                                            add16(t.posZ, d.range(-130, 130)), d.any16(), d.any16(), 1,
                                            static_cast<int16_t>(d.range(0, 70))};
                    }
            run.frames(3, "count " + std::to_string(count) + " spread " + std::to_string(spread));
            if (::testing::Test::HasFatalFailure()) return;
            struck += run.struck;
        }
    EXPECT_GT(struck, 500);
}

TEST(ExactShotPass, FirstAndLastShipAndTheWordEdgesAreStruck) {
    // One shooter and targets at single places: hits on ship 1, on the last ship
    // and on ships 63, 64 and 65 (either side of a 64-ship word of the sets).
    for (int count : {2, 63, 64, 65, 100}) {
        // When count is 63, 64 or 65 it repeats a value in the list, and that case simply runs
        // twice.
        for (int shooter : {1, 63, 64, 65, count}) {
            if (shooter > count) continue;
            for (int target : {1, 63, 64, 65, count}) {
                if (target > count || target == shooter) continue;
                PassRun run;
                Game& g = run.g;
                test::sizeTables(g, 4);
                Dice d(static_cast<uint64_t>(count * 10000 + shooter * 100 + target));
                arm(g, d, false);
                g.shipCount = static_cast<int16_t>(count);
                for (int i = 1; i <= count; ++i) {
                    Ship& s = g.ships(i);
                    // Ship 1 stands at -29400 and ship 100 at 30000, so the row fits in 16 bits
                    // without wrapping.
                    s.posX = static_cast<int16_t>(i * 600 - 30000);  // 600 apart: a box holds one ship
                    s.posY = s.posZ = 0;
                    s.classIndex = 1;
                    s.life = 10;
                    // A target of the same parity as the shooter is on its side: it is struck but
                    // keeps its life.
                    s.side = static_cast<int16_t>(i % 2);
                }
                const Ship& t = g.ships(target);
                // Mount 1 on the target, mount 2 just outside its box, mount 3 just inside.
                g.shots(shooter, 1, 1) = {t.posX, t.posY, t.posZ, 0, 0, 1, 0};
                // The half size is 80 and the bound is open, so 80 away misses and 79 away, on the
                // other side, hits.
                g.shots(shooter, 2, 1) = {add16(t.posX, 80), t.posY, t.posZ, 0, 0, 1, 0};
                g.shots(shooter, 3, 1) = {add16(t.posX, -79), t.posY, t.posZ, 0, 0, 1, 0};
                run.frames(4, "count " + std::to_string(count) + " shooter " + std::to_string(shooter) +
                                  " target " + std::to_string(target));
                if (::testing::Test::HasFatalFailure()) return;
                // Mounts 1 and 3 both strike in the first frame. An enemy's life goes from 10 to 5
                // to 0, so it is still a target when the second shot arrives.
                EXPECT_GE(run.struck, 2);
            }
        }
    }
}

TEST(ExactShotPass, FlightStepsOfAnyPitchAndHeadingAsThePlainPass) {
    // Wild pitches and headings, with angles either side of 0..359 and those
    // that read entries 0, 89, 90, 269, 270 and 359.
    const int16_t edges[] = {-32768, -361, -360, -1, 0, 1, 89, 90, 179, 180, 269, 270, 271, 359, 360, 32767};
    {
        PassRun run;
        Game& g = run.g;
        test::sizeTables(g, 4);
        Dice d(100);
        arm(g, d, false);
        g.shipCount = kMaxShips;
        for (int i = 1; i <= kMaxShips; ++i) {
            Ship& s = g.ships(i);
            s.posX = static_cast<int16_t>(((i - 1) % 10 - 5) * 70);
            s.posY = static_cast<int16_t>(((i - 1) / 10 - 5) * 45 + 700);
            s.posZ = static_cast<int16_t>(1400 + (i % 7) * 20);
            s.classIndex = static_cast<int16_t>(1 + i % 4);
            s.life = 100;
            s.side = static_cast<int16_t>(i % 2);
            for (int m = 1; m <= 4; ++m)
                for (int b = 1; b <= 2; ++b) {
                    // About a third of the angles are any 16-bit value; the rest come from the
                    // edges.
                    auto angle = [&] { return d.next() % 3 == 0 ? d.any16() : edges[d.range(0, 15)]; };
                    g.shots(i, m, b) = {add16(s.posX, d.range(-150, 150)), add16(s.posY, d.range(-150, 150)),
                                        add16(s.posZ, d.range(-200, 200)), angle(), angle(), 1,
                                        static_cast<int16_t>(d.range(0, 60))};
                }
        }
        run.frames(3, "edge angles");
        if (::testing::Test::HasFatalFailure()) return;
        // Two passes stopping alike would also compare equal, so this makes sure the angles were
        // really flown.
        EXPECT_EQ(run.stops, 0);
    }
}

TEST(ExactShotPass, EmptyAndFullFleetsAndClassesPastTheExtentsAsThePlainPass) {
    struct Case {
        int tableSize;
        int16_t count;
        int16_t badClass;  // a ship whose class has no box: its shot stops the program
        bool expired = false;  // ...unless its shots are all too old to reach the test
    };
    // No ships, negative counts, a full table, and a class past the extents table.
    const Case cases[] = {{100, 0, 0}, {100, -5, 0}, {100, 100, 0}, {100, 100, 7}, {100, 50, 7}, {100, 50, 7, true}};
    for (const Case& c : cases) {
        PassRun run;
        Game& g = run.g;
        test::sizeTables(g, 4);
        // Makes class 7 the first one without a box.
        g.modelExtent.size(6);  // classes 5 and 6 have a box too
        g.ships.size(c.tableSize);
        g.shots.size(c.tableSize, 10, 3);
        Dice d(static_cast<uint64_t>(c.tableSize * 70000 + c.count + c.badClass));
        arm(g, d, false);
        g.shipCount = c.count;
        // A negative count stays negative here, so no ship or shot is filled in.
        const int inTable = std::min<int>(c.count, c.tableSize);
        for (int i = 1; i <= inTable; ++i) {
            Ship& s = g.ships(i);
            s.posX = static_cast<int16_t>(d.range(-300, 300));
            s.posY = static_cast<int16_t>(d.range(-300, 300));
            s.posZ = static_cast<int16_t>(d.range(-300, 300));
            s.classIndex = static_cast<int16_t>(1 + i % 4);
            s.life = static_cast<int16_t>(d.range(1, 30));
            s.side = static_cast<int16_t>(i % 2);
            for (int m = 1; m <= 4; ++m)
                for (int b = 1; b <= 2; ++b)
                    g.shots(i, m, b) = {static_cast<int16_t>(d.range(-300, 300)), static_cast<int16_t>(d.range(-300, 300)),
                                        static_cast<int16_t>(d.range(-300, 300)), 0, 0, 1, 0};
        }
        if (c.badClass != 0 && inTable >= 30) {
            // Class 7 gets an entry in these two tables, so its counts can be read and the stop
            // comes from the box in the hit test, not earlier.
            g.shipClasses.size(c.badClass);
            g.mounts.size(c.badClass, kMaxMounts);
            arm(g, d, false);
            g.shipClasses(c.badClass).mountCount = 1;
            g.mounts(c.badClass, 1).barrelCount = 1;
            // Ships 1 to 29 fly their shots before the stop, so the comparison covers a pass that
            // is partly done.
            g.ships(30).classIndex = c.badClass;
            // At 71 the shot ends before its box is read, so the same class causes no stop.
            if (c.expired) g.shots(30, 1, 1).age = 71;
        }
        run.frames(3, "table " + std::to_string(c.tableSize) + " count " + std::to_string(c.count) + " class " +
                          std::to_string(c.badClass));
        if (::testing::Test::HasFatalFailure()) return;
        const bool stops = c.count > c.tableSize || (c.badClass != 0 && !c.expired);
        EXPECT_EQ(run.stops, stops ? 1 : 0) << c.tableSize << " " << c.count;
    }
}

}  // namespace
}  // namespace vx
