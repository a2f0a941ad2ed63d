#include "check.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "checks.h"
#include "core/game.h"
#include "base/stop.h"
#include "data_set.h"
#include "load_set.h"
#include "platform/headless_host.h"

namespace vx::check {

namespace fs = std::filesystem;

namespace {

// Enters a folder for the lifetime of the value.
class InFolder {
public:
    explicit InFolder(const std::string& dir) : back_(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() {
        std::error_code ec;
        fs::current_path(back_, ec);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path back_;
};

}  // namespace

Report checkDataSet(const std::string& dir) {
    InFolder in(dir);
    Report report;
    DataSet set;
    const std::string walkStop = walkDataSet(report, set);

    auto host = std::make_unique<HeadlessHost>();
    auto game = std::make_unique<Game>();
    game->host = host.get();
    try {
        loadDataSet(*game);
    } catch (const ProgramStop& stop) {
        report.gameStop = stop.message;
    }

    if (walkStop != report.gameStop) {
        // The game's loaders decide; a difference is a fault of the checker or a loader.
        report.disagreement = "checker: \"" + walkStop + "\", game: \"" + report.gameStop + "\"";
        if (walkStop.empty())
            report.error("", 0, "", "the game stops with \"" + report.gameStop + "\" where the checker found no fault");
        else
            report.warn("", 0, "",
                        "the checker expected the game to stop with \"" + walkStop + "\", but the game " +
                            (report.gameStop.empty() ? "loads the set" : "stops with \"" + report.gameStop + "\""));
    }
    if (report.gameStop.empty() && walkStop.empty()) {
        const std::string diff = firstDifference(set, *game);
        if (!diff.empty()) report.disagreement = diff;
        if (!diff.empty()) report.warn("", 0, "", "the checker reads the " + diff + " differently from the game");
        checkSetRules(set, report);
        checkImages(set, report);
    }
    return report;
}

}  // namespace vx::check
