// The loaded-files list and its log "tqfiles.lst".
#include "data/loaded_files.h"

#include <iostream>
#include <string>

#include "core/game.h"
#include "base/numbers.h"
#include "data/reader.h"
#include "platform/files.h"

namespace vx {

void appendLoadedFile(Game& g, const std::string& name) {
    // The table check stops a 51st name with "Subscript out of range".
    g.loadedFiles(g.loadedCount) = fixedField(name, 20);
    g.loadedCount = add16(g.loadedCount, 1);
    noteFileRead(g, name);
}

void noteFileRead(Game& g, const std::string& name) { g.filesRead.push_back(name); }

void writeLoadedFilesLog(const Game& g) {
    const int count = g.loadedCount - 1;
    // A number is written with a blank before and after it.
    std::string text = " " + std::to_string(count) + " \r\n";
    for (int i = 1; i <= count; ++i) text += g.loadedFiles(i) + "\r\n";
    // Through a temporary file and a rename: a link named tqfiles.lst is replaced,
    // never followed, and a full disk leaves the earlier log whole.
    std::string why;
    if (!replaceFile(placeToWrite("tqfiles.lst"), text, why)) std::cerr << "Log not written: " << why << '\n';
}

}  // namespace vx
