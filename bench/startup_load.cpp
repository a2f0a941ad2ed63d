// Start-up loading of the bundled data set: the cosine table and every loader,
// in start-up's order, on the headless host (images go through layer 1 as in
// the game). The figure is the time from the first class file to the scenario:
// the loaders alone (bench/startup_first_frame.cpp times the whole start-up).
#include <benchmark/benchmark.h>

#include <cstdio>

#include <filesystem>
#include <memory>

#include "base/angles.h"
#include "core/game.h"
#include "goal_reporter.h"
#include "platform/headless_host.h"
#include "data/cursor.h"
#include "data/image_lists.h"
#include "data/scenario.h"
#include "data/ship_classes.h"
#include "data/stars.h"
#include "data/tactics.h"

namespace {

void loadBundledSet(vx::Game& g) {
    g.screenPos.size(256);
    g.loadedFiles.size(vx::kMaxLoadedFiles);
    g.loadedCount = 1;
    g.faceList.size(50);
    g.drawOrder.size(256);
    vx::buildCosTable(g.cosTable);
    vx::loadShipClasses(g);
    vx::loadTactics(g);
    vx::loadImageLists(g);
    vx::makeCursorSprite(g);
    vx::generateStars(g);
    vx::loadScenario(g);
}

void BM_StartupLoad(benchmark::State& state) {
    std::filesystem::current_path(std::filesystem::path(VX_SOURCE_DIR) / "data");
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<vx::HeadlessHost>();
        auto g = std::make_unique<vx::Game>();
        g->host = host.get();
        state.ResumeTiming();
        loadBundledSet(*g);
        benchmark::DoNotOptimize(g->shipCount);
    }
}
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMillisecond);

// The star field alone, the part of start-up that draws 4500 random numbers.
void BM_GenerateStars(benchmark::State& state) {
    vx::HeadlessHost host;
    vx::Game g;
    g.host = &host;
    vx::buildCosTable(g.cosTable);
    for (auto _ : state) {
        g.randomState = 327680;
        g.screen.text = vx::TextScreen{};
        vx::generateStars(g);
        benchmark::DoNotOptimize(g.stars(1));
    }
}
BENCHMARK(BM_GenerateStars)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vx::bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double load = reporter.seconds("BM_StartupLoad");
    if (load > 0)
        std::printf("goal startup_load %.2fms 20.00ms %s (the loaders alone)\n", load * 1e3,
                    load <= 20e-3 ? "met" : "missed");
    benchmark::Shutdown();
    return 0;
}
