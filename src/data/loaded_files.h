// The loaded-files log: every data file start-up opens, by name.
#pragma once

#include <string>

namespace vx {

struct Game;

// Stores name cut or padded to 20 characters in loadedFiles(loadedCount), then counts
// it; the whole name is also noted in filesRead.
void appendLoadedFile(Game& g, const std::string& name);
// Notes a file start-up opens without recording it in the log (filesRead).
void noteFileRead(Game& g, const std::string& name);
// Writes "tqfiles.lst": the count line, then one 20-character line per name, CR LF
// ends. It replaces an earlier log whose name differs only in letter case. A log
// that cannot be written leaves the earlier one, says so in one line on stderr and
// the game goes on.
void writeLoadedFilesLog(const Game& g);

}  // namespace vx
