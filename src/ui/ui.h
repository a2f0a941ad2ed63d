// The player interface: selection, orders, HUD, build panel, camera keys.
// Each handler runs at its fixed place in the frame.
#pragma once

namespace vx {

struct Game;

// Selection.
void dragBoxSelection(Game& g);   // step 11
void drawCursor(Game& g);         // step 13
void shipClickHandler(Game& g);   // inside step 17
void chooseSelectedShip(Game& g); // step 18
void countSelection(Game& g);     // inside step 20

// Orders.
void enemyOrders(Game& g);        // step 9
void orderButtons(Game& g);       // step 12
void selfDestruct(Game& g);       // step 15
void moveBoxPlacement(Game& g);   // step 21, after mouseDX/mouseDY
void orderCommit(Game& g);

// HUD, build panel and keys.
void buildPanel(Game& g);         // step 8
void zoom(Game& g);               // step 14
void zoomRecentre(Game& g);       // step 16
void edgeTurning(Game& g);        // step 17 (runs the ship-click handler inside)
void anySelectedTest(Game& g);    // step 18, before chooseSelectedShip
void buildClick(Game& g);         // step 19
void keyCommands(Game& g);        // step 20, after lastKey was read

}  // namespace vx
