// Every data file of a set, loaded in start-up order.
#pragma once

namespace vx {

struct Game;

// The loaders in start-up order, with the fixed extents set between them.
void loadGameData(Game& g);

}  // namespace vx
