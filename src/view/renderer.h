// The star sky and the ships with their pick layer.
#pragma once

namespace vx {

struct Game;

void drawStars(Game& g);
void drawShips(Game& g);

}  // namespace vx
