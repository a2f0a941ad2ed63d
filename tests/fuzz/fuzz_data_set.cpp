// Fuzz target: a whole data set through every loader, in start-up's order.
//
// The input is a sequence of files separated by the byte 0x1E; each file is its
// name, a line feed, then its bytes. Names keep to letters, digits, '.', '_' and
// '-' (others are dropped). A small valid "img.bmp" and "img.pcx" are there
// before the input's files, so lists may name a loadable image.
//
// Every input must end in a normal load or a stop with one of the three data
// messages; anything else (another exception, a sanitizer report) is a finding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "core/angles.h"
#include "core/game.h"
#include "core/stop.h"
#include "data/loaders.h"
#include "fuzz_support.h"
#include "platform/headless_host.h"

namespace {

constexpr char kSeparator = '\x1e';

bool acceptableName(std::string_view name) {
    if (name.empty() || name.size() > 40 || name == "." || name == "..") return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void writeInputFiles(std::string_view input) {
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find(kSeparator, start);
        if (end == std::string_view::npos) end = input.size();
        std::string_view file = input.substr(start, end - start);
        std::size_t nl = file.find('\n');
        if (nl != std::string_view::npos && acceptableName(file.substr(0, nl))) {
            std::string_view body = file.substr(nl + 1);
            vx::fuzz::writeFile(std::string(file.substr(0, nl)),
                                reinterpret_cast<const uint8_t*>(body.data()), body.size());
        }
        start = end + 1;
    }
}

// Start-up's steps around the loaders: the tables it sizes first, the names it
// records before the classes, the fixed extents after the cursor, the log last.
void loadLikeStartUp(vx::Game& g) {
    g.screenPos.size(256);
    g.loadedFiles.size(vx::kMaxLoadedFiles);
    g.loadedCount = 1;
    for (const char* name : {"report2.wav", "report1.wav", "gun.wav", "expl3.wav", "vantorix.bmp"})
        vx::appendLoadedFile(g, name);
    g.faceList.size(50);
    g.drawOrder.size(256);
    vx::buildCosTable(g);

    vx::loadShipClasses(g);
    vx::loadTactics(g);
    vx::loadImageLists(g);
    vx::makeCursorSprite(g);
    g.modelExtent(1) = {20, 10, 30};
    g.modelExtent(2) = {80, 80, 120};
    vx::generateStars(g);
    vx::loadScenario(g);
    vx::writeLoadedFilesLog(g);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vx::fuzz::enterEmptyScratch();
    vx::fuzz::writeFile("img.bmp", vx::fuzz::smallBmp(70, 66));
    vx::fuzz::writeFile("img.pcx", vx::fuzz::smallPcx(70, 66));
    writeInputFiles(std::string_view(reinterpret_cast<const char*>(data), size));

    auto host = std::make_unique<vx::HeadlessHost>();
    auto g = std::make_unique<vx::Game>();
    g->host = host.get();
    try {
        loadLikeStartUp(*g);
    } catch (const vx::ProgramStop& stop) {
        if (!vx::fuzz::isDataMessage(stop.message)) vx::fuzz::finding("stopped with \"" + stop.message + "\"");
        return 0;
    } catch (const std::exception& e) {
        vx::fuzz::finding(std::string("exception: ") + e.what());
    } catch (...) {
        vx::fuzz::finding("unknown exception");
    }
    // A set that loads keeps within the fixed tables.
    if (g->shipCount > vx::kMaxShips) vx::fuzz::finding("shipCount above 100 after loading");
    if (g->loadedCount - 1 > vx::kMaxLoadedFiles) vx::fuzz::finding("more than 50 loaded names");
    return 0;
}
