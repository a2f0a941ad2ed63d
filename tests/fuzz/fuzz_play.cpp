// Fuzz target: a whole data set through start-up and then into play. The input
// is a data set in the form of the data_set target (files separated by 0x1E,
// each "name\n" + bytes). Start-up runs as in the game (the three waits get a
// key each); then 24 frames with a fixed player who drags a box over the whole
// screen, presses the move button, places the box and confirms, and presses the
// build panel, so the renderer, the simulation and the interface all meet the
// data. Every input must end in a stop with one of the three data messages or
// in the frames having run; anything else is a finding.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vx::fuzz::enterEmptyScratch();
    const vx::Palette grey = vx::test::greyPalette();
    vx::fuzz::writeFile("img.bmp", vx::test::bmpFile(70, 66, grey));
    vx::fuzz::writeFile("TQLOWRES.PCX", vx::test::pcxFile(8, 8, grey));
    vx::fuzz::writeDataSetFiles(std::string_view(reinterpret_cast<const char*>(data), size));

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
    } catch (const vx::ProgramStop& stop) {
        if (!vx::fuzz::isDataMessage(stop.message)) vx::fuzz::finding("stopped with \"" + stop.message + "\"");
    } catch (const vx::ProgramExit&) {
        vx::fuzz::finding("the game ended without a quit key");
    } catch (const std::exception& e) {
        vx::fuzz::finding(std::string("exception: ") + e.what());
    }
    return 0;
}
