/*
 * Ends the program by unwinding to whatever catches ProgramExit, once the host is down.
 */
#include "platform/orderly_exit.h"

#include "base/stop.h"
#include "platform/host.h"

namespace vx {

void orderlyExit(Host& host) {
    host.textMode();
    host.shutdown();
    throw ProgramExit{0};
}

}  // namespace vx
