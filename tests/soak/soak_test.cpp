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
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/frame_loop.h"
#include "core/game.h"
#include "core/stop.h"
#include "data/startup.h"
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

void playerInput(Dice& d, HeadlessHost& h, bool& left, bool& right) {
    if (d.chance(30)) h.movePointer(d.below(41) - 20, d.below(41) - 20);
    if (d.chance(4)) {
        // Somewhere anywhere, often at an edge or over the build panel.
        switch (d.below(4)) {
            case 0: h.setPointer(d.below(320), d.below(200)); break;
            case 1: h.setPointer(d.chance(50) ? d.below(10) : 310 + d.below(10), d.below(200)); break;
            case 2: h.setPointer(d.below(320), d.chance(50) ? 0 : 190 + d.below(10)); break;
            default: h.setPointer(255 + d.below(65), d.below(99)); break;
        }
    }
    if (d.chance(5)) h.setLeft(left = !left);
    if (d.chance(2)) h.setRight(right = !right);
    if (d.chance(3)) h.queueKey(kKeys[d.below(sizeof kKeys / sizeof kKeys[0])]);
}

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
    bool left = false, right = false;
    try {
        startUp(*g);
        for (frame = 1; frame <= frames; ++frame) {
            playerInput(dice, *host, left, right);
            runFrame(*g);
            const std::string fault = tableFault(*g);
            ASSERT_EQ(fault, "") << "after frame " << frame;
            peakShips = std::max<int>(peakShips, g->shipCount);
        }
    } catch (const ProgramStop& stop) {
        FAIL() << "stopped with \"" << stop.message << "\" in frame " << frame;
    } catch (const ProgramExit&) {
        FAIL() << "the game ended in frame " << frame << " without a quit key";
    }
    EXPECT_EQ(g->frame, frames);
    std::cout << frames << " frames; ships at most " << peakShips << ", at the end " << g->shipCount << '\n';
}

}  // namespace
}  // namespace vx
