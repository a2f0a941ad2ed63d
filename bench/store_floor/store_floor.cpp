// The store floor of a frame: the pixel stores the frame really makes, overdraw
// included, made as plain byte stores and nothing else; no frame can take less.
// This program is linked with the raster primitives wrapped (-Wl,--wrap, see
// bench/CMakeLists.txt): each call the frame makes is recorded, and each is
// drawn once more alone onto a cleared layer to learn which pixels it stores.
// Stars are stored by the sky without a primitive: their pixels are the sky's
// kept ones. The frame benches run it and print its figures beside theirs;
// the wrapper is never in a program that times the frame itself.
//
// Prints one line per scene:  NAME SECONDS-PER-FRAME STORES
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "../scenes.h"

using vx::Layer;
using vx::Sprite;
using vx::TexVertex;

// The primitives, by their symbols on this platform. A symbol that no longer
// names a primitive leaves its __real_ reference undefined: the link fails.
#define VX_SYM_CLEAR "_ZN2vx10clearLayerERSt5arrayIhLm64000EEh"
#define VX_SYM_COPY "_ZN2vx9copyLayerERKSt5arrayIhLm64000EERS1_"
#define VX_SYM_PIXEL "_ZN2vx8setPixelERSt5arrayIhLm64000EEiii"
#define VX_SYM_LINE "_ZN2vx8drawLineERSt5arrayIhLm64000EEiiiii"
#define VX_SYM_FLAT "_ZN2vx16drawFlatTriangleERSt5arrayIhLm64000EEiiiiiii"
#define VX_SYM_TEX "_ZN2vx20drawTexturedTriangleERSt5arrayIhLm64000EENS_9TexVertexES3_S3_RKNS_6SpriteE"
#define VX_SYM_TEXFLAT \
    "_ZN2vx27drawTexturedAndFlatTriangleERSt5arrayIhLm64000EENS_9TexVertexES3_S3_RKNS_6SpriteES2_i"
#define VX_SYM_SPRITE "_ZN2vx10drawSpriteERSt5arrayIhLm64000EEiiRKNS_6SpriteE"

void realClear(Layer&, uint8_t) __asm__("__real_" VX_SYM_CLEAR);
void realCopy(const Layer&, Layer&) __asm__("__real_" VX_SYM_COPY);
void realPixel(Layer&, int, int, int) __asm__("__real_" VX_SYM_PIXEL);
void realLine(Layer&, int, int, int, int, int) __asm__("__real_" VX_SYM_LINE);
void realFlat(Layer&, int, int, int, int, int, int, int) __asm__("__real_" VX_SYM_FLAT);
void realTex(Layer&, TexVertex, TexVertex, TexVertex, const Sprite&) __asm__("__real_" VX_SYM_TEX);
void realTexFlat(Layer&, TexVertex, TexVertex, TexVertex, const Sprite&, Layer&, int) __asm__("__real_" VX_SYM_TEXFLAT);
void realSprite(Layer&, int, int, const Sprite&) __asm__("__real_" VX_SYM_SPRITE);

namespace {

// A run of stores: count bytes from offset on one of the frame's layers.
struct Run {
    const Layer* layer;
    int offset, count;
};

// What one frame stores, in order; a clear is a run of the whole layer.
struct Recording {
    bool on = false;
    std::vector<Run> runs;
    std::unique_ptr<Layer> scratch = std::make_unique<Layer>();

    // The pixels a call stores on layer: drawn alone onto the scratch layer.
    template <class Draw>
    void covered(const Layer& layer, Draw draw) {
        realClear(*scratch, 0);
        draw(*scratch);
        for (int y = 0; y < vx::kScreenHeight; ++y)
            for (int x = 0; x < vx::kScreenWidth;) {
                const int at = y * vx::kScreenWidth + x;
                int n = 0;
                while (x + n < vx::kScreenWidth && (*scratch)[at + n] != 0) ++n;
                if (n > 0) runs.push_back({&layer, at, n});
                x += n + 1;
            }
    }
};
Recording gRecording;  // the wrappers below have no other way to reach it

}  // namespace

// The wrappers: record when asked, then draw as the engine does.
void wrapClear(Layer& l, uint8_t colour) __asm__("__wrap_" VX_SYM_CLEAR);
void wrapClear(Layer& l, uint8_t colour) {
    if (gRecording.on) gRecording.runs.push_back({&l, 0, vx::kLayerSize});
    realClear(l, colour);
}
void wrapCopy(const Layer& from, Layer& to) __asm__("__wrap_" VX_SYM_COPY);
void wrapCopy(const Layer& from, Layer& to) {
    if (gRecording.on) gRecording.runs.push_back({&to, 0, vx::kLayerSize});
    realCopy(from, to);
}
void wrapPixel(Layer& l, int x, int y, int colour) __asm__("__wrap_" VX_SYM_PIXEL);
void wrapPixel(Layer& l, int x, int y, int colour) {
    if (gRecording.on) gRecording.covered(l, [&](Layer& s) { realPixel(s, x, y, 1); });
    realPixel(l, x, y, colour);
}
void wrapLine(Layer& l, int x1, int y1, int x2, int y2, int colour) __asm__("__wrap_" VX_SYM_LINE);
void wrapLine(Layer& l, int x1, int y1, int x2, int y2, int colour) {
    if (gRecording.on) gRecording.covered(l, [&](Layer& s) { realLine(s, x1, y1, x2, y2, 1); });
    realLine(l, x1, y1, x2, y2, colour);
}
void wrapFlat(Layer& l, int x1, int y1, int x2, int y2, int x3, int y3, int colour) __asm__("__wrap_" VX_SYM_FLAT);
void wrapFlat(Layer& l, int x1, int y1, int x2, int y2, int x3, int y3, int colour) {
    if (gRecording.on) gRecording.covered(l, [&](Layer& s) { realFlat(s, x1, y1, x2, y2, x3, y3, 1); });
    realFlat(l, x1, y1, x2, y2, x3, y3, colour);
}
// A textured triangle stores the pixels the flat one through its corners does.
void wrapTex(Layer& l, TexVertex a, TexVertex b, TexVertex c, const Sprite& t) __asm__("__wrap_" VX_SYM_TEX);
void wrapTex(Layer& l, TexVertex a, TexVertex b, TexVertex c, const Sprite& t) {
    if (gRecording.on) gRecording.covered(l, [&](Layer& s) { realFlat(s, a.x, a.y, b.x, b.y, c.x, c.y, 1); });
    realTex(l, a, b, c, t);
}
void wrapTexFlat(Layer& l, TexVertex a, TexVertex b, TexVertex c, const Sprite& t, Layer& f, int colour) __asm__(
    "__wrap_" VX_SYM_TEXFLAT);
void wrapTexFlat(Layer& l, TexVertex a, TexVertex b, TexVertex c, const Sprite& t, Layer& f, int colour) {
    if (gRecording.on) {
        gRecording.covered(l, [&](Layer& s) { realFlat(s, a.x, a.y, b.x, b.y, c.x, c.y, 1); });
        gRecording.covered(f, [&](Layer& s) { realFlat(s, a.x, a.y, b.x, b.y, c.x, c.y, 1); });
    }
    realTexFlat(l, a, b, c, t, f, colour);
}
void wrapSprite(Layer& l, int x, int y, const Sprite& sprite) __asm__("__wrap_" VX_SYM_SPRITE);
void wrapSprite(Layer& l, int x, int y, const Sprite& sprite) {
    if (gRecording.on)
        gRecording.covered(l, [&](Layer& s) {
            Sprite solid = sprite;
            std::fill(solid.pixels.begin(), solid.pixels.end(), uint8_t{1});
            realSprite(s, x, y, solid);
        });
    realSprite(l, x, y, sprite);
}

namespace {

struct Floor {
    double seconds = 0;
    int64_t stores = 0;
};

// Records one frame of the scene, then times its stores: the median of five
// runs, since other work on the machine only ever adds time.
Floor storeFloor(vx::bench::Crowd& crowd) {
    vx::Game& g = crowd.g;
    crowd.restore();
    gRecording.runs.clear();
    gRecording.on = true;
    vx::bench::crowdedFrame(g);
    gRecording.on = false;
    // The sky's stores come after the two clears, before the first ship.
    std::vector<Run> runs = gRecording.runs;
    std::vector<Run> stars;
    for (uint16_t p : g.starSky.pixels) stars.push_back({&g.screen.back, p, 1});
    const auto afterClears = runs.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(runs.size()));
    runs.insert(afterClears, stars.begin(), stars.end());

    // The same stores onto layers of this program's own.
    std::vector<std::unique_ptr<Layer>> layers;
    std::vector<const Layer*> from;
    struct Store {
        uint8_t* at;
        int count;
    };
    std::vector<Store> stores;
    Floor f;
    for (const Run& r : runs) {
        auto it = std::find(from.begin(), from.end(), r.layer);
        if (it == from.end()) {
            from.push_back(r.layer);
            layers.push_back(std::make_unique<Layer>());
            it = from.end() - 1;
        }
        stores.push_back({layers[static_cast<size_t>(it - from.begin())]->data() + r.offset, r.count});
        f.stores += r.count;
    }
    uint8_t colour = 1;
    auto frame = [&] {
        for (const Store& s : stores) {
            if (s.count == vx::kLayerSize) {
                std::memset(s.at, 0, vx::kLayerSize);  // a clear, as clearLayer makes it
                continue;
            }
            volatile uint8_t* p = s.at;  // one byte store per pixel, as a fill writes them
            for (int k = 0; k < s.count; ++k) p[k] = colour;
        }
        colour = static_cast<uint8_t>(colour % 254 + 1);
    };
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        int n = 0;
        const auto t0 = std::chrono::steady_clock::now();
        auto t1 = t0;
        while (std::chrono::duration<double>(t1 - t0).count() < 0.1) {
            for (int k = 0; k < 50; ++k) frame();
            n += 50;
            t1 = std::chrono::steady_clock::now();
        }
        times.push_back(std::chrono::duration<double>(t1 - t0).count() / n);
    }
    std::sort(times.begin(), times.end());
    f.seconds = times[2];
    return f;
}

}  // namespace

int main() {
    using vx::bench::Spread;
    auto print = [](const char* name, vx::bench::Crowd& crowd) {
        const Floor f = storeFloor(crowd);
        std::printf("%s %.9f %lld\n", name, f.seconds, static_cast<long long>(f.stores));
    };
    print("crowded", *vx::bench::makeCrowd(Spread::Crowded));
    print("dense", *vx::bench::makeCrowd(Spread::Dense));
    vx::bench::BattleScene battle = vx::bench::busiestBattleFrame(vx::bench::kFightFrames);
    if (battle.crowd) print("battle", *battle.crowd);
    return 0;
}
