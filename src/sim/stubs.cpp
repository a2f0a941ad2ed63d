// Placeholders for simulation operations not written yet; each is replaced by its real file.
#include "sim/sim.h"

namespace vx {

void steerShips(Game&) {}
void updateShips(Game&) {}
int16_t turnDirection(int16_t, int16_t) { return 1; }
Point16 forwardStep(const Game&, int16_t, int16_t, int16_t, bool) { return {}; }
void updateTargeting(Game&) {}
void acquireTargets(Game&) {}
void planAttackRoutes(Game&) {}
void fireWeapons(Game&) {}
void updateShot(Game&, int16_t, int16_t, int16_t) {}
void productionStep(Game&, int16_t) {}

}  // namespace vx
