// The tactics file: ten attack manoeuvres of five waypoint steps.
#include "data/tactics.h"

#include "core/game.h"
#include "data/reader.h"
#include "data/loaded_files.h"

namespace vx {

void loadTactics(Game& g) {
    g.tacticCount = 10;
    g.tactics.size(10, 5);
    // Recorded in lower case, opened under its own spelling.
    appendLoadedFile(g, "tactics.tqm");
    DataReader r("Tactics.tqm");
    for (int t = 1; t <= 10; ++t) {
        for (int s = 1; s <= 5; ++s) {
            TacticStep& step = g.tactics(t, s);
            step.dx = r.readInt();
            step.dy = r.readInt();
            step.dz = r.readInt();
        }
    }
}

}  // namespace vx
