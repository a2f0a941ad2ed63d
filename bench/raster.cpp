// Textured-triangle fill: our 8-bit affine fill beside SDL2's own software
// renderer (SDL_RenderGeometry into a 320x200 32-bit surface) drawing the same
// skewed triangles. At the end the ratio of the two times is printed per case.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/raster.h"

namespace {

struct Tri {
    vx::TexVertex a, b, c;
};

vx::Sprite makeTexture() {
    vx::Sprite s;
    s.width = 64;
    s.height = 64;
    s.pixels.resize(64 * 64);
    for (int v = 0; v < 64; ++v)
        for (int u = 0; u < 64; ++u) s.pixels[v * 64 + u] = static_cast<uint8_t>((u ^ v) + 16);
    return s;
}

// Many small triangles: a fixed pseudo-random scatter of skewed triangles about 12 pixels across.
std::vector<Tri> smallTriangles() {
    std::vector<Tri> t;
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < 1000; ++i) {
        int x = next(300), y = next(180);
        t.push_back({{x, y, 0, 0}, {x + 10 + next(6), y + 2 + next(4), 63, 5}, {x + 3 + next(4), y + 11 + next(6), 8, 63}});
    }
    return t;
}

// A skewed pair covering the whole screen: 64000 pixels drawn.
std::vector<Tri> screenPair() {
    vx::TexVertex tl{-6, -4, 0, 0}, tr{326, 0, 63, 0}, br{322, 204, 63, 63}, bl{0, 200, 0, 63};
    return {{tl, tr, br}, {tl, br, bl}};
}

// A few large triangles, each a good part of the screen.
std::vector<Tri> largeTriangles() {
    return {{{10, 5, 0, 0}, {300, 40, 63, 10}, {60, 190, 5, 63}},
            {{310, 10, 63, 0}, {250, 195, 40, 63}, {20, 120, 0, 30}},
            {{160, 0, 32, 0}, {319, 199, 63, 63}, {0, 180, 0, 63}},
            {{-50, 100, 0, 32}, {170, -30, 63, 0}, {200, 230, 40, 63}}};
}

// Pixels actually written per pass (clipped, overdraw counted), from the flat fill,
// which covers exactly the pixels of the textured one.
int64_t drawnPixels(const std::vector<Tri>& ts) {
    auto layer = std::make_unique<vx::Layer>();
    int64_t sum = 0;
    for (const Tri& t : ts) {
        layer->fill(0);
        vx::drawFlatTriangle(*layer, t.a.x, t.a.y, t.b.x, t.b.y, t.c.x, t.c.y, 1);
        for (uint8_t p : *layer) sum += p;
    }
    return sum;
}

void ours(benchmark::State& state, const std::vector<Tri>& ts) {
    auto layer = std::make_unique<vx::Layer>();
    layer->fill(0);
    vx::Sprite texture = makeTexture();
    for (auto _ : state) {
        for (const Tri& t : ts) vx::drawTexturedTriangle(*layer, t.a, t.b, t.c, texture);
        benchmark::DoNotOptimize(layer->data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(drawnPixels(ts)), benchmark::Counter::kIsIterationInvariantRate);
}

void sdl(benchmark::State& state, const std::vector<Tri>& ts) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, vx::kScreenWidth, vx::kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!renderer || !image) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    vx::Sprite texture = makeTexture();
    for (int i = 0; i < 64 * 64; ++i) static_cast<Uint32*>(image->pixels)[i] = 0xFF000000u | texture.pixels[i] * 0x010101u;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, image);
    std::vector<SDL_Vertex> vertices;
    for (const Tri& t : ts)
        for (const vx::TexVertex& v : {t.a, t.b, t.c})
            vertices.push_back({{static_cast<float>(v.x), static_cast<float>(v.y)}, {255, 255, 255, 255},
                                {v.u / 64.0f, v.v / 64.0f}});
    for (auto _ : state) {
        SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(target->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(drawnPixels(ts)), benchmark::Counter::kIsIterationInvariantRate);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(image);
    SDL_FreeSurface(target);
}

void ScreenPair_Ours(benchmark::State& s) { ours(s, screenPair()); }
void ScreenPair_SDL(benchmark::State& s) { sdl(s, screenPair()); }
void Small1000_Ours(benchmark::State& s) { ours(s, smallTriangles()); }
void Small1000_SDL(benchmark::State& s) { sdl(s, smallTriangles()); }
void Large4_Ours(benchmark::State& s) { ours(s, largeTriangles()); }
void Large4_SDL(benchmark::State& s) { sdl(s, largeTriangles()); }

BENCHMARK(ScreenPair_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScreenPair_SDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(Small1000_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Small1000_SDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(Large4_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Large4_SDL)->Unit(benchmark::kMicrosecond);

// Keeps each case's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the case; otherwise the single run.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"ScreenPair", "Small1000", "Large4"}) {
        auto o = reporter.times.find(std::string(name) + "_Ours"), s = reporter.times.find(std::string(name) + "_SDL");
        if (o != reporter.times.end() && s != reporter.times.end() && o->second > 0)
            std::printf("%-10s SDL time / our time = %.1f\n", name, s->second / o->second);
    }
    benchmark::Shutdown();
    return 0;
}
