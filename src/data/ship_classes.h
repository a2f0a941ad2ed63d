// The model list, the models and the class files.
#pragma once

namespace vx {

struct Game;

void loadShipClasses(Game& g);

}  // namespace vx
