// The hit-box extents the game writes over the loaded ones: a small box for
// models 1 and 3, a large one for models 2 and 4.
#pragma once

#include "core/game.h"

namespace vx {

constexpr ModelExtent kSmallExtent{20, 10, 30};
constexpr ModelExtent kLargeExtent{80, 80, 120};

// Loading sets models 1 and 2 (between the image lists and the stars).
void setLoadedExtents(Game& g);
// Every drawn selected ship sets models 1 to 4, whatever its class; every later
// reader of the extents sees these values.
void resetFixedExtents(Game& g);

}  // namespace vx
