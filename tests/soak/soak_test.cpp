// Soak: start-up and the main loop on the bundled data set, with a player who
// moves, drags, clicks and types at random (never a quit key, never the
// screenshot key, whose prompt waits for typing). After every frame the tables
// must hold: at most 100 ships, every live shot in a slot of a ship in play,
// every barrel cycle on a barrel of the shot table. Reads outside a table stop
// the game ("Subscript out of range") and fail here; anything beyond the tables
// is caught by the sanitizers of the test build.
//
// VX_SOAK_FRAMES sets the number of frames (default 5000; the full soak is
// 200000) and VX_SOAK_SEED the player's random seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/frame_loop.h"
#include "core/game.h"
#include "base/stop.h"
#include "app/startup.h"
#include "platform/headless_host.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// The player's dice: its own generator, so the game's random source is untouched.
class Dice {
public:
    explicit Dice(uint64_t seed) : s_(seed * 2654435761u + 1) {}
    int below(int n) {
        s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((s_ >> 33) % static_cast<uint64_t>(n));
    }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t s_;
};

// Keys with a command, and some without; no "q", "Q", Esc and no "0".
const char* const kKeys[] = {"f", "F", "d", "D", "6", "4", "A", "a", "Z", "z", "x", "1", "9", " ", "\r", "\b"};

// A random player: small and large pointer moves, presses and releases of the
// left button, keys, and now and then a whole gesture spread over several frames
// (a drag box over a ship, a zoom with the right button, a click on a ship where
// it is drawn, a drag
// box around a factory and a press on the build panel, a press on the move or stop button
// followed by a placement and a confirming click).
class Player {
public:
    Player(Dice& d, HeadlessHost& h, const Game& g) : d_(d), h_(h), g_(g) {}

    void beforeFrame() {
        if (!plan_.empty()) {
            plan_.front()();
            plan_.pop_front();
            return;
        }
        if (d_.chance(3)) return startGesture();
        if (d_.chance(30)) h_.movePointer(d_.below(41) - 20, d_.below(41) - 20);
        if (d_.chance(4)) {
            switch (d_.below(4)) {  // anywhere, often at an edge or over the build panel
                case 0: h_.setPointer(d_.below(320), d_.below(200)); break;
                case 1: h_.setPointer(d_.chance(50) ? d_.below(10) : 310 + d_.below(10), d_.below(200)); break;
                case 2: h_.setPointer(d_.below(320), d_.chance(50) ? 0 : 190 + d_.below(10)); break;
                default: h_.setPointer(255 + d_.below(65), d_.below(99)); break;
            }
        }
        if (d_.chance(5)) h_.setLeft(left_ = !left_);
        if (d_.chance(3)) h_.queueKey(kKeys[d_.below(sizeof kKeys / sizeof kKeys[0])]);
    }

private:
    void press(bool down) { h_.setLeft(left_ = down); }

    // A living ship of a factory class, or 0.
    int someFactory() {
        int found = 0, seen = 0;
        for (int i = 1; i <= g_.shipCount; ++i) {
            const Ship& s = g_.ships(i);
            if (s.destroyed == 0 && g_.shipClasses.inRange(s.classIndex) && g_.shipClasses(s.classIndex).isFactory == 1 &&
                d_.below(++seen) == 0)
                found = i;
        }
        return found;
    }

    void startGesture() {
        press(false);
        switch (d_.below(7)) {
            case 0: {  // drag box, starting above and left of a ship
                if (g_.shipCount < 1) break;
                const ScreenPos p = g_.screenPos(1 + d_.below(g_.shipCount));
                const int x = p.x - 1 - d_.below(30), y = p.y - 1 - d_.below(20), steps = 2 + d_.below(6);
                const int dx = 10 + d_.below(40), dy = 5 + d_.below(30);
                plan_.push_back([this, x, y] { h_.setPointer(x, y); press(true); });
                for (int k = 0; k < steps; ++k) plan_.push_back([this, dx, dy] { h_.movePointer(dx, dy); });
                plan_.push_back([this] { press(false); });
                break;
            }
            case 1: {  // click a ship where it was last drawn
                if (g_.shipCount < 1) break;
                const ScreenPos p = g_.screenPos(1 + d_.below(g_.shipCount));
                plan_.push_back([this, p] { h_.setPointer(p.x, p.y); press(true); });
                plan_.push_back([this] { press(false); });
                break;
            }
            case 2:
            case 5:
            case 6: {  // a small drag box around a factory, then one press on the build panel
                const int f = someFactory();
                if (f == 0) break;
                const ScreenPos p = g_.screenPos(f);
                plan_.push_back([this, p] { h_.setPointer(p.x - 8, p.y - 8); press(true); });
                plan_.push_back([this] { h_.movePointer(8, 8); });
                plan_.push_back([this] { h_.movePointer(8, 8); });
                plan_.push_back([this] { press(false); });
                plan_.push_back([this] { h_.setPointer(255 + d_.below(65), d_.below(99)); press(true); });
                plan_.push_back([this] { press(false); });
                break;
            }
            case 3: {  // zoom with the right button held for a few frames
                const int steps = 2 + d_.below(8), dy = d_.below(11) - 5;
                plan_.push_back([this] { h_.setRight(true); });
                for (int k = 0; k < steps; ++k) plan_.push_back([this, dy] { h_.movePointer(0, dy); });
                plan_.push_back([this] { h_.setRight(false); });
                break;
            }
            default: {  // move or stop button, then place and confirm
                const int y = d_.chance(50) ? 102 + d_.below(18) : 121 + d_.below(19);
                plan_.push_back([this, y] { h_.setPointer(280 + d_.below(40), y); press(true); });
                plan_.push_back([this] { press(false); });
                for (int k = 0; k < 4; ++k)
                    plan_.push_back([this] { h_.movePointer(d_.below(21) - 10, d_.below(21) - 10); });
                plan_.push_back([this] { press(true); });
                plan_.push_back([this] { press(false); });
                break;
            }
        }
    }

    Dice& d_;
    HeadlessHost& h_;
    const Game& g_;
    std::deque<std::function<void()>> plan_;
    bool left_ = false;
};

// The first broken rule, or "".
std::string tableFault(const Game& g) {
    if (g.shipCount < 0 || g.shipCount > kMaxShips) return "shipCount " + std::to_string(g.shipCount);
    if (g.selectedShip < 0 || g.selectedShip > g.shipCount) return "selectedShip " + std::to_string(g.selectedShip);
    for (int i = 1; i <= g.shipCount; ++i) {
        const Ship& s = g.ships(i);
        if (s.targetShip < 0 || s.targetShip > g.shipCount)
            return "ship " + std::to_string(i) + " targetShip " + std::to_string(s.targetShip);
        for (int m = 1; m <= g.nextBarrel.upper(1); ++m) {
            const int b = g.nextBarrel(i, m);
            if (b < 0 || b > g.shots.upper(2))
                return "nextBarrel(" + std::to_string(i) + ", " + std::to_string(m) + ") " + std::to_string(b);
        }
    }
    for (int i = 0; i <= g.shots.upper(0); ++i) {
        for (int m = 0; m <= g.shots.upper(1); ++m) {
            for (int b = 0; b <= g.shots.upper(2); ++b) {
                if (g.shots(i, m, b).active == 0) continue;
                if (i < 1 || i > g.shipCount || m < 1 || m > kMaxMounts || b < 1)
                    return "live shot in slot (" + std::to_string(i) + ", " + std::to_string(m) + ", " +
                           std::to_string(b) + ")";
            }
        }
    }
    return "";
}

// A copy of the bundled data in a temporary folder, entered for the test's
// lifetime, so the loaded-files log the game writes stays out of the tree.
class DataCopy {
public:
    DataCopy() : back_(fs::current_path()) {
        dir_ = fs::temp_directory_path() / ("vx-soak-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::copy(fs::path(VX_SOURCE_DIR) / "data", dir_, fs::copy_options::recursive);
        fs::current_path(dir_);
    }
    ~DataCopy() {
        std::error_code ec;
        fs::current_path(back_, ec);
        fs::remove_all(dir_, ec);
    }

private:
    fs::path back_, dir_;
};

TEST(Soak, BundledScenarioUnderRandomInput) {
    const long frames = envNumber("VX_SOAK_FRAMES", 5000);
    Dice dice(static_cast<uint64_t>(envNumber("VX_SOAK_SEED", 1)));
    DataCopy data;
    auto host = std::make_unique<HeadlessHost>();
    auto g = std::make_unique<Game>();
    g->host = host.get();
    for (int wait = 0; wait < 3; ++wait) host->queueKey("k");

    long frame = 0;
    int peakShips = 0;
    long framesSelected = 0, framesWithShots = 0, framesMoveMode = 0, framesPanel = 0;
    Player player(dice, *host, *g);
    try {
        startUp(*g);
        for (frame = 1; frame <= frames; ++frame) {
            player.beforeFrame();
            runFrame(*g);
            const std::string fault = tableFault(*g);
            ASSERT_EQ(fault, "") << "after frame " << frame;
            peakShips = std::max<int>(peakShips, g->shipCount);
            framesSelected += g->selectedCount > 0;
            framesMoveMode += g->moveMode != 0;
            framesPanel += g->buildPanelShown != 0;
            bool shots = false;
            for (const Shot& s : g->shots.raw()) shots = shots || s.active == 1;
            framesWithShots += shots;
        }
    } catch (const ProgramStop& stop) {
        FAIL() << "stopped with \"" << stop.message << "\" in frame " << frame;
    } catch (const ProgramExit&) {
        FAIL() << "the game ended in frame " << frame << " without a quit key";
    }
    EXPECT_EQ(g->frame, frames);
    int destroyed = 0;
    for (int i = 1; i <= g->shipCount; ++i) destroyed += g->ships(i).destroyed;
    // What the random player got up to, to see that the run went through the game.
    std::cout << frames << " frames: ships at most " << peakShips << ", " << destroyed << " of "
              << g->shipCount << " destroyed at the end; frames with a selection " << framesSelected
              << ", in move mode " << framesMoveMode << ", with the build panel " << framesPanel
              << ", with shots in flight " << framesWithShots << ", ore left " << g->ore << "; camera pitch "
              << g->cameraPitch << " yaw " << g->cameraYaw << " offset " << g->viewOffsetX << " " << g->viewOffsetY
              << " " << g->viewOffsetZ << " zoom " << g->zoomDistance << '\n';
}

}  // namespace
}  // namespace vx
