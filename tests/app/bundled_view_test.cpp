#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "platform/raster.h"
#include "view/ships.h"
#include "support/data_files.h"
#include "support/game_fixture.h"

namespace vx {
namespace {

// The bundled data set through the real start-up: its last opening frame, left
// on the screen, shows the star sky and ships of both sides.
TEST(BundledView, OpeningFramesShowBothFleetsUnderTheSky) {
    test::TempDataDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VX_SOURCE_DIR) / "data"))
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());

    test::TestGame tg;
    for (int i = 0; i < 3; ++i) tg.host.queueKey("x");
    startUp(tg.g);
    const Game& g = tg.g;
    ASSERT_GT(g.shipCount, 0);

    int stars = 0;
    for (uint8_t p : tg.g.screen.visible) stars += p == 255;
    EXPECT_GT(stars, 10);

    // A ship is in view when its screen position is on the screen and the pick
    // layer holds its number there or nearby. Start-up leaves the pick layer
    // clear, so the ships are drawn once more from the camera the first frame has.
    drawShips(tg.g);
    bool seen[2] = {false, false};
    for (int s = 1; s <= g.shipCount; ++s) {
        const Ship& ship = g.ships(s);
        const ScreenPos p = g.screenPos(s);
        if (ship.destroyed || ship.side < 0 || ship.side > 1) continue;
        if (p.x < 0 || p.x >= kScreenWidth || p.y < 0 || p.y >= kScreenHeight) continue;
        bool picked = false;
        for (int dy = -3; dy <= 3 && !picked; ++dy)
            for (int dx = -3; dx <= 3 && !picked; ++dx)
                picked = readPixel(tg.g.screen.pick, p.x + dx, p.y + dy) == s;
        if (picked) seen[ship.side] = true;
    }
    EXPECT_TRUE(seen[0]) << "no player ship in the opening view";
    EXPECT_TRUE(seen[1]) << "no enemy ship in the opening view";
}

}  // namespace
}  // namespace vx
