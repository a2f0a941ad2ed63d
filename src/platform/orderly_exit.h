// The orderly end of the program (Esc, q, Q, a closed window, a signal to end).
#pragma once

namespace vx {

class Host;

// Text mode, host shutdown, then ProgramExit with status 0.
[[noreturn]] void orderlyExit(Host& host);

// Makes SIGTERM, SIGHUP and SIGINT ask the game to end in order, the way closing
// its window does, instead of ending the program at once: the handler only notes
// the signal, which the window host then reads as a closed window. A signal the
// program was started with ignored (nohup) stays ignored; a second one of the
// same kind ends the program at once, for a game that no longer answers.
void endInOrderOnSignals();
// True once one of those signals has arrived.
bool endSignalled();

}  // namespace vx
