// The host a game of the session runs on. It passes everything through to the
// session's host (the window), keeps that host's platform up from one game to
// the next, and ends the game, by throwing GameSwitch out of whatever host call
// the game is in, once the shell asks for something else: in the main loop
// at the end of the frame in progress.
//
// A game can be fed from a recording instead of the player: the recording's
// input is given exactly as a replay gives it, at full speed (no tick or
// retrace is waited for) up to a frame, then either handed over to the player
// (the game goes on with the window's input from that frame) or watched in
// real time to the recording's end and on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/replay_script.h"
#include "platform/tick_timer.h"

namespace vx {

class Shell;
enum class Next;

// Unwinds a game out of the game's code to the session, like the game's own
// ProgramExit does to its entry point. frame: the frame the next game goes
// to, where it matters (quick load, seek, take over).
struct GameSwitch {
    Next next;
    int64_t frame = -1;
    std::string file{};
};

// Whether the session's host has its platform up, shared by the games of a
// session; error: the error of an attempt that failed, given again rather than
// tried twice.
struct PlatformState {
    bool up = false;
    int error = 0;
};

struct Feed {
    std::vector<ScriptCommand> script;
    // Main-loop frames run at full speed (start-up always is): -1 for all.
    int64_t fastFrames = -1;
    // The player takes over at the end of the script, or at frame handOverAt
    // when that is 0 or more; a watched game only when the shell asks (Take
    // over), at the end of the frame in progress.
    bool watch = false;
    int64_t handOverAt = -1;
    int64_t frames = 0;  // the script's main-loop frames, for the progress shown
};

class ShellHost : public Host {
public:
    // platform: the session's (see PlatformState). realTime: the inner host's waits take real time (a
    // window), so a wait for a key is woken at every retrace to look at the shell.
    ShellHost(Host& inner, Shell& shell, PlatformState& platform, bool realTime, NanoClock clock = steadyClock());

    // Feeds the game from a recording (before it starts).
    void feed(Feed f);
    // Called once when a fed game passes to the player.
    std::function<void()> onHandOver;
    // Called after every main-loop frame, before the shell may end the game.
    std::function<void()> onFrame;
    bool fed() const { return feeding_; }
    int64_t frames() const { return frames_; }

    void show(const Screen& screen) override;
    int init(int offscreenLayers) override;
    void shutdown() override;
    void reportStop(Screen& screen, const std::string& message) override { inner_.reportStop(screen, message); }
    void graphicsMode() override { inner_.graphicsMode(); }
    void textMode() override { inner_.textMode(); }
    void paletteChanged() override;
    bool tickPending() override;
    void waitRetrace() override;
    std::string readKey() override;
    std::string peekKey() override;
    std::string waitKey() override;
    bool mouseDetect() override { return inner_.mouseDetect(); }
    void mouseReset() override;
    void mouseHide() override { inner_.mouseHide(); }
    int mouseX() override { return input().mouseX(); }
    int mouseY() override { return input().mouseY(); }
    bool mouseLeft() override { return input().mouseLeft(); }
    bool mouseRight() override { return input().mouseRight(); }
    void setMouse(int x, int y) override;
    // A fed game at full speed plays no sound.
    void loadSound(int sound, const std::string& name) override { inner_.loadSound(sound, name); }
    void playSound(int sound, int voice, int pan, int gain) override;
    void stopVoice(int voice) override { inner_.stopVoice(voice); }
    void mainLoopEntered() override;
    void frameCompleted() override;

private:
    // Throws GameSwitch when the shell asked for another game or the menu.
    void check();
    Host& input() { return feeding_ ? static_cast<Host&>(fed_) : inner_; }
    bool fast() const;
    // At full speed the window is still answered (and the progress shown) a
    // few times a second.
    void pumpNow();
    void endIfClosed();  // a closed window (or a signal to end) quits
    void handOver();

    Host& inner_;
    Shell& shell_;
    PlatformState& platform_;
    bool realTime_;
    NanoClock clock_;
    int64_t lastPump_ = 0;

    bool feeding_ = false;
    Feed feed_;
    HeadlessHost fed_;
    std::unique_ptr<ScriptFeeder> feeder_;
    bool inMainLoop_ = false;
    int64_t frames_ = 0;  // main-loop frames completed
};

}  // namespace vx
