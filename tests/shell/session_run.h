// Sessions of the shell on the headless host, for tests: the shell hooked to
// the host as the window hooks it, games run by the app's own start-up and
// frame loop on a copy of the bundled data set, start-up waits passed with a
// key each, and the test acting after every main-loop frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless_host.h"
#include "shell/session.h"
#include "support/data_files.h"

namespace vx::test {

class HookedHost : public HeadlessHost {
public:
    PresentHook* hook = nullptr;
    std::function<void()> onRetrace;
    void waitRetrace() override {
        HeadlessHost::waitRetrace();
        if (onRetrace) onRetrace();
    }
    void mainLoopEntered() override {
        if (hook) hook->mainLoopEntered();
    }
    void frameCompleted() override {
        if (hook) hook->frameCompleted();
        HeadlessHost::frameCompleted();
    }
};

// The bundled data set, copied into a fresh working directory.
struct BundledCopy {
    TempDataDir dir;
    BundledCopy();
};

struct SessionRun {
    explicit SessionRun(ShellFeatures features = {});
    BundledCopy data;
    // The games folder: beside the data set, or any folder a test puts there.
    std::filesystem::path gamesFolder = data.dir.path() / "state" / "games";
    HookedHost host;
    Shell shell;
    int games = 0;  // games started so far
    // The one game's recording, as --record gives it (no games folder then).
    std::ostream* record = nullptr;
    // As --reload gives them (off by default).
    bool reload = false;
    std::function<std::vector<std::string>()> checkData;
    // After every main-loop frame: the game's number (from 1) and the game.
    std::function<void(int game, const Game& g)> onFrame;
    // The state of each game that ended the program.
    std::vector<nlohmann::json> ended;
    int run(Next first) { return run(Request{first}); }
    int run(Request first);

    // Picks the menu button with this label by keys, as a player would.
    void choose(const std::string& label);
};

}  // namespace vx::test
