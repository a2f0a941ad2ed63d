// The key commands: screenshot, quit, follow mode and its camera, tilt, orbit.
#pragma once

namespace vx {

struct Game;

// Acts on g.lastKey, which the input steps have just read.
void keyCommands(Game& g);

}  // namespace vx
