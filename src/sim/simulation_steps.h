// The simulation's steps of a frame, as the frame loop and the tests run them.
#pragma once

namespace vx {

struct Game;

// Steering, movement and fighting: steerShips, updateShips, updateTargeting.
void runSimulationSteps(Game& g);
// Ships whose life ran out during the frame are destroyed (the frame's last step
// before it waits for the tick).
void markDestroyed(Game& g);

}  // namespace vx
