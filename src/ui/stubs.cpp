// Placeholders for interface handlers not written yet; each is replaced by its real file.
#include "ui/ui.h"

namespace vx {

void dragBoxSelection(Game&) {}
void drawCursor(Game&) {}
void shipClickHandler(Game&) {}
void chooseSelectedShip(Game&) {}
void countSelection(Game&) {}
void enemyOrders(Game&) {}
void orderButtons(Game&) {}
void selfDestruct(Game&) {}
void moveBoxPlacement(Game&) {}
void orderCommit(Game&) {}
void buildPanel(Game&) {}
void zoom(Game&) {}
void zoomRecentre(Game&) {}
void edgeTurning(Game&) {}
void anySelectedTest(Game&) {}
void buildClick(Game&) {}
void keyCommands(Game&) {}

}  // namespace vx
