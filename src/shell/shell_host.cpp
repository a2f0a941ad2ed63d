#include "shell/shell_host.h"

#include "shell/shell.h"

namespace vx {

ShellHost::ShellHost(Host& inner, Shell& shell, bool& initialised, bool realTime)
    : inner_(inner), shell_(shell), initialised_(initialised), realTime_(realTime) {}

void ShellHost::check() {
    if (auto next = shell_.takeRequest()) throw GameSwitch{*next};
}

void ShellHost::show(const Screen& screen) {
    Host::show(screen);
    inner_.show(screen);
}

// The window stays open from one game to the next: a game's start-up finds it up.
int ShellHost::init(int offscreenLayers) {
    if (initialised_) return 0;
    const int error = inner_.init(offscreenLayers);
    initialised_ = error == 0;
    return error;
}

void ShellHost::shutdown() {
    inner_.shutdown();
    initialised_ = false;
}

bool ShellHost::tickPending() {
    check();
    return inner_.tickPending();
}

void ShellHost::waitRetrace() {
    check();
    inner_.waitRetrace();
}

std::string ShellHost::readKey() {
    check();
    return inner_.readKey();
}

std::string ShellHost::peekKey() {
    check();
    return inner_.peekKey();
}

// The same wait as the window's own (a key, else sleep to the next retrace),
// with the shell looked at in between.
std::string ShellHost::waitKey() {
    if (!realTime_) {
        check();
        return inner_.waitKey();
    }
    for (;;) {
        check();
        std::string k = inner_.readKey();
        if (!k.empty()) return k;
        inner_.waitRetrace();
    }
}

void ShellHost::frameCompleted() {
    inner_.frameCompleted();
    check();
}

}  // namespace vx
