// Textured-triangle fill: our 8-bit affine fill beside SDL2's own software
// renderer (SDL_RenderGeometry into a 320x200 32-bit surface, blending off, an
// opaque texture) drawing the same skewed triangles. Before timing, each case
// checks that both sides cover the same number of pixels (every triangle drawn
// alone and counted). At the end the ratio of the two times is printed per case,
// and the two fill goals as "goal NAME MEASURED TARGET met|missed" lines.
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

#include "goal_reporter.h"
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

// The shared triangle sets: both sides draw exactly these vertices.
uint32_t nextSeed(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
}

// Small triangles: a fixed pseudo-random scatter of skewed triangles about 12
// pixels across, 50 to 75 pixels each.
std::vector<Tri> smallTriangles() {
    std::vector<Tri> t;
    uint32_t seed = 12345;
    auto next = [&seed](int n) { return static_cast<int>(nextSeed(seed) % static_cast<uint32_t>(n)); };
    for (int i = 0; i < 1000; ++i) {
        int x = next(300), y = next(180);
        t.push_back({{x, y, 0, 0}, {x + 10 + next(6), y + 2 + next(4), 63, 5}, {x + 3 + next(4), y + 11 + next(6), 8, 63}});
    }
    return t;
}

// Tiny triangles: skewed, inside a 10 x 10 box, about 40 pixels each.
std::vector<Tri> tinyTriangles() {
    std::vector<Tri> t;
    uint32_t seed = 777;
    auto next = [&seed](int n) { return static_cast<int>(nextSeed(seed) % static_cast<uint32_t>(n)); };
    for (int i = 0; i < 2000; ++i) {
        int x = next(308), y = next(188);
        t.push_back({{x, y + next(3), 0, 0}, {x + 8 + next(3), y + next(3), 63, 9}, {x + next(4), y + 8 + next(3), 12, 63}});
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

// Thin hull panels as the crowded scenes draw them: about 25 x 9 pixels, a few
// pixels per row, about 40 pixels each.
std::vector<Tri> thinPanels() {
    std::vector<Tri> t;
    uint32_t seed = 4242;
    auto next = [&seed](int n) { return static_cast<int>(nextSeed(seed) % static_cast<uint32_t>(n)); };
    for (int i = 0; i < 3000; ++i) {
        int x = next(300) - 5, y = next(190) - 3;
        t.push_back({{x, y, 0, 0}, {x + 20 + next(8), y + 5 + next(4), 63, 0}, {x + next(4), y + 3 + next(5), 30, 63}});
    }
    return t;
}

// Our 8-bit side: one layer, one 64x64 indexed texture.
struct OursTarget {
    std::unique_ptr<vx::Layer> layer = std::make_unique<vx::Layer>();
    vx::Sprite texture = makeTexture();
    void draw(const Tri& t) { vx::drawTexturedTriangle(*layer, t.a, t.b, t.c, texture); }
    void clear() { layer->fill(0); }
    int64_t covered() const {
        int64_t n = 0;
        for (uint8_t p : *layer) n += p != 0;
        return n;
    }
};

// SDL's side: its software renderer drawing into a 320x200 XRGB surface from an
// opaque XRGB texture holding our texture's indices through a grey palette, with
// blending off; the nearest SDL offers to an indexed fill (it has no 8-bit
// textures and would map every texel back to a palette index on an 8-bit target).
struct SdlTarget {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::string error;

    SdlTarget() {
        target = SDL_CreateRGBSurfaceWithFormat(0, vx::kScreenWidth, vx::kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
        if (renderer && image) {
            vx::Sprite ours = makeTexture();
            for (int i = 0; i < 64 * 64; ++i) static_cast<Uint32*>(image->pixels)[i] = ours.pixels[i] * 0x010101u;
            texture = SDL_CreateTextureFromSurface(renderer, image);
        }
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        } else {
            error = SDL_GetError();
        }
        if (image) SDL_FreeSurface(image);
    }
    ~SdlTarget() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
    static std::vector<SDL_Vertex> vertices(const std::vector<Tri>& ts) {
        std::vector<SDL_Vertex> v;
        for (const Tri& t : ts)
            for (const vx::TexVertex& p : {t.a, t.b, t.c})
                v.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, {255, 255, 255, 255},
                             {p.u / 64.0f, p.v / 64.0f}});
        return v;
    }
    void draw(const std::vector<SDL_Vertex>& v) {
        SDL_RenderGeometry(renderer, texture, v.data(), static_cast<int>(v.size()), nullptr, 0);
        SDL_RenderFlush(renderer);
    }
    void clear() { SDL_FillRect(target, nullptr, 0); }
    int64_t covered() const {
        int64_t n = 0;
        const Uint32* p = static_cast<const Uint32*>(target->pixels);
        for (int i = 0; i < vx::kScreenWidth * vx::kScreenHeight; ++i) n += (p[i] & 0xFFFFFFu) != 0;
        return n;
    }
};

// Pixels each side covers, every triangle drawn alone on a cleared target and
// counted (the texture has no colour 0), then summed over the set.
struct PixelCounts {
    int64_t ours = 0, sdl = 0;
};
PixelCounts countPixels(const std::vector<Tri>& ts) {
    PixelCounts c;
    OursTarget o;
    SdlTarget s;
    if (!s.error.empty()) return c;
    for (const Tri& t : ts) {
        o.clear();
        o.draw(t);
        c.ours += o.covered();
        s.clear();
        s.draw(SdlTarget::vertices({t}));
        c.sdl += s.covered();
    }
    return c;
}

// Both sides must cover the same pixels for the times to compare work alike; the
// two coverage rules may differ on a few edge pixels, so 2 % is allowed.
bool checkPixels(benchmark::State& state, const std::vector<Tri>& ts) {
    const PixelCounts c = countPixels(ts);
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(c.ours), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["sdlPixels%"] = c.ours > 0 ? 100.0 * static_cast<double>(c.sdl) / static_cast<double>(c.ours) : 0.0;
    if (c.ours == 0 || std::llabs(c.sdl - c.ours) * 50 > c.ours) {
        state.SkipWithError("the two sides do not cover the same pixel counts");
        return false;
    }
    return true;
}

// Our fill drawing every triangle of ts, once an iteration.
void drawEach(benchmark::State& state, const std::vector<Tri>& ts) {
    OursTarget o;
    o.clear();
    for (auto _ : state) {
        for (const Tri& t : ts) o.draw(t);
        benchmark::DoNotOptimize(o.layer->data());
        benchmark::ClobberMemory();
    }
}

void ours(benchmark::State& state, const std::vector<Tri>& ts) {
    if (checkPixels(state, ts)) drawEach(state, ts);
}

void sdl(benchmark::State& state, const std::vector<Tri>& ts) {
    SdlTarget s;
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    if (!checkPixels(state, ts)) return;
    const std::vector<SDL_Vertex> v = SdlTarget::vertices(ts);
    for (auto _ : state) {
        s.draw(v);
        benchmark::DoNotOptimize(s.target->pixels);
        benchmark::ClobberMemory();
    }
}

void ScreenPair_Ours(benchmark::State& s) { ours(s, screenPair()); }
void ScreenPair_SDL(benchmark::State& s) { sdl(s, screenPair()); }
void Small1000_Ours(benchmark::State& s) { ours(s, smallTriangles()); }
void Small1000_SDL(benchmark::State& s) { sdl(s, smallTriangles()); }
void Large4_Ours(benchmark::State& s) { ours(s, largeTriangles()); }
void Large4_SDL(benchmark::State& s) { sdl(s, largeTriangles()); }
void Tiny2000_Ours(benchmark::State& s) { ours(s, tinyTriangles()); }
void Tiny2000_SDL(benchmark::State& s) { sdl(s, tinyTriangles()); }

// Ours only (SDL has no second layer): the picture and the pick layer in one walk.
void ThinPanelsWithPick_Ours(benchmark::State& state) {
    const std::vector<Tri> ts = thinPanels();
    OursTarget o;
    auto pick = std::make_unique<vx::Layer>();
    o.clear();
    for (auto _ : state) {
        for (const Tri& t : ts) vx::drawTexturedAndFlatTriangle(*o.layer, t.a, t.b, t.c, o.texture, *pick, 7);
        benchmark::DoNotOptimize(o.layer->data());
        benchmark::DoNotOptimize(pick->data());
        benchmark::ClobberMemory();
    }
}

// Ours only: lines as the ship markers draw them, square sides and links of 5 to
// 60 pixels at every slope, a few running off the layer.
void MarkerLines_Ours(benchmark::State& state) {
    struct Line {
        int x1, y1, x2, y2;
    };
    std::vector<Line> lines;
    uint32_t seed = 99;
    auto next = [&seed](int n) { return static_cast<int>(nextSeed(seed) % static_cast<uint32_t>(n)); };
    for (int i = 0; i < 1400; ++i) {
        const int x = next(340) - 10, y = next(220) - 10, len = 5 + next(56);
        lines.push_back({x, y, x + next(2 * len + 1) - len, y + next(2 * len + 1) - len});
    }
    auto layer = std::make_unique<vx::Layer>();
    layer->fill(0);
    for (auto _ : state) {
        for (const Line& l : lines) vx::drawLine(*layer, l.x1, l.y1, l.x2, l.y2, 15);
        benchmark::DoNotOptimize(layer->data());
        benchmark::ClobberMemory();
    }
}

// Ours only: shot-sized triangles, about 10 pixels across, textured alone.
void ShotTriangles_Ours(benchmark::State& state) {
    std::vector<Tri> ts;
    uint32_t seed = 31337;
    auto next = [&seed](int n) { return static_cast<int>(nextSeed(seed) % static_cast<uint32_t>(n)); };
    for (int i = 0; i < 2000; ++i) {
        const int x = next(330) - 5, y = next(210) - 5;
        ts.push_back({{x, y, 30, 0}, {x + next(13) - 6, y + 4 + next(8), 60, 60}, {x - 6 - next(6), y + next(9), 0, 60}});
    }
    drawEach(state, ts);
}

BENCHMARK(ScreenPair_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScreenPair_SDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(Small1000_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Small1000_SDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(Large4_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Large4_SDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tiny2000_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tiny2000_SDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThinPanelsWithPick_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(MarkerLines_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShotTriangles_Ours)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vx::bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::map<std::string, double> ratio;
    for (const char* name : {"ScreenPair", "Large4", "Small1000", "Tiny2000"}) {
        const double o = reporter.seconds(std::string(name) + "_Ours"), s = reporter.seconds(std::string(name) + "_SDL");
        if (o > 0 && s > 0) {
            ratio[name] = s / o;
            std::printf("%-10s SDL time / our time = %.2f\n", name, ratio[name]);
        }
    }
    // The goals, as scripts/bench collects them: fill ahead of SDL by these ratios.
    auto goal = [&](const char* goalName, const char* caseName, double target) {
        auto r = ratio.find(caseName);
        if (r != ratio.end())
            std::printf("goal %s %.2fx %.0fx %s\n", goalName, r->second, target, r->second >= target ? "met" : "missed");
    };
    goal("fill_vs_sdl_screen", "ScreenPair", 4.0);
    goal("fill_vs_sdl_small", "Small1000", 3.0);
    benchmark::Shutdown();
    return 0;
}
