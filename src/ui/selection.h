// Selection: the drag box, the pointer, the click on a ship, and the choice and
// count of the selected ships.
#pragma once

namespace vx {

struct Game;

void dragBoxSelection(Game& g);   // the drag box
void drawCursor(Game& g);         // the pointer sprite
void shipClickHandler(Game& g);   // a click on a ship (inside edgeTurning)
void chooseSelectedShip(Game& g); // the lowest flagged ship becomes selectedShip
void countSelection(Game& g);     // selectedCount (inside keyCommands)

}  // namespace vx
