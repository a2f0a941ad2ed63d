// Fighting: target acquisition, attack routes and fire.
#pragma once

namespace vx {

struct Game;

void updateTargeting(Game& g);
void acquireTargets(Game& g);
void planAttackRoutes(Game& g);
void fireWeapons(Game& g);

}  // namespace vx
