// A crowded frame: 100 ships of 30 textured faces in four classes, all selected
// (three marker squares and two lines each), every shot slot the shot loop
// visits in flight (4 mounts x 2 barrels per ship, 800 shots), with the hit
// boxes of a real battle (classes 1 to 4 carry the extents the renderer gives
// them). Timed: clearing layers 1 and 3, the star field, the ships, the shot
// pass and the shots drawn. Each figure is also given as the share of one timer
// tick (65536 / 1193181 s = 54.9 ms), the frame's budget.
//
// Beside it, in the same run:
// - the frame's memory floor: clearing and copying the layers as the frame does,
//   and writing every pixel the frame leaves on layers 1 and 3 once, one byte
//   store each, at this machine's byte-store rate; no frame can take less;
// - the same frame in the bundled battle's own scene (data/, the recorded demo
//   at frame 3800, its fight under way);
// - the stars alone, with the camera at rest (the kept sky) and turning.
// It ends with the goal lines that scripts/bench collects. The frame and its floor
// run several times and the goal takes their medians: on a shared machine a
// burst of other work lands in one run, not in the middle one.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/angles.h"
#include "goal_reporter.h"
#include "base/numbers.h"
#include "core/game.h"
#include "platform/headless_host.h"
#include "platform/raster.h"
#include "replay.h"
#include "sim/shots.h"
#include "view/ships.h"
#include "view/shots.h"
#include "view/stars.h"

namespace {

constexpr double kTickSeconds = 65536.0 / 1193181.0;
constexpr int kClasses = 4;
constexpr int kGoalRuns = 5;

struct Crowd {
    vx::HeadlessHost host;
    vx::Game g;
    vx::Table<vx::Ship> ships0;
    vx::Table<vx::Shot> shots0;
    void restore() {
        g.ships = ships0;  // shots age, move and hit: start each frame alike
        g.shots = shots0;
    }
};

// 30 faces around the centre, each a long thin triangle like a hull panel.
void buildModel(vx::Game& g, int c) {
    g.modelFaceCount(c) = vx::kMaxFaces;
    const int16_t len = static_cast<int16_t>(30 + 5 * c);
    for (int f = 1; f <= vx::kMaxFaces; ++f) {
        vx::ModelFace& face = g.modelFaces(c, f);
        const int16_t a = static_cast<int16_t>(f * 12);
        const vx::Point16 p1 = vx::rotatePoint(g.cosTable, 0, 0, len, 0, a, 0);
        const vx::Point16 p2 = vx::rotatePoint(g.cosTable, 0, 0, len, 0, static_cast<int16_t>(a + 12), 0);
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
    g.modelCount = kClasses;
    g.modelFileNames.size(kClasses);
    g.modelFaceCount.size(kClasses);
    g.modelFaces.size(kClasses, vx::kMaxFaces);
    g.modelExtent.size(kClasses + 1);
    g.shipClasses.size(kClasses);
    g.mounts.size(kClasses, vx::kMaxMounts);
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
    for (int k = 1; k <= kClasses; ++k) {
        buildModel(g, k);
        g.shipClasses(k).mountCount = 4;
        for (int m = 1; m <= 4; ++m) g.mounts(k, m) = {2, 30, 13, 2, 4, {}};
        // The boxes every drawn selected ship gives classes 1 to 4.
        g.modelExtent(k) = k % 2 ? vx::ModelExtent{20, 10, 30} : vx::ModelExtent{80, 80, 120};
    }

    // The sky: stars spread over the whole sphere, as generated.
    for (int s = 1; s <= vx::kStarCount; ++s) {
        const vx::Point16 p = vx::rotatePoint(g.cosTable, 0, 0, 100, static_cast<int16_t>(s * 7 % 360),
                                              static_cast<int16_t>(s * 13 % 360), 0);
        g.stars(s) = {p.x, p.y, vx::add16(p.z, 100), 255};
    }

    // Ten rows of ten, in front of the camera (pitch 30 at the start of play),
    // overlapping on screen as a fleet does at close range.
    g.cameraPitch = 30;
    g.shipCount = vx::kMaxShips;
    for (int i = 1; i <= vx::kMaxShips; ++i) {
        vx::Ship& s = g.ships(i);
        s.posX = static_cast<int16_t>(((i - 1) % 10 - 5) * 70);
        s.posY = static_cast<int16_t>(((i - 1) / 10 - 5) * 45 + 700);
        s.posZ = static_cast<int16_t>(1400 + (i % 7) * 20);
        s.heading = (i * 37) % 360;
        s.pitch = (i * 11) % 40 - 20;
        s.classIndex = static_cast<int16_t>(1 + i % kClasses);
        s.life = 100;
        s.side = static_cast<int16_t>(i % 2);
        g.selectedFlags(i) = 1;
        // Shots on their way out: some still inside a neighbour's box, most
        // already clear of the fleet, as in a fight.
        for (int m = 1; m <= 4; ++m) {
            for (int b = 1; b <= 2; ++b) {
                const int16_t out = static_cast<int16_t>(((m - 1) * 2 + b) * 40);
                const vx::Point16 d = vx::rotatePoint(g.cosTable, 0, 0, out, static_cast<int16_t>(s.pitch),
                                                      static_cast<int16_t>(s.heading), 0);
                g.shots(i, m, b) = {vx::add16(s.posX, d.x), vx::add16(s.posY, d.y), vx::add16(s.posZ, d.z),
                                    static_cast<int16_t>(s.pitch), static_cast<int16_t>(s.heading), 1,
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

// The bundled battle at the given frame of its recorded demo (no input after the
// start-up waits), run on a copy of data/ so that nothing is written there.
std::unique_ptr<Crowd> bundledBattle(int64_t frame) {
    namespace fs = std::filesystem;
    char name[] = "/tmp/vx-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) return nullptr;
    const fs::path dir = name;
    fs::copy(fs::path(VX_SOURCE_DIR) / "data", dir, fs::copy_options::recursive);
    auto c = std::make_unique<Crowd>();
    bool taken = false;
    vx::ReplayOptions o;
    o.dataDir = dir.string();
    std::vector<vx::ScriptCommand> script(1);
    script[0].kind = vx::ScriptCommand::Kind::Text;
    script[0].text = "abc";
    o.script = script;
    o.frames = frame;
    o.onScreen = [&](const std::string& screen, const vx::Game& g, const vx::Layer&, const vx::Palette&) {
        if (screen.rfind("frame", 0) == 0 && g.frame == frame) {
            c->g = g;
            taken = true;
        }
    };
    vx::runReplay(o);
    fs::remove_all(dir);
    if (!taken) return nullptr;
    c->g.host = &c->host;
    c->ships0 = c->g.ships;
    c->shots0 = c->g.shots;
    return c;
}

// The frame's view and shot work, as the frame loop runs it.
void crowdedFrame(vx::Game& g) {
    vx::clearLayer(g.screen.back);
    vx::clearLayer(g.screen.pick);
    vx::drawStars(g);
    vx::drawShips(g);
    vx::updateShotsInFlight(g);
    vx::drawShotsInFlight(g);
    benchmark::DoNotOptimize(g.screen.back.data());
}

template <class Work>
void timeFrames(benchmark::State& state, Crowd& crowd, Work work) {
    double total = 0.0;
    for (auto _ : state) {
        crowd.restore();
        const auto t0 = std::chrono::steady_clock::now();
        work(crowd.g);
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["tick_%"] = 100.0 * total / static_cast<double>(state.iterations()) / kTickSeconds;
}

void BM_CrowdedFrame(benchmark::State& state) {
    auto crowd = makeCrowd();
    timeFrames(state, *crowd, crowdedFrame);
}
BENCHMARK(BM_CrowdedFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(kGoalRuns);

// Runs of the pixels a frame leaves set on a layer: (offset, length) in rows.
std::vector<std::pair<int, int>> setRuns(const vx::Layer& l) {
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < vx::kScreenHeight; ++y)
        for (int x = 0; x < vx::kScreenWidth;) {
            const int at = y * vx::kScreenWidth + x;
            if (l[at] == 0) {
                ++x;
                continue;
            }
            int n = 0;
            while (x < vx::kScreenWidth && l[at + n] != 0) ++n, ++x;
            runs.push_back({at, n});
        }
    return runs;
}

void BM_CrowdedFrameMemoryFloor(benchmark::State& state) {
    auto crowd = makeCrowd();
    crowdedFrame(crowd->g);
    const auto back = setRuns(crowd->g.screen.back), pick = setRuns(crowd->g.screen.pick);
    int64_t pixels = 0;
    for (const auto& r : back) pixels += r.second;
    for (const auto& r : pick) pixels += r.second;
    auto a = std::make_unique<vx::Layer>(), b = std::make_unique<vx::Layer>(), shown = std::make_unique<vx::Layer>();
    uint8_t colour = 1;
    for (auto _ : state) {
        vx::clearLayer(*a);
        vx::clearLayer(*b);
        // One byte store per pixel, as a fill writes them (volatile: not merged).
        for (const auto& r : back) {
            volatile uint8_t* p = a->data() + r.first;
            for (int k = 0; k < r.second; ++k) p[k] = colour;
        }
        for (const auto& r : pick) {
            volatile uint8_t* p = b->data() + r.first;
            for (int k = 0; k < r.second; ++k) p[k] = colour;
        }
        vx::copyLayer(*a, *shown);  // the frame shows layer 1
        benchmark::DoNotOptimize(shown->data());
        benchmark::ClobberMemory();
        colour = static_cast<uint8_t>(colour % 254 + 1);
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_CrowdedFrameMemoryFloor)->Unit(benchmark::kMicrosecond)->Repetitions(kGoalRuns);

// The bundled battle's scene, made once in main (the demo takes a while).
void BM_BattleFrame(benchmark::State& state, Crowd* battle) {
    if (!battle) {
        state.SkipWithError("the bundled battle did not reach frame 3800");
        return;
    }
    int64_t shots = 0;
    timeFrames(state, *battle, [&](vx::Game& g) {
        crowdedFrame(g);
        shots += static_cast<int64_t>(g.shotsToDraw.size());
    });
    state.counters["ships"] = battle->g.shipCount;
    state.counters["shots"] = static_cast<double>(shots) / static_cast<double>(state.iterations());
}

void BM_CrowdedStars(benchmark::State& state) {
    auto crowd = makeCrowd();
    timeFrames(state, *crowd, [](vx::Game& g) { vx::drawStars(g); });
}
BENCHMARK(BM_CrowdedStars)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The camera turns by a degree every frame: the sky is worked out afresh.
void BM_CrowdedStarsTurning(benchmark::State& state) {
    auto crowd = makeCrowd();
    timeFrames(state, *crowd, [](vx::Game& g) {
        g.cameraYaw = vx::normalizeAngle(g.cameraYaw + 1);
        vx::drawStars(g);
    });
}
BENCHMARK(BM_CrowdedStarsTurning)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CrowdedShips(benchmark::State& state) {
    auto crowd = makeCrowd();
    timeFrames(state, *crowd, [](vx::Game& g) { vx::drawShips(g); });
}
BENCHMARK(BM_CrowdedShips)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CrowdedShots(benchmark::State& state) {
    auto crowd = makeCrowd();
    timeFrames(state, *crowd, [](vx::Game& g) {
        vx::updateShotsInFlight(g);
        vx::drawShotsInFlight(g);
    });
}
BENCHMARK(BM_CrowdedShots)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::unique_ptr<Crowd> battle = bundledBattle(3800);
    benchmark::RegisterBenchmark("BM_BattleFrame", BM_BattleFrame, battle.get())
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    vx::bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const char* name) { return reporter.seconds(name); };
    const double frame = time("BM_CrowdedFrame"), floor = time("BM_CrowdedFrameMemoryFloor");
    if (frame > 0 && floor > 0)
        std::printf("goal crowded_frame %.3fms 0.500ms %s (median of %d runs; %.1fx its memory floor of %.3fms)\n",
                    frame * 1e3, frame <= 0.5e-3 ? "met" : "missed", kGoalRuns, frame / floor, floor * 1e3);
    const double stars = time("BM_CrowdedStarsTurning"), kept = time("BM_CrowdedStars");
    if (stars > 0)
        std::printf("goal stars_1500 %.1fus 20.0us %s (camera turning; %.1fus with the camera at rest)\n",
                    stars * 1e6, stars <= 20e-6 ? "met" : "missed", kept * 1e6);
    benchmark::Shutdown();
    return 0;
}
