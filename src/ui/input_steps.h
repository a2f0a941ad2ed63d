// The player's part of a frame: the mouse handlers, the command point with the
// key commands and texts, and the move box, in the order the frame runs them.
#pragma once

namespace vx {

struct Game;

// Throws ProgramExit on a quit.
void runInputSteps(Game& g);
// mouseDX, mouseDY: the pointer's motion since the last re-centring, times 10.
void measurePointerMotion(Game& g);

}  // namespace vx
