// A name typed at the "Save:" prompt that matches a data file in any letter case
// would put a picture where the next start expects ships or tactics.
#include "ui/screenshot_guard.h"

#include "core/game.h"
#include "platform/files.h"

namespace vx {

bool replacesFileRead(const Game& g, const std::string& name) {
    const std::string target = replaceTarget(name);
    for (const std::string& read : g.filesRead) {
        if (!staysInFolder(read)) continue;  // never opened: a data set names only its own folder
        if (sameFile(findFileNoCase(read), target)) return true;
    }
    return false;
}

}  // namespace vx
