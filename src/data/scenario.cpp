// The scenario file: the ships that start the game.
#include "data/scenario.h"

#include "core/game.h"
#include "base/numbers.h"
#include "data/reader.h"
#include "data/setup.h"
#include "platform/host.h"
#include "platform/text_screen.h"
#include "data/loaded_files.h"

namespace vx {

void loadScenario(Game& g) {
    textPrint(g.screen, "Loading scenario [");
    appendLoadedFile(g, "scenario.tqm");
    {
        DataReader r("scenario.tqm");
        g.shipCount = r.readInt();
        sizeShipTables(g);
        for (int i = 1; i <= g.shipCount; ++i) {
            // Ship 101 stops here, before its items are read.
            Ship& s = g.ships(i);
            s.posX = r.readInt();
            s.posY = r.readInt();
            s.posZ = r.readInt();
            // Heading comes before pitch in the file.
            s.heading = r.readReal();
            s.pitch = r.readReal();
            s.classIndex = r.readInt();
            s.life = r.readInt();
            s.side = r.readInt();
            textPrint(g.screen, ".");
        }
    }
    // Every ship starts facing where it points, with no turn to make.
    for (int i = 1; i <= g.shipCount; ++i) {
        Ship& s = g.ships(i);
        s.pitchTarget = round16(s.pitch);
        s.headingTarget = round16(s.heading);
        textPrint(g.screen, ".");
    }
    textPrint(g.screen, "]");
    textNewLine(g.screen);
}

}  // namespace vx
