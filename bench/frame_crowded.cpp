// A crowded frame: 100 ships of 30 textured faces, all selected (three marker
// squares and two lines each), every shot slot the shot loop visits in flight
// (4 mounts x 2 barrels per ship, 800 shots). Timed: clearing layers 1 and 3,
// the star field, the ships, the shot loop. Each figure is also given as the
// share of one timer tick (65536 / 1193181 s = 54.9 ms), the frame's budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "base/angles.h"
#include "core/game.h"
#include "base/numbers.h"
#include "platform/headless_host.h"
#include "platform/raster.h"
#include "sim/shots.h"
#include "view/ships.h"
#include "view/stars.h"

namespace {

constexpr double kTickSeconds = 65536.0 / 1193181.0;
constexpr int kClass = 5;  // beyond the classes whose extents the renderer sets: shots hit nothing

struct Crowd {
    vx::HeadlessHost host;
    vx::Game g;
    vx::Table<vx::Ship> ships0;
    vx::Table<vx::Shot> shots0;
};

// 30 faces around the centre, each a long thin triangle like a hull panel.
void buildModel(vx::Game& g, int c) {
    g.modelFaceCount(c) = vx::kMaxFaces;
    for (int f = 1; f <= vx::kMaxFaces; ++f) {
        vx::ModelFace& face = g.modelFaces(c, f);
        const int16_t a = static_cast<int16_t>(f * 12);
        const vx::Point16 p1 = vx::rotatePoint(g.cosTable, 0, 0, 40, 0, a, 0);
        const vx::Point16 p2 = vx::rotatePoint(g.cosTable, 0, 0, 40, 0, static_cast<int16_t>(a + 12), 0);
        face.vertexX = {0, p1.x, p2.x, 0};
        face.vertexY = {0, static_cast<int16_t>(f % 2 ? -15 : 15), 0, 0};
        face.vertexZ = {0, p1.z, p2.z, static_cast<int16_t>(f % 3 * 10 - 10)};
        face.texU = {0, 0, 63, 32};
        face.texV = {0, 0, 0, 63};
        face.texture = static_cast<int16_t>(1 + f % 12);
    }
}

std::unique_ptr<Crowd> makeCrowd() {
    auto c = std::make_unique<Crowd>();
    vx::Game& g = c->g;
    g.host = &c->host;
    vx::buildCosTable(g.cosTable);
    g.screenPos.size(256);
    g.drawOrder.size(256);
    g.faceList.size(50);
    g.modelCount = kClass;
    g.modelFileNames.size(kClass);
    g.modelFaceCount.size(kClass);
    g.modelFaces.size(kClass, vx::kMaxFaces);
    g.modelExtent.size(kClass + 1);
    g.shipClasses.size(kClass);
    g.mounts.size(kClass, vx::kMaxMounts);
    g.stars.size(vx::kStarCount);
    g.starCount = vx::kStarCount;
    g.ships.size(vx::kMaxShips);
    g.shots.size(vx::kMaxShips, 10, 3);
    g.nextBarrel.size(vx::kMaxShips, 10);
    g.selectedFlags.size(vx::kMaxShips);
    g.viewScale = 800;
    g.nearDepth = 80;

    g.textureCount = 13;
    g.textureImages.size(13);
    for (int t = 1; t <= 13; ++t) {
        vx::Sprite& s = g.textureImages(t);
        s.width = s.height = 64;
        s.pixels.resize(64 * 64);
        for (int i = 0; i < 64 * 64; ++i) s.pixels[i] = static_cast<uint8_t>(16 + (i * 7 + t * 13) % 200);
    }
    buildModel(g, kClass);
    vx::ShipClass& sc = g.shipClasses(kClass);
    sc.mountCount = 4;
    for (int m = 1; m <= 4; ++m) g.mounts(kClass, m) = {2, 30, 13, 2, 10, {}};

    // The sky: stars spread over the whole sphere, as generated.
    for (int s = 1; s <= vx::kStarCount; ++s) {
        const vx::Point16 p = vx::rotatePoint(g.cosTable, 0, 0, 100, static_cast<int16_t>(s * 7 % 360),
                                              static_cast<int16_t>(s * 13 % 360), 0);
        g.stars(s) = {p.x, p.y, vx::add16(p.z, 100), 255};
    }

    // Ten rows of ten, in front of the camera (pitch 30 at the start of play),
    // overlapping on screen as a fleet does at close range.
    g.cameraPitch = 30;
    g.viewOffsetX = 0;
    g.viewOffsetY = 0;
    g.viewOffsetZ = 0;
    g.shipCount = vx::kMaxShips;
    for (int i = 1; i <= vx::kMaxShips; ++i) {
        vx::Ship& s = g.ships(i);
        s.posX = static_cast<int16_t>(((i - 1) % 10 - 5) * 70);
        s.posY = static_cast<int16_t>(((i - 1) / 10 - 5) * 45 + 700);
        s.posZ = static_cast<int16_t>(1400 + (i % 7) * 20);
        s.heading = (i * 37) % 360;
        s.pitch = (i * 11) % 40 - 20;
        s.classIndex = kClass;
        s.life = 100;
        s.side = i % 2;
        g.selectedFlags(i) = 1;
        for (int m = 1; m <= 4; ++m) {
            for (int b = 1; b <= 2; ++b) {
                vx::Shot& shot = g.shots(i, m, b);
                shot = {s.posX, s.posY, s.posZ, static_cast<int16_t>(s.pitch), static_cast<int16_t>(s.heading), 1,
                        static_cast<int16_t>((m * 2 + b) * 5)};
            }
        }
    }
    g.moveBoxX = 150;
    g.moveBoxY = -60;
    g.moveBoxZ = 100;
    c->ships0 = g.ships;
    c->shots0 = g.shots;
    return c;
}

template <class Work>
void timeFrames(benchmark::State& state, Work work) {
    auto crowd = makeCrowd();
    double total = 0.0;
    for (auto _ : state) {
        crowd->g.ships = crowd->ships0;  // shots age and move: start each frame alike
        crowd->g.shots = crowd->shots0;
        const auto t0 = std::chrono::steady_clock::now();
        work(crowd->g);
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["tick_%"] = 100.0 * total / static_cast<double>(state.iterations()) / kTickSeconds;
}

void BM_CrowdedFrame(benchmark::State& state) {
    timeFrames(state, [](vx::Game& g) {
        vx::clearLayer(g.screen.back);
        vx::clearLayer(g.screen.pick);
        vx::drawStars(g);
        vx::drawShips(g);
        vx::updateShotsInFlight(g);
        benchmark::DoNotOptimize(g.screen.back.data());
    });
}
BENCHMARK(BM_CrowdedFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CrowdedStars(benchmark::State& state) {
    timeFrames(state, [](vx::Game& g) { vx::drawStars(g); });
}
BENCHMARK(BM_CrowdedStars)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CrowdedShips(benchmark::State& state) {
    timeFrames(state, [](vx::Game& g) { vx::drawShips(g); });
}
BENCHMARK(BM_CrowdedShips)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CrowdedShots(benchmark::State& state) {
    timeFrames(state, [](vx::Game& g) { vx::updateShotsInFlight(g); });
}
BENCHMARK(BM_CrowdedShots)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
