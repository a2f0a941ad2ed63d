// Fuzz target: a whole data set through start-up and then into play. The input
// is a data set in the form of the data_set target (files separated by 0x1E,
// each "name\n" + bytes), written over a small set that loads cleanly, so that
// an input changing a few files still reaches the main loop. Start-up runs as in
// the game (the three waits get a key each); then 24 frames with a fixed player
// who drags a box over the whole screen, presses the move button, places the box
// and confirms, and presses the build panel; then 300 frames of a player whose
// dice are seeded from the input: presses on ships, buttons, the build panel and
// the screen edges, zooms, and every key, among them the screenshot key with
// names typed at its prompt (new ones, data files in other letter cases, an
// empty name, Esc). The renderer, the simulation, production and the interface
// all meet the data. Every input must end in a stop with one of the data
// messages or in the frames having run; anything else is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/frame_loop.h"
#include "core/game.h"
#include "base/stop.h"
#include "app/startup.h"
#include "fixture_set.h"
#include "fuzz_support.h"
#include "image_writer.h"
#include "platform/headless_host.h"

namespace {

struct Step {
    int x, y;
    bool left, right;
};

// One entry per frame.
constexpr Step kPlayer[] = {
    {0, 0, true, false},     {160, 100, true, false},  {319, 199, true, false}, {319, 199, false, false},
    {300, 110, true, false}, {300, 110, false, false}, {200, 140, false, false}, {150, 90, false, true},
    {140, 80, false, false}, {140, 80, true, false},   {140, 80, false, false}, {260, 50, true, false},
    {260, 50, false, false}, {315, 100, false, false}, {5, 100, false, false},  {160, 195, false, false},
    {160, 0, false, false},  {160, 100, true, true},   {160, 100, false, false}, {100, 100, false, true},
    {100, 60, false, true},  {100, 60, false, false},  {160, 100, true, false}, {160, 100, false, false},
};

constexpr int kDiceFrames = 300;

// Every key the game knows, and some it does not (Tab, an arrow, F1, a blank).
const std::string kKeys[] = {"0", "f", "F", "d", "D", "6", "4", "a", "A", "z", "Z", "x", " ", "\t",
                             std::string("\0H", 2), std::string("\0;", 2)};
// Names typed at the screenshot prompt; "" is Enter alone, "\x1b" cancels.
const char* const kNames[] = {"shot.bmp", "SCENARIO.TQM", "tactics.tqm", "TQLOWRES.PCX", "", "\x1b", "Shot.BMP"};

// The player's dice: a small generator of its own, seeded from the input.
struct Dice {
    uint32_t state;
    uint32_t next(uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    }
};

void diceFrame(vx::Game& g, vx::HeadlessHost& host, Dice& dice) {
    const uint32_t where = dice.next(8);
    if (where < 3 && g.shipCount > 0) {
        // A press on a ship, where the renderer last put it.
        const int s = 1 + static_cast<int>(dice.next(static_cast<uint32_t>(std::min<int>(g.shipCount, 100))));
        host.setPointer(g.screenPos(s).x, g.screenPos(s).y);
    } else if (where == 3) {
        host.setPointer(dice.next(2) ? 300 : 290, dice.next(2) ? 110 : 135);  // move and stop buttons
    } else if (where == 4) {
        host.setPointer(255 + static_cast<int>(dice.next(65)), static_cast<int>(dice.next(99)));  // build panel
    } else if (where == 5) {
        const int edge = static_cast<int>(dice.next(4));
        host.setPointer(edge == 0 ? 0 : edge == 1 ? 319 : 160, edge == 2 ? 0 : edge == 3 ? 199 : 100);
    } else {
        host.movePointer(static_cast<int>(dice.next(41)) - 20, static_cast<int>(dice.next(41)) - 20);
    }
    host.setLeft(dice.next(3) == 0);
    host.setRight(dice.next(4) == 0);
    if (dice.next(3) == 0) {
        const std::string& key = kKeys[dice.next(sizeof kKeys / sizeof kKeys[0])];
        host.queueKey(key);
        if (key == "0") {
            const std::string name = kNames[dice.next(sizeof kNames / sizeof kNames[0])];
            if (name == "\x1b") {
                host.queueKey(vx::kKeyEsc);
            } else {
                host.queueText(name);
                host.queueKey(vx::kKeyEnter);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vx::fuzz::enterEmptyScratch();
    const vx::Palette grey = vx::test::greyPalette();
    vx::test::cleanSet().write(".");
    vx::fuzz::writeFile("img.bmp", vx::test::bmpFile(70, 66, grey));
    vx::fuzz::writeDataSetFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    Dice dice{static_cast<uint32_t>(size) * 2654435761u};
    for (std::size_t i = 0; i < size; ++i) dice.state = dice.state * 31u + data[i];

    auto host = std::make_unique<vx::HeadlessHost>();
    auto g = std::make_unique<vx::Game>();
    g->host = host.get();
    for (int wait = 0; wait < 3; ++wait) host->queueKey("k");
    const char* keys = "fd64AaZz";
    try {
        vx::startUp(*g);
        int frame = 0;
        for (const Step& s : kPlayer) {
            host->setPointer(s.x, s.y);
            host->setLeft(s.left);
            host->setRight(s.right);
            if (frame % 3 == 0) host->queueKey(std::string(1, keys[frame / 3 % 8]));
            vx::runFrame(*g);
            ++frame;
            if (g->shipCount > vx::kMaxShips) vx::fuzz::finding("shipCount above 100");
        }
        for (int n = 0; n < kDiceFrames; ++n) {
            diceFrame(*g, *host, dice);
            vx::runFrame(*g);
            if (g->shipCount > vx::kMaxShips) vx::fuzz::finding("shipCount above 100");
        }
    } catch (const vx::ProgramStop& stop) {
        if (!vx::fuzz::isDataMessage(stop.message)) vx::fuzz::finding("stopped with \"" + stop.message + "\"");
    } catch (const vx::ProgramExit&) {
        vx::fuzz::finding("the game ended without a quit key");
    } catch (const std::exception& e) {
        vx::fuzz::finding(std::string("exception: ") + e.what());
    }
    return 0;
}
