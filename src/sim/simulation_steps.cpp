/*
 * Sequences a frame's ship passes and, separately, turns spent life into the destroyed flag.
 */
#include "sim/simulation_steps.h"

#include "core/game.h"
#include "sim/movement.h"
#include "sim/targeting.h"

namespace vx {

void runSimulationSteps(Game& g) {
    steerShips(g);
    updateShips(g);
    updateTargeting(g);
}

void markDestroyed(Game& g) {
    const int16_t count = g.shipCount;
    for (int16_t i = 1; i <= count; ++i) {
        // Life of exactly 0 counts; other ships keep their flag unchanged.
        if (g.ships(i).life <= 0) g.ships(i).destroyed = 1;
    }
}

}  // namespace vx
