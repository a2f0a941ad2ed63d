#include "load_set.h"

#include "core/game.h"
#include "data/load_game_data.h"
#include "data/loaded_files.h"
#include "data/setup.h"

namespace vx::check {

// The same set-up as start-up up to loading, without the screens in between.
void loadDataSet(Game& g) {
    setUpLoadedFiles(g);
    appendLoadedFile(g, kTitleLogName);
    setUpRecords(g);
    loadGameData(g);
}

}  // namespace vx::check
