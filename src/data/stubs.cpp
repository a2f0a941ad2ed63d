// Placeholders for data operations not written yet; each is replaced by its real file.
#include "core/game.h"
#include "data/loaders.h"
#include "data/random.h"

namespace vx {

void appendLoadedFile(Game&, const std::string&) {}
void writeLoadedFilesLog(const Game&) {}
void loadShipClasses(Game&) {}
void loadTactics(Game&) {}
void loadImageLists(Game&) {}
void makeCursorSprite(Game&) {}
void generateStars(Game&) {}
void loadScenario(Game&) {}
double nextRandom(Game&) { return 0.0; }

}  // namespace vx
