// The running game: one frame is one simulation step and one picture.
#pragma once

namespace vx {

struct Game;

// Runs frames until the program ends (it never returns normally).
[[noreturn]] void runMainLoop(Game& g);
// Runs steps 1..28 of one frame once. Throws ProgramExit on a quit.
void runFrame(Game& g);
// Steps 11..21: the mouse handlers, the command point with the key commands and
// texts, and the move box. Throws ProgramExit on a quit.
void runInputSteps(Game& g);
// Text mode, host shutdown, end of program (throws ProgramExit with status 0).
[[noreturn]] void orderlyExit(Game& g);

}  // namespace vx
