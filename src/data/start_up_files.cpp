/*
 * Runs the set-up and loaders on a throwaway game and keeps the names they record in filesRead,
 * even when a loader stops the program or memory runs out. A second step turns those names into
 * absolute paths.
 */
#include "data/start_up_files.h"

#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "base/stop.h"
#include "core/game.h"
#include "data/load_game_data.h"
#include "data/loaded_files.h"
#include "data/setup.h"
#include "platform/files.h"

namespace vx {

StartUpFiles listStartUpFiles() {
    auto g = std::make_unique<Game>();
    StartUpFiles files;
    try {
        setUpLoadedFiles(*g);
        appendLoadedFile(*g, kTitleLogName);
        noteFileRead(*g, kPalettePicture);
        setUpRecords(*g);
        loadGameData(*g);
    } catch (const ProgramStop&) {
        files.stops = true;
    } catch (const std::bad_alloc&) {
        files.stops = true;
    }
    files.names = std::move(g->filesRead);
    return files;
}

std::vector<std::string> foundPaths(const StartUpFiles& files) {
    std::vector<std::string> paths;
    for (const std::string& name : files.names) {
        // For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so trimmed
        // comes out empty and is skipped.
        const std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
        if (trimmed.empty() || !staysInFolder(trimmed)) continue;
        std::string found = findFileNoCase(trimmed);
        if (found.empty()) found = trimmed;
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::absolute(found, ec);
        // If absolute fails, the path goes in as found.
        paths.push_back(ec ? found : p.lexically_normal().string());
    }
    return paths;
}

}  // namespace vx
