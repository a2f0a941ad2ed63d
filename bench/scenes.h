// The scenes the frame benches draw: the crowded one (100 selected ships of 30
// textured faces in four classes, every shot slot the shot loop visits in
// flight, 4 mounts x 2 barrels per ship, with the hit boxes of a real battle), a
// dense one (the same fleet packed so that every ship is on the screen), and the
// bundled battle at the busiest frame of its fight.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "quiet_host.h"
#include "base/angles.h"
#include "base/numbers.h"
#include "core/game.h"
#include "platform/headless_host.h"
#include "platform/raster.h"
#include "replay.h"
#include "sim/shots.h"
#include "view/ships.h"
#include "view/shots.h"
#include "view/stars.h"

namespace vx::bench {

// One timer tick, 65536 / 1193181 s: a frame's budget.
constexpr double kTickSeconds = 65536.0 / 1193181.0;
constexpr int kClasses = 4;
// The bundled battle's fight: its last enemy is destroyed in frame 2798.
constexpr int64_t kFightFrames = 2800;

enum class Spread { Crowded, Dense };

struct Crowd {
    vx::bench::QuietHost host;
    vx::Game g;
    vx::Table<vx::Ship> ships0;
    vx::Table<vx::Shot> shots0;
    void restore() {
        g.ships = ships0;  // shots age, move and hit: start each frame alike
        g.shots = shots0;
    }
};

// 30 faces around the centre, each a long thin triangle like a hull panel.
inline void buildModel(vx::Game& g, int c) {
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

inline std::unique_ptr<Crowd> makeCrowd(Spread spread = Spread::Crowded) {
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
    // overlapping on screen as a fleet does at close range: spread wider than
    // the screen, or packed so that every ship is on it.
    g.cameraPitch = 30;
    g.shipCount = vx::kMaxShips;
    const bool dense = spread == Spread::Dense;
    const int stepX = dense ? 48 : 70, stepY = dense ? 28 : 45, y0 = dense ? 810 : 700;
    for (int i = 1; i <= vx::kMaxShips; ++i) {
        vx::Ship& s = g.ships(i);
        s.posX = static_cast<int16_t>(((i - 1) % 10 - 5) * stepX);
        s.posY = static_cast<int16_t>(((i - 1) / 10 - 5) * stepY + y0);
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

// The bundled battle (data/, no input after the start-up waits) at the frame of
// its fight (frames 1 to lastFrame) with the most shots in flight, run on a copy
// of data/ so that nothing is written there.
struct BattleScene {
    std::unique_ptr<Crowd> crowd;
    int64_t frame = 0;
    int shots = 0;
};

inline int shotsInFlight(const vx::Game& g) {
    int n = 0;
    for (int s = 1; s <= g.shipCount && s <= vx::kMaxShips; ++s)
        for (int m = 1; m <= 4; ++m)
            for (int b = 1; b <= 2; ++b) n += g.shots(s, m, b).active != 0;
    return n;
}

inline BattleScene busiestBattleFrame(int64_t lastFrame) {
    namespace fs = std::filesystem;
    BattleScene scene;
    char name[] = "/tmp/vx-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) return scene;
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
    o.frames = lastFrame;
    o.onScreen = [&](const std::string& screen, const vx::Game& g, const vx::Layer&, const vx::Palette&) {
        if (screen.rfind("frame", 0) != 0) return;
        const int shots = shotsInFlight(g);
        if (taken && shots <= scene.shots) return;
        c->g = g;
        scene.frame = g.frame;
        scene.shots = shots;
        taken = true;
    };
    vx::runReplay(o);
    fs::remove_all(dir);
    if (!taken) return scene;
    c->g.host = &c->host;
    c->ships0 = c->g.ships;
    c->shots0 = c->g.shots;
    scene.crowd = std::move(c);
    return scene;
}

// The frame's view and shot work, as the frame loop runs it.
inline void crowdedFrame(vx::Game& g) {
    vx::clearLayer(g.screen.back);
    vx::clearLayer(g.screen.pick);
    vx::drawStars(g);
    vx::drawShips(g);
    vx::updateShotsInFlight(g);
    vx::drawShotsInFlight(g);
}

// Ships whose centre the last frame of the scene drew on the screen (57 in the
// crowded scene, 100 in the dense one): those not destroyed when it began.
inline int shipsOnScreen(const Crowd& crowd) {
    int n = 0;
    for (int s = 1; s <= crowd.g.shipCount; ++s) {
        const vx::ScreenPos& p = crowd.g.screenPos(s);
        n += crowd.ships0(s).destroyed == 0 && p.x >= 0 && p.x < vx::kScreenWidth && p.y >= 0 &&
             p.y < vx::kScreenHeight;
    }
    return n;
}

}  // namespace vx::bench
