// The simulation passes of one frame for 100 ships in combat: steering, the ship
// update, targeting and the shot updates (with their drawing), each timed on its
// own inside running frames, and the four together, beside the 54.9 ms tick.
#include <benchmark/benchmark.h>

#include <chrono>

#include "base/angles.h"
#include "core/game.h"
#include "quiet_host.h"
#include "sim/movement.h"
#include "sim/shots.h"
#include "sim/targeting.h"

namespace {

using vx::Game;

struct Battle {
    vx::bench::QuietHost host;
    Game g;

    Battle() {
        g.host = &host;
        vx::buildCosTable(g.cosTable);
        constexpr int kClasses = 4;
        g.modelCount = kClasses;
        g.modelExtent.size(kClasses + 1);
        g.shipClasses.size(kClasses);
        g.mounts.size(kClasses, vx::kMaxMounts);
        g.tactics.size(10, 5);
        g.tacticCount = 10;
        g.ships.size(vx::kMaxShips);
        g.shots.size(vx::kMaxShips, 10, 3);
        g.nextBarrel.size(vx::kMaxShips, 10);
        g.textureCount = 13;
        g.textureImages.size(13);
        for (int t = 1; t <= 13; ++t) {
            vx::Sprite& s = g.textureImages(t);
            s.width = s.height = 64;
            s.pixels.assign(64 * 64, static_cast<uint8_t>(t));
        }
        g.viewScale = 800;
        g.cameraPitch = 30;
        g.viewOffsetX = 2000;
        g.viewOffsetY = 950;
        g.viewOffsetZ = 1760;
        g.ore = 99999;

        for (int c = 1; c <= kClasses; ++c) {
            vx::ShipClass& k = g.shipClasses(c);
            k.pitchRate = static_cast<int16_t>(2 + c);
            k.headingRate = static_cast<int16_t>(3 + c);
            k.topSpeed = static_cast<int16_t>(8 + 2 * c);
            k.acceleration = 2;
            k.mountCount = static_cast<int16_t>(c == 4 ? 4 : 2);
            g.modelExtent(c) = {20, 10, 30};
            for (int m = 1; m <= k.mountCount; ++m) {
                vx::WeaponMount& w = g.mounts(c, m);
                w.barrelCount = 2;
                w.shotSpeed = 4;  // slow: a first shot that hits within 15 frames jams its mount
                w.shotTexture = static_cast<int16_t>(1 + m);
                w.shotSize = 2;
                w.damage = 1;  // long fights: nobody dies within the run
            }
        }
        for (int t = 1; t <= 10; ++t)
            for (int s = 1; s <= 5; ++s)
                g.tactics(t, s) = {static_cast<int16_t>((t + s) % 5 - 2), static_cast<int16_t>(s % 3 - 1),
                                   static_cast<int16_t>((t * s) % 7 - 3)};

        // Two fleets of 50 facing each other, spaced wider than a hit box so that
        // shots clear their own fleet.
        for (int i = 1; i <= vx::kMaxShips; ++i) {
            vx::Ship& s = g.ships(i);
            const int side = i > 50 ? 1 : 0;
            const int n = (i - 1) % 50;
            s.side = static_cast<int16_t>(side);
            s.classIndex = static_cast<int16_t>(1 + n % 4);
            s.posX = static_cast<int16_t>(1500 + (n % 10) * 90);
            s.posY = static_cast<int16_t>(800 + (n / 10) * 90);
            s.posZ = static_cast<int16_t>(side == 0 ? 1000 : 1400);
            s.heading = side == 0 ? 0 : 180;
            s.headingTarget = static_cast<int16_t>(s.heading);
            s.life = 30000;
        }
        g.shipCount = vx::kMaxShips;
        // Into the thick of it before timing.
        for (int f = 0; f < 60; ++f) frame();
    }

    void frame() {
        vx::steerShips(g);
        vx::updateShips(g);
        vx::updateTargeting(g);
        vx::updateShotsInFlight(g);
        vx::clearLayer(g.screen.back);
    }
};

using Pass = void (*)(Game&);

// Runs whole frames and reports the time of one pass per frame. The frame count
// is fixed: timing by one short pass alone would run far too many frames.
void timePass(benchmark::State& state, int which) {
    Battle battle;
    Game& g = battle.g;
    const Pass passes[4] = {vx::steerShips, vx::updateShips, vx::updateTargeting, vx::updateShotsInFlight};
    int64_t shots = 0;
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (int p = 0; p < 4; ++p) {
            const auto t0 = std::chrono::steady_clock::now();
            passes[p](g);
            const auto t1 = std::chrono::steady_clock::now();
            if (which < 0 || which == p) seconds += std::chrono::duration<double>(t1 - t0).count();
        }
        vx::clearLayer(battle.g.screen.back);
        state.SetIterationTime(seconds);
        total += seconds;
        for (const vx::Shot& s : g.shots.raw()) shots += s.active;
    }
    state.counters["activeShots"] = benchmark::Counter(static_cast<double>(shots) / state.iterations());
    // Share of the 54.9 ms that one timer tick (1193181 / 65536 Hz) allows a frame.
    constexpr double kTick = 65536.0 / 1193181.0;
    state.counters["tickShare%"] = benchmark::Counter(100.0 * total / state.iterations() / kTick);
}

void BM_Steer(benchmark::State& s) { timePass(s, 0); }
void BM_UpdateShips(benchmark::State& s) { timePass(s, 1); }
void BM_Targeting(benchmark::State& s) { timePass(s, 2); }
void BM_Shots(benchmark::State& s) { timePass(s, 3); }
void BM_AllPasses(benchmark::State& s) { timePass(s, -1); }

// Upper bound for the shot pass: every slot the shot loop visits (100 ships, up to
// 4 mounts of 2 barrels) in flight, each tested against all 100 ships and drawn.
void BM_ShotsEverySlot(benchmark::State& state) {
    Battle battle;
    Game& g = battle.g;
    for (auto _ : state) {
        for (int i = 1; i <= g.shipCount; ++i) {
            const vx::Ship& ship = g.ships(i);
            for (int m = 1; m <= 4; ++m)
                for (int b = 1; b <= 2; ++b) {
                    vx::Shot& shot = g.shots(i, m, b);
                    shot = {ship.posX, ship.posY, ship.posZ, static_cast<int16_t>(ship.pitch),
                            static_cast<int16_t>(ship.heading), 1, 0};
                }
        }
        const auto t0 = std::chrono::steady_clock::now();
        vx::updateShotsInFlight(g);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        vx::clearLayer(battle.g.screen.back);
    }
}

BENCHMARK(BM_Steer)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateShips)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Targeting)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shots)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllPasses)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotsEverySlot)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
