#include "check.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/control_text.h"
#include "checks.h"
#include "core/game.h"
#include "base/stop.h"
#include "data_set.h"
#include "app/startup.h"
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

// Raised after the last frame of the trial run.
struct PlayEnd {};

// The headless host of the trial run: a stop is kept, not printed.
class TrialHost : public HeadlessHost {
public:
    std::string stop;
    void reportStop(Screen&, const std::string& message) override { stop = message; }
};

// Why the trial folder cannot be made, naming the temporary folder it was asked of.
std::string trialFolderFault(const std::string& why) {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string where = tmpdir && *tmpdir ? "TMPDIR=" + escapeControls(tmpdir) : std::string("/tmp");
    return "cannot make the folder for the trial run of " + std::to_string(kPlayFrames) +
           " frames in the temporary folder (" + where + "): " + why;
}

// A fresh folder of links to every entry of the set: the game reads the set
// through them and writes its log there, never into the set.
class LinkFolder {
public:
    explicit LinkFolder(const fs::path& set) {
        std::error_code ec;
        const fs::path temp = fs::temp_directory_path(ec);
        if (ec) throw TrialFolderError(trialFolderFault(ec.message()));
        std::string pattern = (temp / "vantorix-check-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw TrialFolderError(trialFolderFault(std::strerror(errno)));
        path_ = pattern;
        for (fs::directory_iterator it(set, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            fs::create_symlink(fs::absolute(it->path()), path_ / it->path().filename(), ec);
    }
    ~LinkFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);  // removes the links, never what they point at
    }
    LinkFolder(const LinkFolder&) = delete;
    LinkFolder& operator=(const LinkFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The real start-up (each of its three waits given a key) and the first frames,
// with no other input; returns the stop's message, or "".
std::string playTrial(int64_t& frames) {
    LinkFolder links(fs::current_path());
    InFolder in(links.path().string());
    auto host = std::make_unique<TrialHost>();
    auto game = std::make_unique<Game>();
    game->host = host.get();
    for (int wait = 0; wait < 3; ++wait) host->queueKey(" ");
    host->onFrameCompleted = [&game] {
        if (game->frame >= kPlayFrames) throw PlayEnd{};
    };
    try {
        runProgram(*game);
    } catch (const PlayEnd&) {
    }
    frames = game->frame;
    return host->stop;
}

}  // namespace

Report checkDataSet(const std::string& dir, bool play) {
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
        checkSounds(report);
    }
    if (play && report.gameStop.empty()) {
        report.playStop = playTrial(report.playFrame);
        if (!report.playStop.empty())
            report.error("", 0, "",
                         "the game loads the set but stops with \"" + report.playStop + "\" " +
                             (report.playFrame == 0 ? std::string("in its first frame")
                                                    : "after " + std::to_string(report.playFrame) + " frames") +
                             " (started with no input, " + std::to_string(kPlayFrames) + " frames tried)");
    }
    return report;
}

}  // namespace vx::check
