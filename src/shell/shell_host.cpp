#include "shell/shell_host.h"

#include <utility>

#include "shell/shell.h"

namespace vx {

namespace {

constexpr int64_t kPumpNanoseconds = 40'000'000;

}  // namespace

ShellHost::ShellHost(Host& inner, Shell& shell, PlatformState& platform, bool realTime, NanoClock clock)
    : inner_(inner), shell_(shell), platform_(platform), realTime_(realTime), clock_(std::move(clock)) {}

void ShellHost::feed(Feed f) {
    feed_ = std::move(f);
    feeding_ = true;
    feeder_ = std::make_unique<ScriptFeeder>(feed_.script, fed_);
}

void ShellHost::check() {
    if (auto r = shell_.takeRequest()) throw GameSwitch{r->next, r->frame, r->file};
}

bool ShellHost::fast() const {
    return feeding_ && (!inMainLoop_ || feed_.fastFrames < 0 || frames_ < feed_.fastFrames);
}

void ShellHost::pumpNow() {
    const int64_t now = clock_();
    if (now - lastPump_ < kPumpNanoseconds) return;
    lastPump_ = now;
    shell_.progress(frames_, feed_.frames);
    // While a shell panel takes the keys, only a closed window gives one.
    if (realTime_ && inner_.readKey() == kKeyEsc) throw GameSwitch{Next::Quit};
}

void ShellHost::endIfClosed() {
    if (inner_.peekKey() == kKeyEsc) throw GameSwitch{Next::Quit};
}

void ShellHost::handOver() {
    if (!feeding_) return;
    feeding_ = false;
    // The player's pointer starts where the recording left the game's.
    inner_.setMouse(fed_.mouseX(), fed_.mouseY());
    if (onHandOver) onHandOver();
}

void ShellHost::show(const Screen& screen) {
    Host::show(screen);
    inner_.show(screen);
}

// The window stays open from one game to the next: a game's start-up finds it up.
int ShellHost::init(int offscreenLayers) {
    if (platform_.up) return 0;
    if (platform_.error != 0) return platform_.error;
    platform_.error = inner_.init(offscreenLayers);
    platform_.up = platform_.error == 0;
    return platform_.error;
}

void ShellHost::shutdown() {
    inner_.shutdown();
    platform_ = {};
}

// At full speed a palette change (the fades) is shown with the next pump.
void ShellHost::paletteChanged() {
    if (!fast()) inner_.paletteChanged();
}

// A game ends at a frame boundary: with a request pending the frame in
// progress gets its tick (the clock may be held by the menu) and ends, and
// frameCompleted throws. Only a wait for a key ends a game within a frame.
bool ShellHost::tickPending() {
    if (!inMainLoop_) check();
    if (shell_.requestPending()) return true;
    if (fast()) {
        pumpNow();
        return true;
    }
    return inner_.tickPending();
}

void ShellHost::waitRetrace() {
    if (!inMainLoop_) check();
    if (fast()) return pumpNow();
    inner_.waitRetrace();
}

std::string ShellHost::readKey() {
    if (!inMainLoop_) check();
    if (feeding_) {
        // While a game is watched the shell takes the window's keys, so the
        // window gives one only when it is closed (or told to end): the end.
        if (realTime_ && !fast()) endIfClosed();
        return fed_.readKey();
    }
    return inner_.readKey();
}

std::string ShellHost::peekKey() {
    if (!inMainLoop_) check();
    return feeding_ ? fed_.peekKey() : inner_.peekKey();
}

// A fed game takes the recording's keys; one that runs out of them in a wait
// passes to the player there.
std::string ShellHost::waitKey() {
    if (feeding_) {
        check();
        if (fed_.keysQueued() || feeder_->feedWait()) return fed_.readKey();
        if (feed_.watch) {
            // A watched recording that ends in a wait waits for the shell.
            for (;;) {
                check();
                if (realTime_) endIfClosed();
                inner_.waitRetrace();
            }
        }
        handOver();
    }
    if (!inMainLoop_) check();
    // The shell opens no menu while the game waits for a key (the start-up
    // waits, the screenshot prompt): the wait is the window's own.
    struct Waiting {
        Shell& shell;
        explicit Waiting(Shell& s) : shell(s) { shell.keyWait(true); }
        ~Waiting() { shell.keyWait(false); }
    } waiting(shell_);
    return inner_.waitKey();
}

void ShellHost::playSound(int sound, int voice, int pan, int gain) {
    if (!fast()) inner_.playSound(sound, voice, pan, gain);
}

void ShellHost::mouseReset() {
    inner_.mouseReset();
    fed_.mouseReset();
}

void ShellHost::setMouse(int x, int y) {
    inner_.setMouse(x, y);
    fed_.setMouse(x, y);
}

void ShellHost::mainLoopEntered() {
    inMainLoop_ = true;
    frames_ = 0;
    if (feeding_) {
        feeder_->mainLoopEntered();
        const bool end = feed_.handOverAt >= 0 ? feed_.handOverAt == 0 : feeder_->finished();
        if (end && !feed_.watch) handOver();
        if (feed_.watch && feed_.fastFrames == 0) shell_.caughtUp();
    }
    inner_.mainLoopEntered();
}

void ShellHost::frameCompleted() {
    ++frames_;
    if (feeding_) {
        feeder_->frameCompleted();
        const bool end = feed_.handOverAt >= 0 ? frames_ >= feed_.handOverAt : feeder_->finished();
        if (end && !feed_.watch) handOver();
        if (feed_.watch && frames_ == feed_.fastFrames) shell_.caughtUp();
        // The watched recording is cut here: the player plays on from this frame.
        if (feed_.watch && shell_.takeOverWanted()) {
            feed_.watch = false;
            handOver();
        }
    }
    inner_.frameCompleted();
    if (onFrame) onFrame();
    check();
}

}  // namespace vx
