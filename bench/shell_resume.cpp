// Continue of a game of an hour (65,520 frames of the bundled battle) through
// the shell's session on the headless host, from the start to the hand-over
// to the player: the data set's digest, the start-up, the frames fed at full
// speed. Beside it, its peer measured in the same run: the replay tool's
// harness running the same script, which is the floor a resume cannot go
// under (the same frames, computed the same way).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "core/game.h"
#include "goal_reporter.h"
#include "platform/headless_host.h"
#include "replay.h"
#include "shell/recording_header.h"
#include "shell/session.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kHour = 65520;
constexpr const char* kVersion = "1.0.0";

// A copy of the bundled data set with a games folder holding the hour's recording.
struct Folder {
    fs::path dir;
    Folder() {
        char name[] = "/tmp/vx-bench-XXXXXX";
        if (mkdtemp(name) == nullptr) std::abort();
        dir = name;
        fs::copy(fs::path(VX_SOURCE_DIR) / "data", dir / "data", fs::copy_options::recursive);
        fs::create_directories(dir / "games");
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

int play(vx::Game& g) { return vx::runProgram(g); }

// Ends the game at the first frame the player has: the hand-over.
class ToHandOver : public vx::HeadlessHost {
public:
    vx::Shell* shell = nullptr;
    int64_t frames = 0;
    void frameCompleted() override {
        vx::HeadlessHost::frameCompleted();
        if (++frames <= kHour || shell->mode() == vx::Shell::Mode::Progress) return;
        shell->keyPressed(vx::HostKey::Menu);
        shell->panelKey(vx::PanelKey::Up);  // from Resume round to Quit
        shell->panelKey(vx::PanelKey::Enter);
    }
    void mainLoopEntered() override { shell->mainLoopEntered(); }
};

void BM_ResumeOneHour(benchmark::State& state) {
    Folder f;
    // The game runs in its data folder; the folder it came from is the
    // working directory again before the copy goes.
    struct Back {
        fs::path to = fs::current_path();
        ~Back() { fs::current_path(to); }
    } back;
    fs::current_path(f.dir / "data");
    const std::string digest = vx::dataSetDigest(vx::listStartUpFiles());
    const fs::path recording = f.dir / "games" / "20270101-000000.script";
    std::ofstream(recording) << vx::headerLines(kVersion, digest) << "text abc\nframes " << kHour << "\n";
    const std::string text = [&] {
        std::ifstream in(recording);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    for (auto _ : state) {
        state.PauseTiming();
        // Each run starts from the same folder: only the hour's recording in it.
        for (const auto& e : fs::directory_iterator(f.dir / "games")) fs::remove(e.path());
        std::ofstream(recording) << text;
        ToHandOver host;
        host.onKeyStarved = [&] {
            host.queueKey("x");
            return true;
        };
        vx::Shell shell([] { return int64_t{0}; }, {});
        host.shell = &shell;
        vx::SessionSetup setup;
        setup.play = play;
        setup.realTime = false;
        setup.version = kVersion;
        setup.games = vx::GamesFolder(f.dir / "games");
        setup.autosave = true;
        vx::Session session(host, shell, std::move(setup));
        state.ResumeTiming();
        if (session.run(vx::Next::Continue) != 0 || host.frames != kHour + 1) {
            state.SkipWithError("the game was not resumed to the hour's end");
            break;
        }
    }
}
BENCHMARK(BM_ResumeOneHour)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplayOneHour(benchmark::State& state) {
    Folder f;
    vx::ReplayOptions o;
    o.dataDir = (f.dir / "data").string();
    o.script.resize(2);
    o.script[0].kind = vx::ScriptCommand::Kind::Text;
    o.script[0].text = "abc";
    o.script[1].kind = vx::ScriptCommand::Kind::Frames;
    o.script[1].a = static_cast<int>(kHour);
    o.frames = kHour;
    for (auto _ : state) {
        const vx::ReplayResult r = vx::runReplay(o);
        if (r.frames != kHour) {
            state.SkipWithError("the replay stopped early");
            break;
        }
    }
}
BENCHMARK(BM_ReplayOneHour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vx::bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double resume = reporter.seconds("BM_ResumeOneHour");
    const double replay = reporter.seconds("BM_ReplayOneHour");
    if (resume > 0) {
        if (replay > 0) std::printf("resume %.2fs, the same frames replayed %.2fs\n", resume, replay);
        std::printf("goal resume_one_hour %.2fs 3.00s %s\n", resume, resume <= 3.0 ? "met" : "missed");
    }
    benchmark::Shutdown();
    return 0;
}
