#include "platform/orderly_exit.h"

#include <csignal>

#include "base/stop.h"
#include "platform/host.h"

namespace vx {

void orderlyExit(Host& host) {
    host.textMode();
    host.shutdown();
    throw ProgramExit{0};
}

namespace {

// Set from a signal handler, so a flag of the one type a handler may write; the
// process has one set of signal dispositions, hence one flag.
volatile std::sig_atomic_t endAsked = 0;

extern "C" void noteEndSignal(int) { endAsked = 1; }

}  // namespace

void endInOrderOnSignals() {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction act {};
        act.sa_handler = noteEndSignal;
        sigemptyset(&act.sa_mask);
        // SA_RESTART: the game's reads and writes go on; SA_RESETHAND: a second
        // signal takes the default action.
        act.sa_flags = SA_RESTART | SA_RESETHAND;
        ::sigaction(sig, &act, nullptr);
    }
}

bool endSignalled() { return endAsked != 0; }

}  // namespace vx
