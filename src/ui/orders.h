// Orders: the move and stop buttons, self-destruct, the move box and its
// confirmation, the order commit, and the enemy side's random attack orders.
#pragma once

namespace vx {

struct Game;

void enemyOrders(Game& g);
void orderButtons(Game& g);
void selfDestruct(Game& g);
void moveBoxPlacement(Game& g);   // after measurePointerMotion
void orderCommit(Game& g);

}  // namespace vx
