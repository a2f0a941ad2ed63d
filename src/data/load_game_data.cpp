/*
 * Fills the game record by running the loaders one after another.
 */
#include "data/load_game_data.h"

#include "core/fixed_extents.h"
#include "core/game.h"
#include "data/cursor.h"
#include "data/image_lists.h"
#include "data/scenario.h"
#include "data/ship_classes.h"
#include "data/stars.h"
#include "data/tactics.h"

namespace vx {

void loadGameData(Game& g) {
    loadShipClasses(g);
    loadTactics(g);
    // The icon list is read modelCount times, so that count must be set by now.
    loadImageLists(g);
    makeCursorSprite(g);
    setLoadedExtents(g);
    generateStars(g);
    loadScenario(g);
}

}  // namespace vx
