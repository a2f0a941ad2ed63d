// The loaded-files log: every data file start-up opens, by name.
#pragma once

#include <string>

namespace vx {

struct Game;

// Stores name cut or padded to 20 characters in loadedFiles(loadedCount), then counts it.
void appendLoadedFile(Game& g, const std::string& name);
// Writes "tqfiles.lst": the count line, then one 20-character line per name, CR LF ends.
void writeLoadedFilesLog(const Game& g);

}  // namespace vx
