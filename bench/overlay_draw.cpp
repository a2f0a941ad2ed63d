// The overlay over a busy battle: 100 ships, half of them in view (a tag each)
// and half out of it (an arrow each), with a notice and the move hint; and the
// help panel. Timed: the look at the game after a frame and the drawing over a
// window picture of the given width (4:3). Each figure is also given as the
// share of one timer tick (65536 / 1193181 s = 54.9 ms), the frame's budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "base/angles.h"
#include "core/game.h"
#include "overlay/overlay.h"

namespace {

constexpr double kTickSeconds = 65536.0 / 1193181.0;

struct Battle {
    vx::Game g;
    int64_t now = 0;
    vx::Overlay overlay{g, [this] { return now; }};
    std::vector<uint32_t> pixels;
    vx::WindowCanvas canvas;

    explicit Battle(int width) {
        vx::buildCosTable(g.cosTable);
        g.viewScale = 800;
        g.ships.size(vx::kMaxShips);
        g.shipCount = vx::kMaxShips;
        for (int i = 1; i <= vx::kMaxShips; ++i) {
            vx::Ship& s = g.ships(i);
            s.side = static_cast<int16_t>(i % 2);
            const bool inView = i <= 50;
            s.posX = static_cast<int16_t>(inView ? (i % 10) * 60 - 270 : (i % 7) * 900 - 2700);
            s.posY = static_cast<int16_t>(inView ? (i / 10) * 40 - 100 : (i % 5) * 700 - 1400);
            s.posZ = static_cast<int16_t>(inView ? 900 : (i % 3 - 1) * 1500);
        }
        g.moveMode = 1;
        const int height = width * 3 / 4;
        pixels.assign(static_cast<size_t>(width) * height, 0x203040u);
        canvas.pixels = pixels.data();
        canvas.width = width;
        canvas.height = height;
        canvas.pitch = width;
        overlay.mainLoopEntered();
        g.screenshotReport = {vx::ScreenshotReport::Result::Saved, "battle.bmp", 1};
    }
};

template <class Work>
void timeDraws(benchmark::State& state, Work work) {
    Battle b(static_cast<int>(state.range(0)));
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        work(b);
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        total += s;
        benchmark::DoNotOptimize(b.pixels.data());
    }
    state.counters["tick_%"] = 100.0 * total / static_cast<double>(state.iterations()) / kTickSeconds;
}

void BM_OverlayBattle(benchmark::State& state) {
    timeDraws(state, [](Battle& b) {
        b.overlay.frameCompleted();
        b.overlay.drawOver(b.canvas);
    });
}
BENCHMARK(BM_OverlayBattle)->Arg(960)->Arg(1920)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OverlayHelpPanel(benchmark::State& state) {
    timeDraws(state, [](Battle& b) {
        if (!b.overlay.helpShown()) b.overlay.keyPressed(vx::HostKey::Help);
        b.overlay.drawOver(b.canvas);
    });
}
BENCHMARK(BM_OverlayHelpPanel)->Arg(960)->Arg(1920)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
