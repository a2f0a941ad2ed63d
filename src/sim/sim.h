// What ships do each frame: steering and movement, fighting, shots, production.
#pragma once

#include <cstdint>

#include "core/angles.h"

namespace vx {

struct Game;

void steerShips(Game& g);
void updateShips(Game& g);
int16_t turnDirection(int16_t current, int16_t target);
// Displacement of one frame; shotForm takes y from the second turn as well.
Point16 forwardStep(const Game& g, int16_t speed, int16_t pitch, int16_t heading, bool shotForm = false);

void updateTargeting(Game& g);
void acquireTargets(Game& g);
void planAttackRoutes(Game& g);
void fireWeapons(Game& g);

void updateShot(Game& g, int16_t i, int16_t m, int16_t b);
// The frame's shot loop: updateShot for every active shot of ships 1..shipCount
// (destroyed ones included), mounts 1..min(4, mountCount), barrels 1..min(2, barrelCount).
void updateShotsInFlight(Game& g);
void productionStep(Game& g, int16_t i);

}  // namespace vx
