// The ship geometry against the plain implementation, its reference.
//
// drawShips finds each model's distinct vertices once per call and turns and
// projects a ship's vertices in eight-lane loops with a 16-bit multiply path and
// a rounding by a shifted sum. The plain implementation below looks every face
// vertex up in a per-ship memo and turns and projects it with rotatePoint and
// projectPoint32. Both run on twin games; layers, tables and any stop must agree
// byte for byte, over wild models, cameras and scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/angles.h"
#include "base/numbers.h"
#include "base/stop.h"
#include "core/fixed_extents.h"
#include "core/game.h"
#include "platform/raster.h"
#include "support/game_fixture.h"
#include "view/camera.h"
#include "view/depth_order.h"
#include "view/explosion.h"
#include "view/markers.h"
#include "view/model_vertices.h"
#include "view/ships.h"
#include "view/textures.h"
#include "support/dice.h"

namespace vx {
namespace {

// ---------------------------------------------------------------- the plain implementation

uint32_t plainSortKey(int16_t depth, int position) {
    return (uint32_t{static_cast<uint16_t>(depth ^ 0x8000)} << 16) | (0xFFFFu - static_cast<uint32_t>(position));
}
int plainKeyPosition(uint32_t key) { return static_cast<int>(0xFFFFu - (key & 0xFFFFu)); }

// Farthest first, equal depths in table order: the bubble sort itself.
template <std::size_t N>
void plainSort(std::array<uint32_t, N>& keys, int count) {
    for (int pass = 1; pass < count; ++pass)
        for (int j = 1; j < count; ++j)
            if (keys[j] < keys[j + 1]) std::swap(keys[j], keys[j + 1]);
}

class PlainMemo {
public:
    struct Slot {
        uint64_t key = 0;
        uint32_t stamp = 0;
        bool projected = false;
        Point16 w;
        ScreenPos p;
    };
    void nextShip() { ++stamp_; }
    Slot& find(int16_t x, int16_t y, int16_t z, bool& found) {
        const uint64_t key = (uint64_t{static_cast<uint16_t>(x)} << 32) |
                             (uint64_t{static_cast<uint16_t>(y)} << 16) | static_cast<uint16_t>(z);
        uint32_t h = static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 56);
        for (;; h = (h + 1) & 255u) {
            Slot& slot = slots_[h];
            if (slot.stamp != stamp_) {
                slot = Slot{key, stamp_, false, {}, {}};
                found = false;
                return slot;
            }
            if (slot.key == key) {
                found = true;
                return slot;
            }
        }
    }

private:
    std::array<Slot, 256> slots_{};
    uint32_t stamp_ = 0;
};

// A model vertex turned by the ship's pitch, then the heading with the yaw, then
// the camera pitch, one rotatePoint each.
Point16 plainTurned(const Game& g, Point16 p, int16_t ap, int16_t ay) {
    return rotatePoint(g.cosTable, rotatePoint(g.cosTable, rotatePoint(g.cosTable, p, ap, 0, 0), 0, ay, 0),
                       g.cameraPitch, 0, 0);
}

void plainDrawModel(Game& g, int s, const Ship& ship, Point16 v, PlainMemo& memo) {
    const int16_t model = ship.classIndex;
    const int16_t ap = round16(ship.pitch);
    const int16_t ay = round16(static_cast<double>(g.cameraYaw) + ship.heading);
    const int faceCount = g.modelFaceCount(model);
    memo.nextShip();
    std::array<FaceListEntry, kMaxFaces + 1> faces;
    std::array<std::array<PlainMemo::Slot*, 3>, kMaxFaces + 1> slots;
    for (int f = 1; f <= faceCount; ++f) {
        const ModelFace& face = g.modelFaces(model, f);
        if (f > kMaxFaces) stopProgram(kSubscriptOutOfRange);
        std::array<Point16, 3> w;
        for (int k = 0; k < 3; ++k) {
            bool found;
            PlainMemo::Slot& slot = memo.find(face.vertexX[k + 1], face.vertexY[k + 1], face.vertexZ[k + 1], found);
            if (!found) {
                const Point16 p{face.vertexX[k + 1], face.vertexY[k + 1], face.vertexZ[k + 1]};
                slot.w = plainTurned(g, p, ap, ay);
            }
            w[k] = slot.w;
            slots[f][k] = &slot;
        }
        FaceListEntry& e = faces[f];
        e.x1 = w[0].x, e.y1 = w[0].y, e.z1 = w[0].z;
        e.x2 = w[1].x, e.y2 = w[1].y, e.z2 = w[1].z;
        e.x3 = w[2].x, e.y3 = w[2].y, e.z3 = w[2].z;
        e.depth = round16(add16(add16(e.z1, e.z2), e.z3) / 3.0);
        e.faceNumber = static_cast<int16_t>(f);
    }
    std::array<uint32_t, kMaxFaces + 1> keys;
    for (int f = 1; f <= faceCount; ++f) keys[f] = plainSortKey(faces[f].depth, f);
    plainSort(keys, faceCount);
    for (int i = 1; i <= faceCount; ++i) g.faceList(i) = faces[plainKeyPosition(keys[i])];

    for (int i = 1; i <= faceCount; ++i) {
        const FaceListEntry& e = faces[plainKeyPosition(keys[i])];
        const std::array<int16_t, 3> z{add16(v.z, e.z1), add16(v.z, e.z2), add16(v.z, e.z3)};
        if (z[0] < g.nearDepth && z[1] < g.nearDepth && z[2] < g.nearDepth) continue;
        std::array<ScreenPos, 3> p;
        for (int k = 0; k < 3; ++k) {
            PlainMemo::Slot& slot = *slots[e.faceNumber][k];
            if (!slot.projected) {
                slot.p = projectPoint32(add16(v.x, slot.w.x), add16(v.y, slot.w.y), atLeastMinDepth(z[k]), g.viewScale);
                slot.projected = true;
            }
            p[k] = slot.p;
        }
        if ((p[0].x < 0 && p[1].x < 0 && p[2].x < 0) ||
            (p[0].x > kScreenRight && p[1].x > kScreenRight && p[2].x > kScreenRight) ||
            (p[0].y < 0 && p[1].y < 0 && p[2].y < 0) ||
            (p[0].y > kScreenBottom && p[1].y > kScreenBottom && p[2].y > kScreenBottom))
            continue;
        const std::array<int16_t, 3> sx{wrap16(p[0].x), wrap16(p[1].x), wrap16(p[2].x)};
        const std::array<int16_t, 3> sy{wrap16(p[0].y), wrap16(p[1].y), wrap16(p[2].y)};
        const ModelFace& face = g.modelFaces(model, e.faceNumber);
        const int16_t t = face.texture == 13 ? int16_t{1} : face.texture;
        if (const Sprite* image = loadedTexture(g, t))
            drawTexturedAndFlatTriangle(g.screen.back, {sx[0], sy[0], face.texU[1], face.texV[1]},
                                        {sx[1], sy[1], face.texU[2], face.texV[2]},
                                        {sx[2], sy[2], face.texU[3], face.texV[3]}, *image, g.screen.pick, s);
        else
            drawFlatTriangle(g.screen.pick, sx[0], sy[0], sx[1], sy[1], sx[2], sy[2], s);
    }
}

ScreenPoint16 plainMarkerSquare(Game& g, Point16 v, const MarkerCorners& corners, int colour) {
    auto clampZero = [](int16_t d) -> int32_t { return d == 0 ? 1 : d; };
    const ScreenPoint16 centre = projectPoint16(v.x, v.y, clampZero(v.z), g.viewScale);
    std::array<ScreenPoint16, 4> p;
    for (int i = 0; i < 4; ++i) {
        const Point16& c = corners.corner[i];
        p[i] = projectPoint16(add16(v.x, c.x), add16(v.y, c.y), clampZero(add16(v.z, c.z)), g.viewScale);
    }
    for (int i = 0; i < 4; ++i) drawLine(g.screen.back, p[i].x, p[i].y, p[(i + 1) % 4].x, p[(i + 1) % 4].y, colour);
    return centre;
}

void plainMoveMarker(Game& g, const Ship& ship, Point16 v, const MarkerCorners& corners) {
    resetFixedExtents(g);
    const int16_t bx = add16(ship.posX, g.moveBoxX), bz = add16(ship.posZ, g.moveBoxZ);
    const Point16 t = cameraTransform(g, bx, add16(ship.posY, g.moveBoxY), bz);
    const Point16 h = cameraTransform(g, bx, ship.posY, bz);
    const ScreenPoint16 c1 = plainMarkerSquare(g, v, corners, 15);
    const ScreenPoint16 c2 = plainMarkerSquare(g, t, corners, 14);
    const ScreenPoint16 c3 = plainMarkerSquare(g, h, corners, 4);
    drawLine(g.screen.back, c1.x, c1.y, c3.x, c3.y, 2);
    drawLine(g.screen.back, c3.x, c3.y, c2.x, c2.y, 2);
}

void plainDrawShips(Game& g) {
    const int count = g.shipCount;
    std::array<uint32_t, kMaxShips + 1> order;
    for (int i = 1; i <= count; ++i) {
        const Ship& ship = g.ships(i);
        if (i > kMaxShips) stopProgram(kSubscriptOutOfRange);
        order[i] = plainSortKey(cameraTransform(g, ship.posX, ship.posY, ship.posZ).z, i);
    }
    plainSort(order, count);
    for (int k = 1; k <= count; ++k)
        g.drawOrder(k) = {wrap16((order[k] >> 16) ^ 0x8000), static_cast<int16_t>(plainKeyPosition(order[k]))};
    PlainMemo memo;
    const MarkerCorners corners = markerCorners(g, 100, g.cameraPitch, g.cameraYaw);
    for (int k = 1; k <= count; ++k) {
        const int s = plainKeyPosition(order[k]);
        Ship& ship = g.ships(s);
        if (ship.explosionFrame > 0) drawExplosion(g, ship);
        if (ship.destroyed != 0) continue;
        Point16 v = cameraTransform(g, ship.posX, ship.posY, ship.posZ);
        g.screenPos(s) = projectPoint32(v.x, v.y, atLeastMinDepth(v.z), g.viewScale);
        plainDrawModel(g, s, ship, v, memo);
        if (g.selectedFlags(s) == 1) plainMoveMarker(g, ship, v, corners);
    }
}

// The outside bits projectVertices gives one vertex, worked out with the plain
// rotatePoint and projectPoint32.
uint8_t plainOutside(Point16 w, Point16 v, int32_t scale, int16_t nearDepth) {
    const int16_t z = add16(v.z, w.z);
    const ScreenPos p = projectPoint32(add16(v.x, w.x), add16(v.y, w.y), atLeastMinDepth(z), scale);
    return static_cast<uint8_t>((z < nearDepth ? kNearerThanNear : 0) | (p.x < 0 ? kLeftOfScreen : 0) |
                                (p.x > kScreenRight ? kRightOfScreen : 0) | (p.y < 0 ? kAboveScreen : 0) |
                                (p.y > kScreenBottom ? kBelowScreen : 0));
}

// ---------------------------------------------------------------- depth order

TEST(ExactShipGeometry, NearestThirdOfEvery16BitSum) {
    for (int s = -32768; s <= 32767; ++s)
        ASSERT_EQ(nearestThird(static_cast<int16_t>(s)), round16(s / 3.0)) << s;
}

// The counting sort against the bubble sort, for every table length up to the
// ships' and over depths that tie often, never, and at the 16-bit ends.
TEST(ExactShipGeometry, SortAsTheBubbleSort) {
    uint64_t state = 11;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    };
    const int spreads[] = {1, 3, 40, 65536};
    for (int spread : spreads)
        for (int count = 0; count <= kMaxShips; ++count)
            for (int round = 0; round < 4; ++round) {
                std::array<uint32_t, kMaxShips + 1> fast{}, plain{};
                for (int i = 1; i <= count; ++i) {
                    const int16_t depth = spread == 65536 ? static_cast<int16_t>(next())
                                          : next() % 5 == 0 ? static_cast<int16_t>(next() % 2 ? -32768 : 32767)
                                                            : static_cast<int16_t>(next() % spread - spread / 2);
                    fast[i] = plain[i] = sortKey(depth, i);
                }
                sortFarthestFirst(fast, count);
                plainSort(plain, count);
                ASSERT_EQ(fast, plain) << spread << " " << count;
            }
}

// ---------------------------------------------------------------- scenes

// The shared dice with the seed spread first, and coordinates for wild models.
struct WildDice : Dice {
    explicit WildDice(uint64_t seed) : Dice(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Mostly small values, some at the 16-bit edges, some anywhere.
    int16_t coordinate(int small) {
        static constexpr int16_t kEdges[] = {-32768, -32767, -16384, -1, 0, 1, 16383, 32766, 32767};
        switch (next() % 8) {
            case 0: return kEdges[next() % 9];
            case 1: return any16();
            default: return static_cast<int16_t>(range(-small, small));
        }
    }
};

struct Twin : test::TestGame {
    explicit Twin(int classes) {
        test::sizeTables(g, classes);
        g.textureCount = 12;
        g.textureImages.size(13);
        for (int t = 1; t <= 13; ++t) {
            Sprite& s = g.textureImages(t);
            s.width = s.height = 64;
            s.pixels.resize(64 * 64);
            for (int i = 0; i < 64 * 64; ++i) s.pixels[i] = static_cast<uint8_t>(1 + (t * 29 + i * 7 + i / 64 * 3) % 255);
        }
    }
};

struct Outcome {
    std::optional<std::string> stop;
};

Outcome run(Game& g, const std::function<void(Game&)>& draw) {
    try {
        draw(g);
    } catch (const ProgramStop& s) {
        return {s.message};
    }
    return {};
}

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// What the plain implementation did, so that a case can show it reached what
// it is about (faces drawn, a stop).
struct Seen {
    long pickPixels = 0;  // over all frames
    long markerPixels = 0;
    std::optional<std::string> stop;
};

// Builds the same game twice, draws one with each implementation (for frames
// frames, with between() run after each) and compares all they leave behind.
Seen expectSameAsPlain(const char* name, int classes, const std::function<void(Game&)>& setUp,
                       const std::function<void(Game&, int)>& between = nullptr, int frames = 1) {
    auto fast = std::make_unique<Twin>(classes);
    auto plain = std::make_unique<Twin>(classes);
    setUp(fast->g);
    setUp(plain->g);
    Seen seen;
    for (int frame = 0; frame < frames; ++frame) {
        clearLayer(fast->g.screen.back), clearLayer(fast->g.screen.pick);
        clearLayer(plain->g.screen.back), clearLayer(plain->g.screen.pick);
        const Outcome a = run(fast->g, drawShips), b = run(plain->g, plainDrawShips);
        const Game &x = fast->g, &y = plain->g;
        EXPECT_EQ(a.stop, b.stop) << name << " frame " << frame;
        EXPECT_TRUE(x.screen.back == y.screen.back) << name << " frame " << frame << ": back layer";
        EXPECT_TRUE(x.screen.pick == y.screen.pick) << name << " frame " << frame << ": pick layer";
        EXPECT_TRUE(sameBytes(x.faceList.raw(), y.faceList.raw())) << name << " frame " << frame << ": face list";
        EXPECT_TRUE(sameBytes(x.screenPos.raw(), y.screenPos.raw())) << name << " frame " << frame << ": screen positions";
        EXPECT_TRUE(sameBytes(x.drawOrder.raw(), y.drawOrder.raw())) << name << " frame " << frame << ": draw order";
        EXPECT_TRUE(sameBytes(x.modelExtent.raw(), y.modelExtent.raw())) << name << " frame " << frame << ": extents";
        for (size_t i = 0; i < y.screen.pick.size(); ++i) {
            seen.pickPixels += y.screen.pick[i] != 0;
            seen.markerPixels += y.screen.back[i] == 15 || y.screen.back[i] == 14 || y.screen.back[i] == 4 ||
                                 y.screen.back[i] == 2;
        }
        seen.stop = b.stop;
        if (between) {
            between(fast->g, frame);
            between(plain->g, frame);
        }
    }
    return seen;
}

// A model of faceCount faces whose vertices come from a pool of poolSize
// points, so faces share vertices (and repeat them within a face) often.
void wildModel(Game& g, int c, int faceCount, int poolSize, int small, WildDice& d) {
    std::vector<Point16> pool(static_cast<size_t>(poolSize));
    for (Point16& p : pool) p = {d.coordinate(small), d.coordinate(small), d.coordinate(small)};
    g.modelFaceCount(c) = static_cast<int16_t>(faceCount);
    for (int f = 1; f <= kMaxFaces; ++f) {
        ModelFace& face = g.modelFaces(c, f);
        for (int k = 1; k <= 3; ++k) {
            const Point16& p = pool[d.next() % pool.size()];
            face.vertexX[k] = p.x, face.vertexY[k] = p.y, face.vertexZ[k] = p.z;
            face.texU[k] = static_cast<int16_t>(d.range(-70, 140));
            face.texV[k] = static_cast<int16_t>(d.range(-70, 140));
        }
        face.texture = static_cast<int16_t>(d.range(-1, 15));
    }
}

void wildShips(Game& g, int count, int classes, int spread, int depth, WildDice& d) {
    g.shipCount = static_cast<int16_t>(count);
    for (int i = 1; i <= count; ++i) {
        Ship& s = g.ships(i);
        s = Ship{};
        s.classIndex = static_cast<int16_t>(d.range(1, classes));
        s.posX = static_cast<int16_t>(d.next() % 16 == 0 ? d.any16() : d.range(-spread, spread));
        s.posY = static_cast<int16_t>(d.next() % 16 == 0 ? d.any16() : d.range(-spread, spread) / 2);
        s.posZ = static_cast<int16_t>(d.next() % 16 == 0 ? d.any16() : d.range(-depth / 4, depth));
        s.heading = d.range(-800, 800) + (d.next() % 2 ? 0.5 : 0.0);
        s.pitch = d.range(-400, 400) + (d.next() % 3) * 0.25;
        s.life = 100;
        if (d.next() % 7 == 0) s.explosionFrame = static_cast<int16_t>(d.range(1, 5));
        if (d.next() % 9 == 0) s.destroyed = 1;
        g.selectedFlags(i) = static_cast<int16_t>(d.next() % 4 == 0 ? 1 : 0);
    }
}

TEST(ExactShipGeometry, WildModelsAndCamerasAsThePlainImplementation) {
    struct Case {
        const char* name;
        int faceCountLo, faceCountHi, poolLo, poolHi, small;
        int ships, spread, depth;
        int32_t scale;
        int16_t nearDepth;
        bool drawsFaces;
    };
    const Case cases[] = {
        {"full models of shared vertices, game scale", 30, 30, 8, 40, 60, 100, 400, 2000, 800, 80, true},
        {"every face count 0..30, few vertices", 0, 30, 1, 6, 40, 60, 300, 1500, 800, 80, true},
        {"vertices anywhere in 16 bits", 1, 30, 5, 90, 32767, 40, 32767, 32767, 800, 10, true},
        {"all distinct vertices", 30, 30, 90, 90, 200, 50, 600, 3000, 650, 80, true},
        {"close in, crossing the eye and the near depth", 10, 30, 10, 30, 120, 80, 200, 300, 800, 150, true},
        {"negative near depth and scale", 5, 30, 4, 30, 100, 60, 500, 1500, -800, -200, true},
        {"scale that wraps its products", 5, 30, 4, 30, 30000, 60, 3000, 3000, 2147483647, 80, true},
        {"scale at its most negative", 5, 30, 4, 30, 30000, 60, 3000, 3000, std::numeric_limits<int32_t>::min(), 80, true},
        {"near depth above every vertex", 5, 30, 4, 30, 100, 30, 500, 1500, 800, 32767, false},
    };
    int seed = 1;
    for (const Case& c : cases) {
        Seen all;
        for (int round = 0; round < 6; ++round, ++seed) {
            const int thisSeed = seed;
            const Seen seen = expectSameAsPlain(c.name, 6, [&](Game& g) {
                WildDice d(static_cast<uint64_t>(thisSeed));
                for (int m = 1; m <= 6; ++m)
                    wildModel(g, m, d.range(c.faceCountLo, c.faceCountHi), d.range(c.poolLo, c.poolHi), c.small, d);
                wildShips(g, c.ships, 6, c.spread, c.depth, d);
                g.viewScale = c.scale;
                g.nearDepth = c.nearDepth;
                g.cameraPitch = static_cast<int16_t>(d.range(0, 359));
                // The yaw may be negative until the frame start lifts it.
                g.cameraYaw = static_cast<int16_t>(d.range(-359, 359));
                g.viewOffsetX = d.range(-40000, 40000), g.viewOffsetY = d.range(-40000, 40000);
                g.viewOffsetZ = d.range(-40000, 40000);
                g.moveBoxX = d.any16(), g.moveBoxY = d.any16(), g.moveBoxZ = d.any16();
            }, [](Game& g, int) {
                g.cameraPitch = normalizeAngle(g.cameraPitch + 37);
                g.cameraYaw = static_cast<int16_t>(g.cameraYaw - 53);
            }, 3);
            all.pickPixels += seen.pickPixels;
            all.markerPixels += seen.markerPixels;
        }
        EXPECT_EQ(all.pickPixels > 0, c.drawsFaces) << c.name;
        EXPECT_GT(all.markerPixels, 0) << c.name;
    }
}

// How many ships have every vertex beyond one edge or nearer than the near
// depth, by the plain turns and projections.
int shipsWhollyOutside(const Game& g) {
    const Rotation view = cameraRotation(g);
    int wholly = 0;
    for (int i = 1; i <= g.shipCount; ++i) {
        const Ship& s = g.ships(i);
        const Point16 v = cameraTransform(g, view, s.posX, s.posY, s.posZ);
        const int16_t ay = round16(static_cast<double>(g.cameraYaw) + s.heading);
        uint8_t all = 0xFF;
        for (int f = 1; f <= g.modelFaceCount(s.classIndex); ++f)
            for (int k = 1; k <= 3; ++k) {
                const ModelFace& face = g.modelFaces(s.classIndex, f);
                const Point16 p{face.vertexX[k], face.vertexY[k], face.vertexZ[k]};
                all &= plainOutside(plainTurned(g, p, round16(s.pitch), ay), v, g.viewScale, g.nearDepth);
            }
        wholly += all != 0;
    }
    return wholly;
}

// Ships across every edge of the screen, in front of and behind the eye, so
// that many have no face on it, among them those drawn last; models of 30, 9
// and 17 faces, so that the face list a ship leaves is overwritten in part.
TEST(ExactShipGeometry, ShipsWithNoFaceOnTheScreenAsThePlainImplementation) {
    constexpr int kShips = 90;
    for (int round = 0; round < 4; ++round) {
        auto scene = [round](Game& g) {
            WildDice d(static_cast<uint64_t>(300 + round));
            const int faces[] = {30, 9, 17};
            for (int m = 1; m <= 3; ++m) {
                g.modelFaceCount(m) = static_cast<int16_t>(faces[m - 1]);
                for (int f = 1; f <= kMaxFaces; ++f) {
                    ModelFace& face = g.modelFaces(m, f);
                    for (int k = 1; k <= 3; ++k) {
                        face.vertexX[k] = static_cast<int16_t>(d.range(-60, 60));
                        face.vertexY[k] = static_cast<int16_t>(d.range(-20, 20));
                        face.vertexZ[k] = static_cast<int16_t>(d.range(-60, 60));
                        face.texU[k] = static_cast<int16_t>(d.range(0, 63));
                        face.texV[k] = static_cast<int16_t>(d.range(0, 63));
                    }
                    face.texture = static_cast<int16_t>(d.range(0, 13));
                }
            }
            g.shipCount = kShips;
            for (int i = 1; i <= kShips; ++i) {
                Ship& s = g.ships(i);
                s = Ship{};
                s.classIndex = static_cast<int16_t>(1 + i % 3);
                s.posX = static_cast<int16_t>(d.range(-500, 500));
                s.posY = static_cast<int16_t>(d.range(-350, 350));
                s.posZ = static_cast<int16_t>(d.range(-300, 2400));
                s.heading = d.range(0, 359);
                s.pitch = d.range(-40, 40);
                s.life = 100;
                g.selectedFlags(i) = static_cast<int16_t>(i % 5 == 0);
            }
            // The camera at the origin, looking into the crowd.
            g.cameraPitch = static_cast<int16_t>(d.range(0, 15));
            g.cameraYaw = static_cast<int16_t>(d.range(0, 15));
            g.viewOffsetX = g.viewOffsetY = g.viewOffsetZ = 0;
        };
        Twin counted(3);
        scene(counted.g);
        EXPECT_GT(shipsWhollyOutside(counted.g), kShips / 3) << round;
        const Seen seen = expectSameAsPlain("ships across the edges", 3, scene, [](Game& g, int) {
            g.cameraYaw = static_cast<int16_t>(g.cameraYaw + 9);
            g.cameraPitch = normalizeAngle(g.cameraPitch - 7);
        }, 3);
        EXPECT_GT(seen.pickPixels, 0) << round;
    }
}

// Between frames the models change under the same ships: nothing of one call's
// vertex tables may reach the next.
TEST(ExactShipGeometry, ModelsChangedBetweenCalls) {
    expectSameAsPlain("faces rewritten between frames", 3, [](Game& g) {
        WildDice d(99);
        for (int m = 1; m <= 3; ++m) wildModel(g, m, 30, 20, 80, d);
        wildShips(g, 30, 3, 300, 1200, d);
    }, [](Game& g, int frame) {
        WildDice d(static_cast<uint64_t>(1000 + frame));
        for (int m = 1; m <= 3; ++m) wildModel(g, m, d.range(0, 30), d.range(1, 40), 80, d);
    }, 5);
}

// Stops a data set can reach: the faces past the table of a model, a class
// with no table, and an explosion of a class with no extents. Ship 40, the
// nearest and so drawn last, is the one that stops; the twin must stop there
// too, with the same layers and tables behind it. The face list at a stop is
// what the ships before left in it, and with models of different face counts
// (a negative one among them), entries of several ships.
TEST(ExactShipGeometry, StopsWhereThePlainImplementationStops) {
    struct Case {
        const char* name;
        std::function<void(Game&)> spoil;
    };
    // Classes 1 and 2 of 30 and 9 faces, the last ship's class 3 of 17.
    auto mixedFaceCounts = [](Game& g) {
        g.modelFaceCount(1) = 30;
        g.modelFaceCount(2) = 9;
        g.modelFaceCount(3) = 17;
    };
    const Case cases[] = {
        {"face count past the faces table", [](Game& g) { g.modelFaceCount(3) = 31; }},
        {"face count past kMaxFaces in a larger table",
         [](Game& g) {
             g.modelFaces.size(3, kMaxFaces + 5);
             WildDice d(7);
             for (int m = 1; m <= 3; ++m) wildModel(g, m, 30, 10, 60, d);
             g.modelFaceCount(3) = kMaxFaces + 2;
         }},
        {"class beyond the models", [](Game& g) { g.ships(40).classIndex = 9; }},
        {"explosion of a class beyond the extents",
         [](Game& g) {
             g.ships(40).classIndex = 9;
             g.ships(40).explosionFrame = 2;
         }},
        {"class beyond the models, models of mixed counts",
         [&](Game& g) {
             mixedFaceCounts(g);
             g.ships(40).classIndex = 9;
         }},
        {"explosion of a class beyond the extents, models of mixed counts",
         [&](Game& g) {
             mixedFaceCounts(g);
             g.modelFaceCount(2) = -4;
             g.ships(40).classIndex = 9;
             g.ships(40).explosionFrame = 2;
         }},
        {"face count past the faces table, models of mixed counts",
         [&](Game& g) {
             mixedFaceCounts(g);
             g.modelFaceCount(3) = 31;
         }},
    };
    for (const Case& c : cases) {
        const Seen seen = expectSameAsPlain(c.name, 3, [&](Game& g) {
            WildDice d(5);
            for (int m = 1; m <= 3; ++m) wildModel(g, m, 30, 16, 60, d);
            wildShips(g, 40, 2, 300, 1500, d);
            Ship& last = g.ships(40);
            last.classIndex = 3;
            last.posX = last.posY = 0;
            last.posZ = -1500;
            last.destroyed = last.explosionFrame = 0;
            for (int i = 1; i < 40; ++i) g.ships(i).destroyed = 0;
            c.spoil(g);
        });
        EXPECT_EQ(seen.stop, std::optional<std::string>{kSubscriptOutOfRange}) << c.name;
        // The ships drawn before the stop leave their faces behind.
        EXPECT_GT(seen.pickPixels, 0) << c.name;
    }
}

// The lanes alone, against rotatePoint and projectPoint32 vertex by vertex, with
// the quotients landing on halves (even depths, scale 1) and everywhere else.
TEST(ExactShipGeometry, LanesAsRotatePointAndProjectPoint32) {
    CosTable t;
    buildCosTable(t);
    const int32_t scales[] = {1, 5, 800, -800, 65536, 2147483647, std::numeric_limits<int32_t>::min()};
    const int16_t nears[] = {-32768, 0, 80, 32767};
    WildDice d(3);
    for (int32_t scale : scales)
        for (int16_t nearDepth : nears)
            for (int round = 0; round < 20; ++round) {
                ModelVertices m;
                m.count = d.range(0, kMaxModelVertices);
                for (int i = 0; i < m.count; ++i) {
                    m.x[i] = d.coordinate(400), m.y[i] = d.coordinate(400), m.z[i] = d.coordinate(400);
                }
                const Rotation a = rotationOf(t, d.any16(), 0, 0), b = rotationOf(t, 0, d.any16(), 0),
                               c = rotationOf(t, d.any16(), 0, 0);
                const Point16 v{d.coordinate(2000), d.coordinate(2000), d.coordinate(2000)};
                ShipVertices out;
                turnVertices(m, a, b, c, out);
                projectVertices(m.count, v, scale, nearDepth, out);
                for (int i = 0; i < m.count; ++i) {
                    const Point16 w = rotatePoint(c, rotatePoint(b, rotatePoint(a, Point16{m.x[i], m.y[i], m.z[i]})));
                    const int16_t z = add16(v.z, w.z);
                    const ScreenPos p = projectPoint32(add16(v.x, w.x), add16(v.y, w.y), atLeastMinDepth(z), scale);
                    const uint8_t outside = static_cast<uint8_t>(
                        (z < nearDepth ? kNearerThanNear : 0) | (p.x < 0 ? kLeftOfScreen : 0) |
                        (p.x > kScreenRight ? kRightOfScreen : 0) | (p.y < 0 ? kAboveScreen : 0) |
                        (p.y > kScreenBottom ? kBelowScreen : 0));
                    ASSERT_EQ((Point16{out.wx[i], out.wy[i], out.wz[i]}), w) << scale << " vertex " << i;
                    ASSERT_EQ(out.sx[i], wrap16(p.x)) << scale << " vertex " << i;
                    ASSERT_EQ(out.sy[i], wrap16(p.y)) << scale << " vertex " << i;
                    ASSERT_EQ(out.outside[i], outside) << scale << " vertex " << i;
                }
            }
}

// The reach bounds every turned coordinate, and a ship called wholly left out
// has every vertex sharing one reason to be: over models up to the 16-bit
// ends, the game's turns and tables of larger entries, centres swept across
// each edge and the near depth, and scales that are small, negative or wrap.
TEST(ExactShipGeometry, WholeShipLeftOutOnlyWhenEveryVertexIs) {
    CosTable game;
    buildCosTable(game);
    // The game's turns, and turns of entries up to twice the game's: turns that lengthen.
    auto turnOf = [&](bool wide, int16_t pitch, int16_t yaw) {
        auto entries = [&](int16_t angle) {
            const AngleTurn e = angleTurn(game, angle);
            if (!wide) return e;
            const int k = normalizeAngle(angle) % 3 == 0 ? 2 : 1, shift = normalizeAngle(angle) % 5 - 2;
            return AngleTurn{static_cast<int16_t>(e.cos * k + shift), static_cast<int16_t>(e.negSin * k + shift)};
        };
        return rotationFrom(entries(pitch), entries(yaw), entries(0));
    };
    const int32_t scales[] = {800, 1, -800, 65536, 2147483647, std::numeric_limits<int32_t>::min()};
    const int16_t nears[] = {80, -200, 32767};
    WildDice d(21);
    long bounded = 0, leftOut = 0, shared = 0;
    for (bool wide : {false, true})
        for (int32_t scale : scales)
            for (int16_t nearDepth : nears)
                for (int round = 0; round < 40; ++round) {
                    ModelVertices m;
                    m.count = d.range(1, kMaxModelVertices);
                    // Mostly small models, some a quarter of the 16-bit range wide, and
                    // some with vertices anywhere (those seldom have a reach).
                    const int small = round % 4 == 1 ? 8000 : 80;
                    auto coordinate = [&] {
                        return round % 8 == 0 ? d.coordinate(32767) : static_cast<int16_t>(d.range(-small, small));
                    };
                    for (int i = 0; i < m.count; ++i) {
                        m.x[i] = coordinate(), m.y[i] = coordinate(), m.z[i] = coordinate();
                        m.normSquared = std::max(m.normSquared, int64_t{m.x[i]} * m.x[i] + int64_t{m.y[i]} * m.y[i] +
                                                                    int64_t{m.z[i]} * m.z[i]);
                    }
                    const Rotation a = turnOf(wide, d.any16(), 0), b = turnOf(wide, 0, d.any16()),
                                   c = turnOf(wide, d.any16(), 0);
                    const int32_t reach = turnedReach(m, a, b, c);
                    if (reach < 0) continue;
                    ++bounded;
                    ShipVertices out;
                    turnVertices(m, a, b, c, out);
                    for (int i = 0; i < m.count; ++i)
                        for (int16_t q : {out.wx[i], out.wy[i], out.wz[i]}) ASSERT_LE(std::abs(int{q}), reach);
                    // Centres about each edge at several depths, and anywhere.
                    for (int k = 0; k < 60; ++k) {
                        const int16_t z = k % 6 == 0 ? d.any16() : static_cast<int16_t>(d.range(-3000, 8000));
                        // About where the screen's edges are at that depth.
                        const int spread = static_cast<int>(
                            std::min<int64_t>(32000, std::abs(int64_t{z}) * 200 / std::abs(int64_t{scale}) + 400));
                        const Point16 v{static_cast<int16_t>(d.range(-spread, spread)),
                                        static_cast<int16_t>(d.range(-spread, spread)), z};
                        uint8_t all = 0xFF;
                        for (int i = 0; i < m.count; ++i)
                            all &= plainOutside({out.wx[i], out.wy[i], out.wz[i]}, v, scale, nearDepth);
                        shared += all != 0;
                        if (!wholeShipLeftOut(v, reach, scale, nearDepth)) continue;
                        ++leftOut;
                        ASSERT_NE(all, 0) << "scale " << scale << " near " << nearDepth << " centre " << v.x << " "
                                          << v.y << " " << v.z << " reach " << reach;
                    }
                }
    // Most models have a reach, and the test says yes for a good share of the
    // ships that are wholly left out.
    EXPECT_GT(bounded, 500);
    EXPECT_GT(leftOut, shared / 4);
}

// Marker squares swept across the layer's edges, flat and tilted: a line left
// undrawn must have had no pixel on the layer.
TEST(ExactShipGeometry, MarkerSquaresAcrossTheEdgesAsThePlainDrawing) {
    Twin fast(1), plain(1);
    const std::array<std::array<int16_t, 2>, 5> turns{{{0, 0}, {3, 0}, {0, 45}, {90, 0}, {90, 10}}};
    const int16_t across[] = {-2000, -300, 0, 300, 2000};
    int drawn = 0;
    for (const auto& turn : turns) {
        const MarkerCorners corners = markerCorners(fast.g, 100, turn[0], turn[1]);
        for (int16_t vz : {int16_t{150}, int16_t{1100}, int16_t{-500}})
            for (int16_t other : across)
                for (int sweep = -300; sweep <= 300; ++sweep)
                    for (const Point16 v : {Point16{other, static_cast<int16_t>(sweep), vz},
                                            Point16{static_cast<int16_t>(sweep), other, vz}}) {
                        clearLayer(fast.g.screen.back);
                        clearLayer(plain.g.screen.back);
                        const ScreenPoint16 a = drawMarkerSquare(fast.g, v.x, v.y, v.z, corners, 15);
                        const ScreenPoint16 b = plainMarkerSquare(plain.g, v, corners, 15);
                        ASSERT_EQ(a, b);
                        ASSERT_TRUE(fast.g.screen.back == plain.g.screen.back)
                            << turn[0] << " " << turn[1] << " at " << v.x << " " << v.y << " " << v.z;
                        drawn += plain.g.screen.back != Layer{};
                    }
    }
    EXPECT_GT(drawn, 1000);

    // Whole move markers: the three squares and the two lines, with move boxes
    // that part the squares, make them coincide, and send them off the layer.
    const std::array<std::array<int16_t, 3>, 3> boxes{{{200, -100, 300}, {0, 0, 0}, {-3000, 50, -100}}};
    int markers = 0;
    for (const auto& box : boxes)
        for (int16_t pitch : {int16_t{0}, int16_t{20}})
            for (int16_t y : {int16_t{-300}, int16_t{0}, int16_t{300}})
                for (int16_t z : {int16_t{300}, int16_t{1200}})
                    for (int x = -700; x <= 700; x += 7) {
                        for (Game* g : {&fast.g, &plain.g}) {
                            clearLayer(g->screen.back);
                            g->moveBoxX = box[0], g->moveBoxY = box[1], g->moveBoxZ = box[2];
                            g->cameraPitch = pitch;
                        }
                        Ship ship;
                        ship.posX = static_cast<int16_t>(x), ship.posY = y, ship.posZ = z;
                        const MarkerCorners corners = markerCorners(fast.g, 100, pitch, 0);
                        const Point16 v = cameraTransform(fast.g, ship.posX, ship.posY, ship.posZ);
                        drawMoveMarker(fast.g, ship, v, cameraRotation(fast.g), corners);
                        plainMoveMarker(plain.g, ship, v, corners);
                        ASSERT_TRUE(fast.g.screen.back == plain.g.screen.back)
                            << box[0] << " " << pitch << " at " << x << " " << y << " " << z;
                        markers += plain.g.screen.back != Layer{};
                    }
    EXPECT_GT(markers, 1000);
}

// The projection alone where the quotients are halves: depths even, numerators
// an odd multiple of half the depth, at magnitudes where a reciprocal or a
// reordered sum would land a unit off.
TEST(ExactShipGeometry, ProjectionOfHalvesAsProjectPoint32) {
    const int32_t scales[] = {1, 3, 800, 65535, 1 << 20, -977, std::numeric_limits<int32_t>::max()};
    const int16_t depths[] = {10, 12, 14, 16, 18, 22, 24, 26, 32, 66, 98, 250, 1024, 4094, 16384, 32766, 32767};
    int halves = 0;
    for (int32_t scale : scales)
        for (int16_t depth : depths) {
            ShipVertices out{};
            int n = 0;
            auto check = [&] {
                const int count = n;
                n = 0;
                projectVertices(count, Point16{0, 0, 0}, scale, 80, out);
                for (int i = 0; i < count; ++i) {
                    const ScreenPos p = projectPoint32(out.wx[i], out.wy[i], atLeastMinDepth(out.wz[i]), scale);
                    ASSERT_EQ(out.sx[i], wrap16(p.x)) << scale << " " << depth << " " << out.wx[i];
                    ASSERT_EQ(out.sy[i], wrap16(p.y)) << scale << " " << depth << " " << out.wy[i];
                }
            };
            for (int x = -32768; x <= 32767; ++x) {
                const int64_t product = int64_t{mul32(x, scale)};
                const bool half = depth % 2 == 0 && ((product % depth) + depth) % depth == depth / 2;
                if (!half && x % 61 != 0) continue;
                halves += half;
                out.wx[n] = static_cast<int16_t>(x);
                out.wy[n] = static_cast<int16_t>(-x - 1);
                out.wz[n] = depth;
                if (++n == kMaxModelVertices) check();
            }
            check();
        }
    EXPECT_GT(halves, 10000);
}

}  // namespace
}  // namespace vx
