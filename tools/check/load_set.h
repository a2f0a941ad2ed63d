// The game's own loading of a data set, as start-up does it, on a game whose
// host is set: the tables start-up sizes first, the names it records before the
// classes, every loader in order, the fixed extents, the loaded-files log.
// A data error stops it with ProgramStop, as it stops the game.
#pragma once

namespace vx {
struct Game;
}

namespace vx::check {

void loadDataSet(Game& g);

}  // namespace vx::check
