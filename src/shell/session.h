// A session: the main menu, then games one after another on one host (the
// window) until the player quits. Each game is a fresh Game value started from
// its own start-up; ending one (Restart, Main menu) never ends the process.
// Every game is recorded into the games folder as it is played; Continue and
// quick load replay a recording at full speed and hand the game over to the
// player at its end or at the quick save's frame.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/start_up_files.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "platform/tick_timer.h"
#include "shell/data_watch.h"
#include "shell/games_folder.h"
#include "shell/shell.h"
#include "shell/shell_host.h"

namespace vx {

struct Game;
class RecordingHost;

struct SessionSetup {
    // Runs a game's start-up and main loop on g.host; returns the exit status
    // (the app's runProgram).
    std::function<int(Game&)> play;
    // Called with a game that ended the program (a quit, a stop), before it goes.
    std::function<void(const Game&)> ended;
    // The one game's recording, when the command line asks for one; then no
    // game goes into the games folder.
    std::ostream* record = nullptr;
    // Called with the recorder of that recording before its game starts; a
    // status other than 0 ends the program with it before the game.
    std::function<int(RecordingHost&, const Game&)> recorder;
    // The host's waits take real time (a window), not a virtual clock.
    bool realTime = true;
    std::string version;
    // Where the games are recorded, and whether each game is recorded there.
    GamesFolder games{std::filesystem::path()};
    bool autosave = false;
    NanoClock clock = steadyClock();
    // The files start-up reads from the data set, when the command line's
    // outputs had them listed already; else listed when first needed.
    std::optional<StartUpFiles> startUpFiles;
    // --reload: the files start-up reads are watched (listed again after each
    // reload), and checkData gives what the data checker finds in the set, a
    // line each. When a file changes the game starts again from its start-up,
    // with the findings as notices.
    bool reload = false;
    std::function<std::vector<std::string>()> checkData;
};

class Session {
public:
    Session(Host& host, Shell& shell, SessionSetup setup);
    // Plays from first on; returns the program's exit status.
    int run(Next first) { return run(Request{first}); }
    int run(Request first);

private:
    struct Recording;
    Request mainMenu();
    // Plays one game; the exit status when it ended the program, else nothing
    // and next says what comes after it.
    std::optional<int> playGame(Request how, Request& next);
    void end();
    void dropKeys();
    const StartUpFiles& startUpFiles();
    const std::string& digest();
    ContinueInfo continueInfo();
    // Refuses with a message (on the main menu) and returns false.
    bool refuse(const std::string& title, const std::string& why);
    // With --reload: true once a file of the data set changed (then told).
    bool dataChanged();

    Host& host_;
    Shell& shell_;
    SessionSetup setup_;
    PlatformState platform_;
    std::optional<StartUpFiles> files_;
    std::optional<std::string> digest_;
    std::optional<DataWatch> watch_;
    std::optional<std::pair<std::string, std::string>> message_;  // shown on the next main menu
    std::filesystem::path current_;  // the recording of the game being played
    // What the host shows between games: black, under the shell's own backdrop.
    std::unique_ptr<Screen> backdrop_ = std::make_unique<Screen>();
};

}  // namespace vx
