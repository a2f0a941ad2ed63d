// The checks the game does not make, on a data set that loads.
#pragma once

#include <string>

#include "data_set.h"
#include "findings.h"

namespace vx {
struct Game;
}

namespace vx::check {

// Classes, textures, mounts, hit boxes and scenario ships.
void checkSetRules(const DataSet& set, Report& report);
// Every image the lists name, the title image and the game palette: loadable,
// of the sprite's size, drawn in the game palette.
void checkImages(const DataSet& set, Report& report);
// The sound files of the game and of its events in the working directory: each
// one SDL decodes as WAV, at most 2 MB and 10 s; in a set that holds any of
// them, the missing ones.
void checkSounds(Report& report);
// The first value the walk read differently from the game's loaders ("" when
// they agree): a fault in the checker or in a loader.
std::string firstDifference(const DataSet& set, const Game& g);

}  // namespace vx::check
