// Start-up from process start to the first frame shown: vantorix-replay started
// on a copy of the bundled data set and run to the end of its first main-loop
// frame, beside a program that only loads the same libraries (its share of the
// figure is theirs, not the game's). Each start is a new process, timed from
// its spawn to its exit; the goal takes the median of five runs of 40.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "goal_reporter.h"

namespace {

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
    benchmark::Shutdown();
    return 0;
}
