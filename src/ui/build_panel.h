// The build panel of a selected factory ship and its press area.
#pragma once

namespace vx {

struct Game;

void buildPanel(Game& g);
void anySelectedTest(Game& g);    // before chooseSelectedShip
void buildClick(Game& g);

}  // namespace vx
