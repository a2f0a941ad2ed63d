// Start-up, measured two ways:
// - from process start to the first frame shown: vantorix-replay started on a
//   copy of the bundled data set, run to the end of its first main-loop frame,
//   beside a program that only loads the same libraries (its share of the
//   figure is theirs, not the game's);
// - the loading alone: the cosine table and every loader, in start-up's order,
//   on the headless host (images go through layer 1 as in the game), from the
//   first class file to the scenario.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

// Starts the program with its arguments, output to /dev/null, and waits for it.
// True when it exited with status 0.
bool runProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <class Start>
void timeStarts(benchmark::State& state, Start start) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = start();
        const auto t1 = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("the program did not run to its end");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

// A copy of the bundled data set to start on (the game writes its list of
// loaded files there) and the script that passes the three start-up waits.
struct StartFolder {
    std::filesystem::path dir;
    StartFolder() {
        char name[] = "/tmp/vx-bench-start-XXXXXX";
        if (mkdtemp(name) == nullptr) return;
        dir = name;
        std::filesystem::copy(std::filesystem::path(VX_SOURCE_DIR) / "data", dir / "data",
                              std::filesystem::copy_options::recursive);
        std::ofstream(dir / "start.script") << "text abc\n";
    }
    ~StartFolder() {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

void BM_StartupToFirstFrame(benchmark::State& state) {
    StartFolder folder;
    timeStarts(state, [&] {
        return runProgram({VX_REPLAY, "--data", (folder.dir / "data").string(), "--script",
                           (folder.dir / "start.script").string(), "--frames", "1"});
    });
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(40)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_LibrariesOnly(benchmark::State& state) {
    timeStarts(state, [] { return runProgram({VX_LIBRARIES_ONLY}); });
}
BENCHMARK(BM_LibrariesOnly)->UseManualTime()->Iterations(40)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vx::bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double first = reporter.seconds("BM_StartupToFirstFrame"), libraries = reporter.seconds("BM_LibrariesOnly");
    if (first > 0 && libraries > 0)
        std::printf("goal startup_to_first_frame %.2fms 10.00ms %s (loading the libraries alone %.2fms; "
                    "the game's own part %.2fms)\n",
                    first * 1e3, first <= 10e-3 ? "met" : "missed", libraries * 1e3, (first - libraries) * 1e3);
    const double load = reporter.seconds("BM_StartupLoad");
    if (load > 0)
        std::printf("goal startup_load %.2fms 20.00ms %s (the loaders alone)\n", load * 1e3,
                    load <= 20e-3 ? "met" : "missed");
    benchmark::Shutdown();
    return 0;
}
