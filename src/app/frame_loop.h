// The running game: one frame is one simulation step and one picture.
#pragma once

namespace vx {

struct Game;

// Runs frames until the program ends (it never returns normally).
[[noreturn]] void runMainLoop(Game& g);
// Runs the steps of one frame once (listed in frame_loop.cpp). Throws
// ProgramExit on a quit.
void runFrame(Game& g);

}  // namespace vx
