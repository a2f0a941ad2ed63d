// The program's entry sequence: platform, instruction and title screens, loading,
// mouse check, the loaded-files log and the 60 opening frames.
#pragma once

namespace vx {

struct Game;

// Runs start-up on g (whose host is set) up to the hand-over to the main loop.
void startUp(Game& g);
// Start-up then the main loop; returns the exit status (0 orderly, 1 stop with a message).
// The message of a stop is shown as the host's reportStop decides.
int runProgram(Game& g);

}  // namespace vx
