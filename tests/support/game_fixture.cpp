#include "support/game_fixture.h"

#include <algorithm>

#include "core/angles.h"

namespace vx::test {

TestGame::TestGame() { g.host = &host; }

void sizeTables(Game& g, int classCount) {
    g.screenPos.size(256);
    g.loadedFiles.size(kMaxLoadedFiles);
    g.loadedCount = 1;
    g.faceList.size(50);
    g.drawOrder.size(256);
    buildCosTable(g);
    g.modelCount = static_cast<int16_t>(classCount);
    g.modelFileNames.size(classCount);
    g.modelFaceCount.size(classCount);
    g.modelFaces.size(classCount, kMaxFaces);
    g.modelExtent.size(std::max(4, classCount + 1));
    g.shipClasses.size(classCount);
    g.mounts.size(classCount, kMaxMounts);
    g.iconImages.size(classCount);
    g.tactics.size(10, 5);
    g.tacticCount = 10;
    g.stars.size(kStarCount);
    g.ships.size(kMaxShips);
    g.shots.size(kMaxShips, 10, 3);
    g.nextBarrel.size(kMaxShips, 10);
    g.selectedFlags.size(kMaxShips);
    g.viewScale = 800;
    g.nearDepth = 80;
    g.zoomDistance = 800;
}

}  // namespace vx::test
