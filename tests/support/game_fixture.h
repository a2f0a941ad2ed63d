// Test helpers: a game on the headless host with the fixed tables sized as start-up does.
#pragma once

#include <memory>

#include "core/game.h"
#include "platform/headless_host.h"

namespace vx::test {

struct TestGame {
    HeadlessHost host;
    Game g;
    TestGame();
};

// Sets up the records as start-up does around loading (setUpLoadedFiles,
// setUpRecords, sizeShipTables, setUpView), with the class tables for classCount
// classes (all zero), as an empty data set would leave them.
void sizeTables(Game& g, int classCount = 4);

}  // namespace vx::test
