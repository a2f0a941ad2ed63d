// The frame's view and shot work (clearing layers 1 and 3, the star field, the
// ships, the shot pass and the shots drawn) in the scenes of bench/scenes.h:
// - the crowded scene, 100 ships of which about half are on the screen;
// - the dense scene, all 100 on the screen: the figure of a player's worst frame;
// - the crowded scene run once per tick (after 54.9 ms of sleep, as the game
//   runs it), where caches and branch history have gone cold;
// - the bundled battle at the frame of its fight with the most shots in flight;
// - the stars alone, with the camera at rest (the kept sky) and turning.
// Each figure is also given as the share of one timer tick (54.9 ms), the
// frame's budget. Beside them, in the same run, the store floor of each scene:
// the pixel stores the frame really makes, overdraw included, and nothing else
// (measured by vx-store-floor, which records the frame's raster calls).
// It ends with the goal lines that scripts/bench collects. The frames run several
// times and the goals take their medians: on a shared machine a burst of other
// work lands in one run, not in the middle one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "base/angles.h"
#include "goal_reporter.h"
#include "scenes.h"

namespace {

using vx::bench::BattleScene;
using vx::bench::Crowd;
using vx::bench::kTickSeconds;
using vx::bench::Spread;

constexpr int kGoalRuns = 5;

template <class Work>
void timeFrames(benchmark::State& state, Crowd& crowd, Work work, bool oncePerTick = false) {
    double total = 0.0;
    for (auto _ : state) {
        crowd.restore();
        if (oncePerTick) std::this_thread::sleep_for(std::chrono::duration<double>(kTickSeconds));
        const auto t0 = std::chrono::steady_clock::now();
        work(crowd.g);
        benchmark::DoNotOptimize(crowd.g.screen.back.data());
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["tick_%"] = 100.0 * total / static_cast<double>(state.iterations()) / kTickSeconds;
    state.counters["on_screen"] = vx::bench::shipsOnScreen(crowd);
}

void BM_CrowdedFrame(benchmark::State& state) {
    auto crowd = vx::bench::makeCrowd(Spread::Crowded);
    timeFrames(state, *crowd, vx::bench::crowdedFrame);
}
BENCHMARK(BM_CrowdedFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(kGoalRuns);

void BM_CrowdedFrameDense(benchmark::State& state) {
    auto crowd = vx::bench::makeCrowd(Spread::Dense);
    timeFrames(state, *crowd, vx::bench::crowdedFrame);
}
BENCHMARK(BM_CrowdedFrameDense)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(kGoalRuns);

// 40 frames a run, each after a tick of sleep: about 2.2 s a run.
void BM_CrowdedFrameOncePerTick(benchmark::State& state) {
    auto crowd = vx::bench::makeCrowd(Spread::Crowded);
    timeFrames(state, *crowd, vx::bench::crowdedFrame, true);
}
BENCHMARK(BM_CrowdedFrameOncePerTick)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);

// The bundled battle's scene, made once in main (the demo takes a while).
void BM_BattleFrameFight(benchmark::State& state, const BattleScene* battle) {
    if (!battle->crowd) {
        state.SkipWithError("the bundled battle did not run");
        return;
    }
    timeFrames(state, *battle->crowd, vx::bench::crowdedFrame);
    state.counters["frame"] = static_cast<double>(battle->frame);
    state.counters["shots"] = battle->shots;
    state.counters["ships"] = battle->crowd->g.shipCount;
}

void BM_CrowdedStars(benchmark::State& state) {
    auto crowd = vx::bench::makeCrowd();
    timeFrames(state, *crowd, [](vx::Game& g) { vx::drawStars(g); });
}
BENCHMARK(BM_CrowdedStars)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The camera turns by a degree every frame: the sky is worked out afresh.
void BM_CrowdedStarsTurning(benchmark::State& state) {
    auto crowd = vx::bench::makeCrowd();
    timeFrames(state, *crowd, [](vx::Game& g) {
        g.cameraYaw = vx::normalizeAngle(g.cameraYaw + 1);
        vx::drawStars(g);
    });
}
BENCHMARK(BM_CrowdedStarsTurning)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CrowdedShips(benchmark::State& state) {
    auto crowd = vx::bench::makeCrowd();
    timeFrames(state, *crowd, [](vx::Game& g) { vx::drawShips(g); });
}
BENCHMARK(BM_CrowdedShips)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CrowdedShots(benchmark::State& state) {
    auto crowd = vx::bench::makeCrowd();
    timeFrames(state, *crowd, [](vx::Game& g) {
        vx::updateShotsInFlight(g);
        vx::drawShotsInFlight(g);
    });
}
BENCHMARK(BM_CrowdedShots)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct StoreFloor {
    double seconds = -1;
    long long stores = 0;
};

// The store floors, from a run of vx-store-floor beside this program.
std::map<std::string, StoreFloor> storeFloors() {
    std::map<std::string, StoreFloor> floors;
    FILE* p = popen(VX_STORE_FLOOR, "r");
    if (!p) return floors;
    char name[32];
    StoreFloor f;
    while (std::fscanf(p, "%31s %lf %lld", name, &f.seconds, &f.stores) == 3) floors[name] = f;
    pclose(p);
    return floors;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const BattleScene battle = vx::bench::busiestBattleFrame(vx::bench::kFightFrames);
    benchmark::RegisterBenchmark("BM_BattleFrameFight", BM_BattleFrameFight, &battle)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(kGoalRuns);
    auto floors = storeFloors();
    for (const auto& [name, f] : floors)
        std::printf("store floor of the %s scene: %.1fus, %lld byte stores\n", name.c_str(), f.seconds * 1e6,
                    f.stores);
    vx::bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const char* name) { return reporter.seconds(name); };
    // goal NAME MS TARGET-MS met|missed (the share of a tick; the ratio to the scene's store floor)
    auto frameGoal = [&](const char* goal, const char* bench, const char* scene, double target, const char* more) {
        const double t = time(bench);
        if (t <= 0) return;
        std::printf("goal %s %.3fms %.3fms %s (%.2f%% of a tick", goal, t * 1e3, target * 1e3,
                    t <= target ? "met" : "missed", 100 * t / kTickSeconds);
        if (floors.count(scene) && floors[scene].seconds > 0)
            std::printf("; %.1fx its store floor of %.3fms", t / floors[scene].seconds, floors[scene].seconds * 1e3);
        std::printf("%s)\n", more);
    };
    frameGoal("crowded_frame", "BM_CrowdedFrame", "crowded", 0.5e-3, "");
    frameGoal("crowded_frame_dense", "BM_CrowdedFrameDense", "dense", 0.5e-3, "");
    const double hot = time("BM_CrowdedFrame"), cold = time("BM_CrowdedFrameOncePerTick");
    if (hot > 0 && cold > 0) {
        char more[64];
        std::snprintf(more, sizeof more, "; %.2fx the frame run back to back", cold / hot);
        frameGoal("crowded_frame_once_per_tick", "BM_CrowdedFrameOncePerTick", "crowded", 0.6e-3, more);
    }
    if (battle.crowd) {
        char more[64];
        std::snprintf(more, sizeof more, "; frame %lld, %d shots in flight", static_cast<long long>(battle.frame),
                      battle.shots);
        frameGoal("battle_frame_fight", "BM_BattleFrameFight", "battle", 0.5e-3, more);
    }
    const double stars = time("BM_CrowdedStarsTurning"), kept = time("BM_CrowdedStars");
    if (stars > 0)
        std::printf("goal stars_1500 %.1fus 20.0us %s (camera turning; %.1fus with the camera at rest)\n",
                    stars * 1e6, stars <= 20e-6 ? "met" : "missed", kept * 1e6);
    benchmark::Shutdown();
    return 0;
}
