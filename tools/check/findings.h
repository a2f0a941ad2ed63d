// What the data checker found: per problem the file, the item number and what
// was expected. Errors are what would stop the game; warnings are what the game
// accepts in silence but a modder would want to know.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::check {

struct Finding {
    bool error = false;
    std::string file;  // as the game names it; empty for the set as a whole
    int item = 0;      // 1-based item number in the file; 0 for the file as a whole
    std::string what;  // the item's meaning, e.g. "face count" (may be empty)
    std::string message;
};

struct Report {
    std::vector<Finding> findings;
    // The game's verdict from its own loaders: empty when the set loads,
    // otherwise the message it stops with.
    std::string gameStop;
    // The message the game stops with in its start-up or first frames, when the
    // loaders took the set; playFrame: the main-loop frames completed before it.
    std::string playStop;
    int64_t playFrame = 0;
    // Set when the checker's reading of the files differs from the game's loaders
    // (a fault of the checker or of a loader); empty when they agree.
    std::string disagreement;

    void error(std::string file, int item, std::string what, std::string message);
    void warn(std::string file, int item, std::string what, std::string message);
    int errorCount() const;
    int warningCount() const;
    // The game starts on the set and plays its first frames.
    bool loads() const { return gameStop.empty() && playStop.empty(); }
};

// One line per finding: "error: FILE, item N (WHAT): MESSAGE", control
// characters shown as \xNN.
std::string formatFinding(const Finding& f);

}  // namespace vx::check
