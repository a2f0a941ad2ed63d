// The 3-D view of one crowded frame: 1500 stars and 100 selected ships of 30
// faces each, many of them close to the camera, with a few explosions playing.
// Reported beside the 54.9 ms that one timer tick allows a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "base/angles.h"
#include "core/game.h"
#include "platform/headless_host.h"
#include "platform/raster.h"
#include "view/ships.h"
#include "view/stars.h"

namespace {

using vx::Game;

// Share of the tick (1193181 / 65536 Hz) that one frame of the given seconds takes.
constexpr double kTick = 65536.0 / 1193181.0;

struct CrowdedView {
    vx::HeadlessHost host;
    Game g;

    // nearShips of the 100 are placed close in, the rest farther off.
    explicit CrowdedView(int nearShips = 40) {
        g.host = &host;
        vx::buildCosTable(g.cosTable);
        constexpr int kClasses = 4;
        g.modelCount = kClasses;
        g.modelFaceCount.size(kClasses);
        g.modelFaces.size(kClasses, vx::kMaxFaces);
        g.modelExtent.size(kClasses + 1);
        g.ships.size(vx::kMaxShips);
        g.selectedFlags.size(vx::kMaxShips);
        g.screenPos.size(256);
        g.drawOrder.size(256);
        g.faceList.size(50);
        g.stars.size(vx::kStarCount);
        g.textureCount = 13;
        g.textureImages.size(13);
        for (int t = 1; t <= 13; ++t) {
            vx::Sprite& s = g.textureImages(t);
            s.width = s.height = 64;
            s.pixels.resize(64 * 64);
            for (int i = 0; i < 64 * 64; ++i) s.pixels[i] = static_cast<uint8_t>(16 + (t * 7 + i) % 200);
        }
        g.viewScale = 800;
        g.nearDepth = 80;
        g.cameraPitch = 10;
        g.cameraYaw = 5;

        // Each class a double cone of 30 faces: 15 round the front, 15 round the back.
        for (int c = 1; c <= kClasses; ++c) {
            const double len = 40.0 + 10 * c, radius = 15.0 + 4 * c;
            for (int k = 0; k < 15; ++k) {
                const double a0 = k * 2 * M_PI / 15, a1 = (k + 1) * 2 * M_PI / 15;
                const auto ring = [&](double a, int16_t& x, int16_t& y) {
                    x = static_cast<int16_t>(std::lround(radius * std::cos(a)));
                    y = static_cast<int16_t>(std::lround(radius * std::sin(a)));
                };
                for (int half = 0; half < 2; ++half) {
                    vx::ModelFace& f = g.modelFaces(c, 1 + k * 2 + half);
                    f.vertexZ[1] = static_cast<int16_t>(half == 0 ? len : -len);
                    ring(a0, f.vertexX[2], f.vertexY[2]);
                    ring(a1, f.vertexX[3], f.vertexY[3]);
                    f.texture = static_cast<int16_t>(1 + (k + half) % 9);
                    f.texU = {0, 32, 0, 63};
                    f.texV = {0, 0, 63, 63};
                }
            }
            g.modelFaceCount(c) = vx::kMaxFaces;
            g.modelExtent(c) = {20, 10, 30};
        }

        // Stars on the 100-unit sphere about (0, 0, 100), spread by golden-angle steps.
        g.starCount = vx::kStarCount;
        for (int i = 1; i <= g.starCount; ++i) {
            const double z = 1.0 - 2.0 * (i - 0.5) / g.starCount, r = std::sqrt(1 - z * z);
            const double a = i * 2.399963229728653;
            g.stars(i) = {static_cast<int16_t>(std::lround(100 * r * std::cos(a))),
                          static_cast<int16_t>(std::lround(100 * r * std::sin(a))),
                          static_cast<int16_t>(std::lround(100 + 100 * z)), 255};
        }

        // Ships close in lie at depth 120..400 and fill much of the screen; the
        // others at 600..3100, as a fleet seen from the opening view's distance.
        for (int i = 1; i <= vx::kMaxShips; ++i) {
            vx::Ship& s = g.ships(i);
            const bool near = i <= nearShips;
            s.classIndex = static_cast<int16_t>(1 + i % kClasses);
            s.posX = static_cast<int16_t>(near ? (i % 8) * 40 - 140 : (i % 10) * 160 - 720);
            s.posY = static_cast<int16_t>(near ? (i % 5) * 30 - 60 : (i % 6) * 90 - 225);
            s.posZ = static_cast<int16_t>(near ? 120 + i * 7 : 600 + i * 25);
            s.heading = (i * 37) % 360;
            s.pitch = (i * 13) % 60 - 30;
            s.life = 100;
            g.selectedFlags(i) = 1;
        }
        g.shipCount = vx::kMaxShips;
        g.moveBoxX = 200;
        g.moveBoxY = -100;
        g.moveBoxZ = 300;
    }

    // Keeps ten explosions running frame after frame.
    void keepExploding() {
        for (int i = 41; i <= 50; ++i)
            if (g.ships(i).explosionFrame == 0) g.ships(i).explosionFrame = 1;
    }
    void clearFrame() {
        vx::clearLayer(g.screen.back);
        vx::clearLayer(g.screen.pick);
    }
};

// Times what draw() does per frame (the layer clearing and the pick-pixel count
// stay outside), and reports the mean beside the tick.
template <class Draw>
void timeFrames(benchmark::State& state, CrowdedView& v, Draw draw) {
    double total = 0;
    int64_t pickPixels = 0;
    for (auto _ : state) {
        v.keepExploding();
        v.clearFrame();
        const auto t0 = std::chrono::steady_clock::now();
        draw();
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(v.g.screen.back.data());
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        total += seconds;
        for (uint8_t p : v.g.screen.pick) pickPixels += p != 0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pickPixels"] = benchmark::Counter(static_cast<double>(pickPixels) / n);
    state.counters["tickShare%"] = benchmark::Counter(100.0 * total / n / kTick);
}

void BM_DrawStars(benchmark::State& state) {
    CrowdedView v;
    timeFrames(state, v, [&] { vx::drawStars(v.g); });
}

void BM_DrawShips(benchmark::State& state) {
    CrowdedView v;
    timeFrames(state, v, [&] { vx::drawShips(v.g); });
}

// Stars and ships as the frame draws them; the argument is the number of ships close in.
void BM_ViewFrame(benchmark::State& state) {
    CrowdedView v(static_cast<int>(state.range(0)));
    timeFrames(state, v, [&] {
        vx::drawStars(v.g);
        vx::drawShips(v.g);
    });
}

BENCHMARK(BM_DrawStars)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawShips)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewFrame)->Arg(40)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
