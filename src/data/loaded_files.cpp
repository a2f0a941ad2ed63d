// The loaded-files list and its log "tqfiles.lst".
#include "data/loaded_files.h"

#include <fstream>

#include "core/game.h"
#include "base/numbers.h"
#include "data/reader.h"

namespace vx {

void appendLoadedFile(Game& g, const std::string& name) {
    // The table check stops a 51st name with "Subscript out of range".
    g.loadedFiles(g.loadedCount) = fixedField(name, 20);
    g.loadedCount = add16(g.loadedCount, 1);
}

void writeLoadedFilesLog(const Game& g) {
    std::ofstream out("tqfiles.lst", std::ios::binary | std::ios::trunc);
    if (!out) return;  // like a failed screenshot, an unwritable log is not reported
    const int count = g.loadedCount - 1;
    // A number is written with a blank before and after it.
    out << ' ' << count << " \r\n";
    for (int i = 1; i <= count; ++i) out << g.loadedFiles(i) << "\r\n";
}

}  // namespace vx
