/*
 * Puts a Game on a headless host with its transcript kept, and sizes the tables that hold ships,
 * classes, tactics and stars.
 */
#include "support/game_fixture.h"

#include <algorithm>

#include "data/setup.h"

namespace vx::test {

TestGame::TestGame() {
    g.host = &host;
    g.screen.text.keepTranscript = true;  // the tests read what was printed
    host.show(g.screen);
}

void sizeTables(Game& g, int classCount) {
    setUpLoadedFiles(g);
    setUpRecords(g);
    g.modelCount = static_cast<int16_t>(classCount);
    g.modelFileNames.size(classCount);
    g.modelFaceCount.size(classCount);
    g.modelFaces.size(classCount, kMaxFaces);
    // At least four entries whatever the class count: 2 classes give 4, while 4 classes give 5.
    g.modelExtent.size(std::max(4, classCount + 1));
    g.shipClasses.size(classCount);
    g.mounts.size(classCount, kMaxMounts);
    g.iconImages.size(classCount);
    g.tactics.size(10, 5);
    g.tacticCount = 10;
    g.stars.size(kStarCount);
    sizeShipTables(g);
    setUpView(g);
}

}  // namespace vx::test
