// The host a game of the session runs on. It passes everything through to the
// session's host (the window), keeps that host's platform up from one game to
// the next, and ends the game, by throwing GameSwitch out of whatever host call
// the game is in, once the shell asks for something else.
#pragma once

#include <string>

#include "platform/host.h"

namespace vx {

class Shell;
enum class Next;

// Unwinds a game out of the game's code to the session, like the game's own
// ProgramExit does to its entry point.
struct GameSwitch {
    Next next;
};

class ShellHost : public Host {
public:
    // initialised: whether the inner host's platform is up (shared across the
    // games of a session). realTime: the inner host's waits take real time (a
    // window), so a wait for a key is woken at every retrace to look at the shell.
    ShellHost(Host& inner, Shell& shell, bool& initialised, bool realTime);

    void show(const Screen& screen) override;
    int init(int offscreenLayers) override;
    void shutdown() override;
    void reportStop(Screen& screen, const std::string& message) override { inner_.reportStop(screen, message); }
    void graphicsMode() override { inner_.graphicsMode(); }
    void textMode() override { inner_.textMode(); }
    void paletteChanged() override { inner_.paletteChanged(); }
    bool tickPending() override;
    void waitRetrace() override;
    std::string readKey() override;
    std::string peekKey() override;
    std::string waitKey() override;
    bool mouseDetect() override { return inner_.mouseDetect(); }
    void mouseReset() override { inner_.mouseReset(); }
    void mouseHide() override { inner_.mouseHide(); }
    int mouseX() override { return inner_.mouseX(); }
    int mouseY() override { return inner_.mouseY(); }
    bool mouseLeft() override { return inner_.mouseLeft(); }
    bool mouseRight() override { return inner_.mouseRight(); }
    void setMouse(int x, int y) override { inner_.setMouse(x, y); }
    void mainLoopEntered() override { inner_.mainLoopEntered(); }
    void frameCompleted() override;

private:
    // Throws GameSwitch when the shell asked for another game or the menu.
    void check();

    Host& inner_;
    Shell& shell_;
    bool& initialised_;
    bool realTime_;
};

}  // namespace vx
