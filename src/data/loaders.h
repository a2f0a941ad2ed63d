// The loaders of start-up, in the order it calls them.
#pragma once

#include <string>

namespace vx {

struct Game;

// Stores name cut or padded to 20 characters in loadedFiles(loadedCount), then counts it.
void appendLoadedFile(Game& g, const std::string& name);
// Writes "tqfiles.lst": the count line, then one 20-character line per name, CR LF ends.
void writeLoadedFilesLog(const Game& g);

void loadShipClasses(Game& g);
void loadTactics(Game& g);
void loadImageLists(Game& g);
void makeCursorSprite(Game& g);
void generateStars(Game& g);
void loadScenario(Game& g);

}  // namespace vx
