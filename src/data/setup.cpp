#include "data/setup.h"

#include "base/angles.h"
#include "core/game.h"
#include "data/loaded_files.h"
#include "platform/host.h"

namespace vx {

namespace {

constexpr int kScreenPosEntries = 256;
constexpr int kFaceListEntries = 50;
constexpr int kDrawOrderEntries = 256;
constexpr int kShotMounts = 10;
constexpr int kShotBarrels = 3;
constexpr int32_t kStartOre = 99999;
constexpr double kEnemyOrderOdds = 1000.0;
constexpr double kEnemyOrderOddsStep = 0.5;
constexpr int32_t kViewScale = 800;
constexpr int16_t kZoomDistance = 800;
constexpr int16_t kNearDepth = 80;

}  // namespace

void setUpLoadedFiles(Game& g) {
    g.screenPos.size(kScreenPosEntries);
    g.loadedFiles.size(kMaxLoadedFiles);
    g.loadedCount = 1;
    for (const char* name : kSoundNames) appendLoadedFile(g, name);
    // The sounds of these names, where the data set holds them, become sounds 1
    // to 4 in this order; the log and the game's records are the same either way.
    if (g.host == nullptr) return;
    for (size_t k = 0; k < kSoundNames.size(); ++k) g.host->loadSound(static_cast<int>(k) + 1, kSoundNames[k]);
}

void setUpRecords(Game& g) {
    g.faceList.size(kFaceListEntries);
    g.drawOrder.size(kDrawOrderEntries);
    g.ore = kStartOre;
    g.enemyOrderOdds = kEnemyOrderOdds;
    g.enemyOrderOddsStep = kEnemyOrderOddsStep;
    // generateStars hands this table to rotatePoint, so it must be built before the stars are
    // placed.
    buildCosTable(g.cosTable);
}

// Sized by kMaxShips, not by the ship count loadScenario has just read, and needed before that
// loader takes its first ship.
void sizeShipTables(Game& g) {
    g.ships.size(kMaxShips);
    g.shots.size(kMaxShips, kShotMounts, kShotBarrels);
    g.nextBarrel.size(kMaxShips, kShotMounts);
}

void setUpView(Game& g) {
    g.viewScale = kViewScale;
    g.selectedFlags.size(kMaxShips);
    g.zoomDistance = kZoomDistance;
    g.nearDepth = kNearDepth;
}

}  // namespace vx
