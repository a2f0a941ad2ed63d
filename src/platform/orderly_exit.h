// The orderly end of the program (Esc, q, Q, a closed window).
#pragma once

namespace vx {

class Host;

// Text mode, host shutdown, then ProgramExit with status 0.
[[noreturn]] void orderlyExit(Host& host);

}  // namespace vx
