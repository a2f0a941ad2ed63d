// Byte-identity of the renderer, the raster primitives and the shot pass.
//
// Each case hashes what the code computes (layers 1 and 3, the ship and shot
// tables, the draw order, the face list, the screen positions, the extents and
// the shots drawn) and compares the hash with the one the plain implementation
// gave before any fast path was written. A fast path (shift for a division,
// stepped edges and texels, caches across frames) must leave every one of
// these bytes as it was; a mismatch here means it does not.
//
// The primitives are drawn one at a time on a cleared layer and the whole layer
// hashed, so a pixel that a later primitive would cover still counts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "base/angles.h"
#include "base/numbers.h"
#include "core/game.h"
#include "platform/raster.h"
#include "sim/shots.h"
#include "support/game_fixture.h"
#include "view/ships.h"
#include "view/shots.h"
#include "view/stars.h"
#include "support/dice.h"

namespace vx {
namespace {

// 64-bit FNV-1a over values fed byte by byte; layers a word at a time.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    void addReal(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        add(bits);
    }
    void addLayer(const Layer& l) {
        for (size_t i = 0; i < l.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, l.data() + i, 8);
            h = (h ^ w) * 1099511628211ull;
            h ^= h >> 29;
        }
    }
};

// ---------------------------------------------------------------- numbers

// The plain forms the fast ones replace: floor and fmod for the rounding, a
// 64-bit division for each of the rotation's quotients.
double plainRoundHalfEven(double v) {
    double r = std::floor(v);
    double diff = v - r;
    if (diff > 0.5) return r + 1.0;
    if (diff < 0.5) return r;
    return std::fmod(r, 2.0) == 0.0 ? r : r + 1.0;
}

Point16 plainRotatePoint(const CosTable& t, int16_t x, int16_t y, int16_t z, int16_t a, int16_t b, int16_t c) {
    auto norm = [](int v) { return static_cast<int16_t>((v % 360 + 360) % 360); };
    auto cs = [&](int16_t d) { return t(norm(d)); };
    auto ns = [&](int16_t d) { return t((norm(d) + 90) % 360); };
    auto q = [](int64_t sum) { return wrap16(sum / 1024); };
    const int64_t ca = cs(a), na = ns(a), cb = cs(b), nb = ns(b), cc = cs(c), nc = ns(c);
    const int16_t x1 = q(x * cb - z * nb), z1 = q(x * nb + z * cb);
    const int16_t rz = q(z1 * ca - y * na), z2 = q(z1 * na + y * ca);
    return {q(x1 * cc + z2 * nc), q(z2 * cc - x1 * nc), rz};
}

uint64_t bitsOf(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

TEST(ExactNumbers, RoundingAsFloorAndFmodGaveIt) {
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                                  4503599627370495.5, -4503599627370495.5, 4503599627370496.0, 4503599627370497.0,
                                  -4503599627370497.0, 9007199254740993.0, 1e300, -1e300, 5e-324, -5e-324,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    Dice d(99);
    for (int i = 0; i < 20000; ++i) {
        const double whole = static_cast<double>(static_cast<int32_t>(d.next() * 2u)) / (1 << (d.next() % 24));
        values.push_back(whole);                                  // halves, quarters, ... exactly
        values.push_back(whole + (d.next() % 1000) / 1000.0);     // and between
        values.push_back(static_cast<double>(d.next()) * d.next() * (d.next() % 2 ? 1 : -1) / 3.0);
    }
    for (double v : values) EXPECT_EQ(bitsOf(roundHalfEven(v)), bitsOf(plainRoundHalfEven(v))) << v;
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(ExactNumbers, RotationAsTheDivisionsGaveIt) {
    CosTable t;
    buildCosTable(t);
    const int16_t edges[] = {-32768, -32767, -16384, -1024, -1023, -1, 0, 1, 1023, 1024, 16383, 32766, 32767};
    Dice d(7);
    auto value = [&] { return d.next() % 2 ? edges[d.next() % std::size(edges)] : static_cast<int16_t>(d.next()); };
    for (int i = 0; i < 200000; ++i) {
        const int16_t x = value(), y = value(), z = value();
        const int16_t a = static_cast<int16_t>(d.next()), b = static_cast<int16_t>(d.range(-400, 800)),
                      c = static_cast<int16_t>(d.next() % 4 ? 0 : d.next());
        ASSERT_EQ(rotatePoint(t, x, y, z, a, b, c), plainRotatePoint(t, x, y, z, a, b, c))
            << x << " " << y << " " << z << " " << a << " " << b << " " << c;
    }
}

// ---------------------------------------------------------------- primitives

// A texture whose texels tell their column and row apart.
Sprite patternTexture(int w = 64, int h = 64) {
    Sprite s;
    s.width = static_cast<int16_t>(w);
    s.height = static_cast<int16_t>(h);
    s.pixels.resize(static_cast<size_t>(w) * h);
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) s.pixels[v * w + u] = static_cast<uint8_t>(1 + (u * 5 + v * 37) % 255);
    return s;
}

// Coordinates near the bounds the arithmetic cares about: the 16-bit range, the
// layer's edges, and the sizes at which 32-bit products and quotients of edge
// and texture terms stop fitting (about 2^15 and 2^16 apart).
const int kEdgeValues[] = {-32768, -32767, -32000, -23170, -16385, -16384, -16383, -11585, -8192, -4096, -1024,
                           -321,   -320,   -200,   -1,     0,      1,      63,     64,     199,   200,   319,
                           320,    321,    1023,   4096,   8191,   11585,  16383,  16384,  23170, 32000, 32766, 32767};

int edgeValue(Dice& d) {
    int v = kEdgeValues[d.next() % std::size(kEdgeValues)];
    return v + d.range(-2, 2);  // and their neighbours (beyond 16 bits too: the primitives wrap)
}

// How a primitive's coordinates are drawn: the whole 16-bit range, around the
// screen, small shapes on it, the bounds above, or triangles over the screen
// whose doubled area lies within a few units of the largest the textured fill
// steps in fixed point (twice the doubled area up to 2^32 / 519: 4 137 733).
enum class Spread { Whole, Around, Small, Bounds, FixedPointLimit };
constexpr int kFixedPointArea = 4137733;

struct Coords {
    int x[3], y[3], u[3], v[3];
};

Coords coords(Dice& d, Spread s) {
    Coords c{};
    if (s == Spread::FixedPointLimit) {
        // a, b = a + (w, 1), c = a + (m, h): doubled area w * h - m.
        const int target = kFixedPointArea + d.range(-3, 3), w = d.range(1500, 3000), h = target / w + 1;
        const int m = w * h - target, ax = -d.range(0, 600), ay = -d.range(0, 1200);
        const bool flip = d.next() % 2;
        c.x[0] = ax, c.y[0] = ay;
        c.x[flip ? 2 : 1] = ax + w, c.y[flip ? 2 : 1] = ay + 1;
        c.x[flip ? 1 : 2] = ax + m, c.y[flip ? 1 : 2] = ay + h;
        for (int k = 0; k < 3; ++k) {
            c.u[k] = d.next() % 2 ? edgeValue(d) : d.range(-300, 300);
            c.v[k] = d.next() % 2 ? edgeValue(d) : d.range(-300, 300);
        }
        return c;
    }
    const int cx = d.range(-40, 360), cy = d.range(-40, 240), r = d.range(1, 40);
    for (int k = 0; k < 3; ++k) {
        switch (s) {
            case Spread::Whole:
                c.x[k] = d.range(-32768, 32767);
                c.y[k] = d.range(-32768, 32767);
                break;
            case Spread::Around:
                c.x[k] = d.range(-700, 1000);
                c.y[k] = d.range(-500, 700);
                break;
            case Spread::Small:
                c.x[k] = cx + d.range(-r, r);
                c.y[k] = cy + d.range(-r, r);
                break;
            case Spread::Bounds:
            case Spread::FixedPointLimit:  // made above
                c.x[k] = d.next() % 3 == 0 ? d.range(-50, 370) : edgeValue(d);
                c.y[k] = d.next() % 3 == 0 ? d.range(-50, 250) : edgeValue(d);
                break;
        }
        if (s == Spread::Whole || s == Spread::Bounds) {
            c.u[k] = d.next() % 2 ? edgeValue(d) : d.range(-32768, 32767);
            c.v[k] = d.next() % 2 ? edgeValue(d) : d.range(-32768, 32767);
        } else {
            c.u[k] = d.range(-70, 130);
            c.v[k] = d.range(-70, 130);
        }
    }
    return c;
}

// Draws count primitives one by one, each alone on a cleared layer, and hashes
// every layer.
uint64_t hashPrimitives(uint64_t seed, Spread spread, int count, const std::function<void(Layer&, const Coords&, int)>& draw) {
    Dice d(seed);
    auto layer = std::make_unique<Layer>();
    Hash h;
    for (int i = 0; i < count; ++i) {
        const Coords c = coords(d, spread);
        layer->fill(0);
        draw(*layer, c, 1 + i % 255);
        h.addLayer(*layer);
    }
    return h.h;
}

struct PrimitiveCase {
    const char* name;
    Spread spread;
    int count;
    uint64_t textured, textured20x30, flat, line;
};

// Recorded from the plain implementation (64-bit divisions at every row and
// pixel, no stepping).
const PrimitiveCase kPrimitiveCases[] = {
    {"whole 16-bit range", Spread::Whole, 3000,
     17997753634081406663ull, 733805252568323874ull, 1438217876934080400ull, 1372441872249307234ull},
    {"around the screen", Spread::Around, 3000,
     10542454180339635929ull, 7900379817177090310ull, 9677535660386691954ull, 18407648339432286586ull},
    {"small on screen", Spread::Small, 4000,
     15811500084737864781ull, 13771145197153170198ull, 13863118354923568052ull, 4434661853895637255ull},
    {"at the fixed-point limit", Spread::FixedPointLimit, 400,
     17402436246186112020ull, 8563795492588506602ull, 4519701698543170271ull, 14577688208315388963ull},
    {"at the bounds", Spread::Bounds, 4000,
     14168535760928455828ull, 2373249803151571157ull, 15827656657831899587ull, 7164630983760588816ull},
};

TEST(ExactPrimitives, EveryPixelAsThePlainImplementationDrewIt) {
    const Sprite texture = patternTexture();
    const Sprite odd = patternTexture(20, 30);  // read padded with colour 0
    for (const PrimitiveCase& c : kPrimitiveCases) {
        const uint64_t seed = static_cast<uint64_t>(c.spread) * 1000 + 17;
        auto textured = [](const Sprite& t) {
            return [&t](Layer& l, const Coords& p, int) {
                drawTexturedTriangle(l, {p.x[0], p.y[0], p.u[0], p.v[0]}, {p.x[1], p.y[1], p.u[1], p.v[1]},
                                     {p.x[2], p.y[2], p.u[2], p.v[2]}, t);
            };
        };
        EXPECT_EQ(hashPrimitives(seed, c.spread, c.count, textured(texture)), c.textured) << c.name << ": textured";
        EXPECT_EQ(hashPrimitives(seed + 1, c.spread, c.count / 4, textured(odd)), c.textured20x30)
            << c.name << ": textured, 20x30 texture";
        EXPECT_EQ(hashPrimitives(seed + 2, c.spread, c.count,
                                 [](Layer& l, const Coords& p, int colour) {
                                     drawFlatTriangle(l, p.x[0], p.y[0], p.x[1], p.y[1], p.x[2], p.y[2], colour);
                                 }),
                  c.flat)
            << c.name << ": flat";
        EXPECT_EQ(hashPrimitives(seed + 3, c.spread, c.count,
                                 [](Layer& l, const Coords& p, int colour) {
                                     drawLine(l, p.x[0], p.y[0], p.x[1], p.y[1], colour);
                                 }),
                  c.line)
            << c.name << ": line";
    }
}

// ---------------------------------------------------------------- scenes

constexpr int kClasses = 4;

// Four classes of 30 faces (hull panels and double cones), patterned textures,
// stars on their sphere, mounts that fire and hit.
struct Scene : test::TestGame {
    Scene() {
        test::sizeTables(g, kClasses);
        g.starCount = kStarCount;
        g.textureCount = 13;
        g.textureImages.size(13);
        for (int t = 1; t <= 13; ++t) {
            Sprite& s = g.textureImages(t);
            s = patternTexture();
            for (uint8_t& p : s.pixels) p = static_cast<uint8_t>(p + t * 19);
        }
        for (int c = 1; c <= kClasses; ++c) {
            buildModel(c);
            g.shipClasses(c).mountCount = static_cast<int16_t>(c == 4 ? 5 : 4);
            for (int m = 1; m <= kMaxMounts; ++m) {
                WeaponMount& w = g.mounts(c, m);
                w.barrelCount = static_cast<int16_t>(1 + (c + m) % 3);
                w.shotSpeed = static_cast<int16_t>(10 + 7 * c);
                w.shotTexture = static_cast<int16_t>(c == 3 && m == 2 ? 40 : 1 + (c * 3 + m) % 13);
                w.shotSize = static_cast<int16_t>(1 + (c + m) % 2);
                w.damage = static_cast<int16_t>(c * 9);
            }
        }
        g.modelExtent(1) = {20, 10, 30};
        g.modelExtent(2) = {80, 80, 120};
        // Classes 3 and 4 keep an empty box until a selected ship is drawn.
        for (int i = 1; i <= g.starCount; ++i) {
            const Point16 p = rotatePoint(g.cosTable, 0, 0, 100, static_cast<int16_t>(i * 7 % 360),
                                          static_cast<int16_t>(i * 13 % 360), 0);
            g.stars(i) = {p.x, p.y, add16(p.z, 100), static_cast<int16_t>(i % 3)};
        }
    }

    void buildModel(int c) {
        g.modelFaceCount(c) = kMaxFaces;
        const int len = 30 + 10 * c, radius = 12 + 4 * c;
        for (int f = 1; f <= kMaxFaces; ++f) {
            ModelFace& face = g.modelFaces(c, f);
            const int16_t a = static_cast<int16_t>((f - 1) / 2 * 24);
            const Point16 p1 = rotatePoint(g.cosTable, 0, 0, static_cast<int16_t>(radius), 0, a, 0);
            const Point16 p2 = rotatePoint(g.cosTable, 0, 0, static_cast<int16_t>(radius), 0, static_cast<int16_t>(a + 24), 0);
            const int16_t tip = static_cast<int16_t>(f % 2 ? len : -len / 2);
            // Classes 1 and 3 share vertices between faces; 2 and 4 are panels of their own.
            face.vertexX = {0, 0, p1.x, p2.x};
            face.vertexY = {0, static_cast<int16_t>(c % 2 ? 0 : f % 5 - 2), p1.z, p2.z};
            face.vertexZ = {0, tip, static_cast<int16_t>(c % 2 ? 0 : f % 3 * 4), 0};
            face.texU = {0, static_cast<int16_t>(f * 3), 63, static_cast<int16_t>(-f)};
            face.texV = {0, 0, static_cast<int16_t>(f * 5), 127};
            face.texture = static_cast<int16_t>(f == 7 ? 13 : f == 9 && c == 2 ? 31 : 1 + (f + c) % 12);
        }
    }

    int addShip(int c, int side, int x, int y, int z, double heading, double pitch) {
        const int s = ++g.shipCount;
        Ship& ship = g.ships(s);
        ship = Ship{};
        ship.classIndex = static_cast<int16_t>(c);
        ship.side = static_cast<int16_t>(side);
        ship.posX = wrap16(x);
        ship.posY = wrap16(y);
        ship.posZ = wrap16(z);
        ship.heading = heading;
        ship.pitch = pitch;
        // Most ships outlive the shots of the eight frames; every fifth falls to them.
        ship.life = static_cast<int16_t>(s % 5 == 0 ? 20 : 20000);
        return s;
    }

    // Every shot slot the loop visits in flight, from the ship, in its direction.
    void arm(int s, int spread) {
        const Ship& ship = g.ships(s);
        for (int m = 1; m <= kMaxMounts; ++m)
            for (int b = 1; b <= 3; ++b)
                g.shots(s, m, b) = {add16(ship.posX, m * spread), add16(ship.posY, -b * spread), ship.posZ,
                                    round16(ship.pitch + m), round16(ship.heading - b), 1, static_cast<int16_t>((m + b) * 9)};
    }

    uint64_t frameHash() {
        clearLayer(g.screen.back);
        clearLayer(g.screen.pick);
        drawStars(g);
        drawShips(g);
        updateShotsInFlight(g);
        drawShotsInFlight(g);
        Hash h;
        h.addLayer(g.screen.back);
        h.addLayer(g.screen.pick);
        for (int i = 1; i <= kMaxShips; ++i) {
            const Ship& s = g.ships(i);
            for (int16_t v : {s.posX, s.posY, s.posZ, s.life, s.destroyed, s.explosionFrame, s.explosionTicks})
                h.add(static_cast<uint16_t>(v));
            h.addReal(s.pitch);
            h.addReal(s.heading);
            h.add(static_cast<uint64_t>(static_cast<uint32_t>(g.screenPos(i).x)) << 32 |
                  static_cast<uint32_t>(g.screenPos(i).y));
            for (int m = 0; m <= 10; ++m)
                for (int b = 0; b <= 3; ++b) {
                    const Shot& t = g.shots(i, m, b);
                    for (int16_t v : {t.posX, t.posY, t.posZ, t.pitch, t.heading, t.active, t.age})
                        h.add(static_cast<uint16_t>(v));
                }
        }
        for (int k = 1; k <= g.shipCount; ++k) {
            h.add(static_cast<uint16_t>(g.drawOrder(k).depth));
            h.add(static_cast<uint16_t>(g.drawOrder(k).shipIndex));
        }
        for (int f = 1; f <= kMaxFaces; ++f) {
            const FaceListEntry& e = g.faceList(f);
            for (int16_t v : {e.x1, e.y1, e.z1, e.x2, e.y2, e.z2, e.x3, e.y3, e.z3, e.depth, e.faceNumber})
                h.add(static_cast<uint16_t>(v));
        }
        for (int c = 1; c <= 4; ++c) {
            const ModelExtent& e = g.modelExtent(c);
            for (int16_t v : {e.extentX, e.extentY, e.extentZ}) h.add(static_cast<uint16_t>(v));
        }
        for (const ShotToDraw& d : g.shotsToDraw)
            for (int16_t v : {d.ship, d.mount, d.barrel, d.x, d.y, d.z}) h.add(static_cast<uint16_t>(v));
        return h.h;
    }
};

// A fleet on a grid: rows x cols ships around (x0, y0, z0), spaced by step.
void fleet(Scene& s, int count, int x0, int y0, int z0, int step, int seed, bool armed, bool selected) {
    Dice d(static_cast<uint64_t>(seed));
    for (int i = 0; i < count; ++i) {
        const int c = 1 + d.range(0, kClasses - 1);
        const int n = s.addShip(c, d.range(0, 1), x0 + (i % 10 - 5) * step + d.range(-9, 9),
                                y0 + (i / 10 % 10 - 5) * step / 2 + d.range(-9, 9),
                                z0 + (i / 100) * step + d.range(-step, step), d.range(-400, 800) + d.range(0, 99) / 4.0,
                                d.range(-90, 90) + (d.next() % 2 ? 0.5 : 0.25));
        if (armed) s.arm(n, d.range(1, 40));
        if (selected && d.next() % 3 != 0) s.g.selectedFlags(n) = 1;
        if (d.next() % 9 == 0) s.g.ships(n).explosionFrame = static_cast<int16_t>(d.range(1, 5));
        if (d.next() % 13 == 0) s.g.ships(n).destroyed = 1;
    }
}

struct SceneCase {
    const char* name;
    std::function<void(Scene&)> setUp;
    // Between frames: the camera moves on odd frames and stays on even ones,
    // so work kept from the previous frame is both reused and renewed.
    std::function<void(Scene&, int frame)> between;
    uint64_t expected;
};

void turnOnOddFrames(Scene& s, int frame) {
    if (frame % 2 == 1) {
        s.g.cameraPitch = normalizeAngle(s.g.cameraPitch + 2);
        s.g.cameraYaw = normalizeAngle(s.g.cameraYaw + 3);
    }
}

const SceneCase kScenes[] = {
    {"crowded fleet close in, markers, shots",
     [](Scene& s) {
         s.g.cameraPitch = 30;
         fleet(s, 100, 0, 700, 1400, 70, 1, true, true);
         s.g.moveBoxX = 150, s.g.moveBoxY = -60, s.g.moveBoxZ = 100;
     },
     turnOnOddFrames, 3553820988440020498ull},
    {"near ships filling the screen, behind and across the eye",
     [](Scene& s) {
         s.g.cameraPitch = 10, s.g.cameraYaw = 5;
         fleet(s, 40, 0, 0, 140, 25, 2, true, true);
     },
     [](Scene& s, int frame) {
         if (frame % 2 == 1) s.g.viewOffsetZ += 25;
     },
     5720598026926891873ull},
    {"far fleet, wide yaw, large offsets that wrap",
     [](Scene& s) {
         s.g.cameraPitch = 350, s.g.cameraYaw = 20;
         s.g.viewOffsetX = 70000, s.g.viewOffsetY = -3000, s.g.viewOffsetZ = 100000;
         fleet(s, 60, -70000, 3000, -97000, 300, 3, true, false);
     },
     turnOnOddFrames, 5173048075817462679ull},
    {"explosions and the dead, camera looking down",
     [](Scene& s) {
         s.g.cameraPitch = 90, s.g.cameraYaw = 90;
         s.g.viewOffsetY = 900;
         fleet(s, 50, 0, 0, 0, 120, 4, true, true);
         for (int i = 1; i <= s.g.shipCount; i += 2) s.g.ships(i).explosionFrame = static_cast<int16_t>(1 + i % 4);
     },
     turnOnOddFrames, 11809968784510453074ull},
    {"ships at the edges of the 16-bit range, stars changed between frames",
     [](Scene& s) {
         s.g.cameraYaw = 359, s.g.cameraPitch = 1;
         fleet(s, 30, 32700, -32700, 32000, 40, 5, true, true);
         fleet(s, 30, -32700, 32700, -32700, 40, 6, true, false);
         s.g.viewOffsetX = -32600, s.g.viewOffsetY = 32600, s.g.viewOffsetZ = -31500;
     },
     [](Scene& s, int frame) {
         turnOnOddFrames(s, frame);
         // The sky itself may change under a camera at rest.
         if (frame == 2) s.g.stars(5) = {0, 0, 200, 1};
         if (frame == 4) s.g.starCount = 900;
     },
     5568105212052556922ull},
    {"the sky alone: camera at rest while the stars, their count and the scale change",
     [](Scene& s) { s.g.cameraYaw = 10; },
     [](Scene& s, int frame) {
         switch (frame) {
             case 1:  // ten stars moved into the middle of the view
                 for (int i = 1; i <= 10; ++i) s.g.stars(i * 97) = {static_cast<int16_t>(i * 3), 0, 200, 0};
                 break;
             case 3: s.g.starCount = 700; break;
             case 4: s.g.viewScale = 650; break;
             case 5: s.g.cameraPitch = 1; break;
             default: break;
         }
     },
     18089307741218969593ull},
    {"one ship and its shots, level camera",
     [](Scene& s) {
         const int n = s.addShip(2, 0, 0, 0, 400, 45.5, -10.5);
         s.arm(n, 3);
         s.addShip(1, 1, 30, 0, 420, 180, 0);
         s.g.selectedFlags(1) = 1;
     },
     [](Scene& s, int) { s.g.cameraYaw = static_cast<int16_t>(s.g.cameraYaw == 0 ? -5 : 0); }, 17073312520055758834ull},
};

TEST(ExactScenes, LayersAndStateAsThePlainImplementationLeftThem) {
    constexpr int kFrames = 8;
    for (const SceneCase& c : kScenes) {
        auto s = std::make_unique<Scene>();
        c.setUp(*s);
        Hash h;
        for (int f = 0; f < kFrames; ++f) {
            h.add(s->frameHash());
            c.between(*s, f);
        }
        EXPECT_EQ(h.h, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace vx
