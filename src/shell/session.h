// A session: the main menu, then games one after another on one host (the
// window) until the player quits. Each game is a fresh Game value started from
// its own start-up; ending one (Restart, Main menu) never ends the process.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/host.h"
#include "platform/screen.h"
#include "shell/shell.h"

namespace vx {

struct Game;

struct SessionSetup {
    // Runs a game's start-up and main loop on g.host; returns the exit status
    // (the app's runProgram).
    std::function<int(Game&)> play;
    // Called with a game that ended the program (a quit, a stop), before it goes.
    std::function<void(const Game&)> ended;
    // The one game's recording, when the command line asks for one.
    std::ostream* record = nullptr;
    // The host's waits take real time (a window), not a virtual clock.
    bool realTime = true;
};

class Session {
public:
    Session(Host& host, Shell& shell, SessionSetup setup);
    // Plays from first on; returns the program's exit status.
    int run(Next first);

private:
    Next mainMenu();
    // Plays one game; the exit status when it ended the program, else nothing
    // and next says what comes after it.
    std::optional<int> playGame(Next how, Next& next);
    void end();
    void dropKeys();

    Host& host_;
    Shell& shell_;
    SessionSetup setup_;
    bool initialised_ = false;
    // What the host shows between games: black, under the shell's own backdrop.
    std::unique_ptr<Screen> backdrop_ = std::make_unique<Screen>();
};

}  // namespace vx
