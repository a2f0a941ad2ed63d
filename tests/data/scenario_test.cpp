/*
 * Writes scenario.tqm into a temporary folder, loads it with loadScenario and checks the ships,
 * table sizes, screen text and stop messages. The file holds a ship count and then eight items per
 * ship: x, y, z, heading, pitch, class, life and side. The fixture prepares the table of loaded
 * names before load, because the scenario's own name is recorded there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/game.h"
#include "support/data_files.h"
#include "support/game_fixture.h"
#include "data/scenario.h"

namespace vx {
namespace {

using test::stopMessageOf;
using test::TempDataDir;
using test::TestGame;

struct Scenario : TestGame {
    Scenario() {
        g.loadedFiles.size(kMaxLoadedFiles);
        g.loadedCount = 1;
    }
    std::string load() {
        return stopMessageOf([&] { loadScenario(g); });
    }
};

// Compares member by member, so a field added to Ship goes unchecked until it is listed here. The
// route positions are compared with those of a value-initialised ship.
bool isEmptyShip(const Ship& s) {
    const Ship zero{};
    return s.posX == 0 && s.posY == 0 && s.posZ == 0 && s.pitch == 0 && s.heading == 0 && s.roll == 0 &&
           s.life == 0 && s.speed == 0 && s.classIndex == 0 && s.side == 0 && s.pitchTarget == 0 &&
           s.headingTarget == 0 && s.moveX == 0 && s.moveY == 0 && s.moveZ == 0 && s.headingTurn == 0 &&
           s.pitchTurn == 0 && s.targetShip == 0 && s.routeActive == 0 && s.destroyed == 0 &&
           s.explosionFrame == 0 && s.routeX == zero.routeX && s.routeY == zero.routeY &&
           s.routeZ == zero.routeZ && s.routeStep == 0 && s.explosionTicks == 0 && s.buildProgress == 0 &&
           s.buildClass == 0 && s.building == 0;
}

TEST(Scenario, ReadsShipsHeadingBeforePitchAndRoundsTargetsHalfToEven) {
    TempDataDir dir;
    dir.write("scenario.tqm",
              "3\r\n"
              "100,-200,300,359.5,0.5,2,250,1\r\n"
              "-5,6,-7,90,45.5,1,100,0\r\n"
              "1,2,3,180.5,-10.5,3,300,0\r\n");
    Scenario t;
    ASSERT_EQ(t.load(), "");
    Game& g = t.g;
    EXPECT_EQ(g.shipCount, 3);
    const Ship& a = g.ships(1);
    EXPECT_EQ((std::vector<int>{a.posX, a.posY, a.posZ, a.classIndex, a.life, a.side}),
              (std::vector<int>{100, -200, 300, 2, 250, 1}));
    // Heading and pitch keep their fractions; only the targets are rounded. Halves are exact in
    // binary, so equality is fair.
    EXPECT_EQ(a.heading, 359.5);
    EXPECT_EQ(a.pitch, 0.5);
    struct Targets {
        int ship, heading, pitch;
    };
    // Ties go to the even neighbour: 45.5 gives 46, but 180.5 gives 180 and -10.5 gives -10. A
    // heading of 359.5 gives 360, which is not wrapped to 0.
    for (Targets c : {Targets{1, 360, 0}, Targets{2, 90, 46}, Targets{3, 180, -10}}) {
        EXPECT_EQ(g.ships(c.ship).headingTarget, c.heading) << c.ship;
        EXPECT_EQ(g.ships(c.ship).pitchTarget, c.pitch) << c.ship;
    }
    EXPECT_EQ(g.ships(2).heading, 90.0);
    // Everything not in the file starts at zero, and so does every ship above shipCount.
    Ship loaded = g.ships(2);
    // Clears, on a copy, the fields read from the file and the two targets derived from them, so
    // that the check covers what is left.
    loaded.posX = loaded.posY = loaded.posZ = 0;
    loaded.heading = loaded.pitch = 0;
    loaded.classIndex = loaded.life = loaded.side = loaded.pitchTarget = loaded.headingTarget = 0;
    EXPECT_TRUE(isEmptyShip(loaded));
    for (int i = 4; i <= 100; ++i) EXPECT_TRUE(isEmptyShip(g.ships(i))) << i;
    EXPECT_EQ(g.ships.upper(), 100);
    EXPECT_EQ(g.shots.upper(0), 100);
    EXPECT_EQ(g.shots.upper(1), 10);
    EXPECT_EQ(g.shots.upper(2), 3);
    EXPECT_EQ(g.nextBarrel.upper(1), 10);
    // Two dots per ship: three ships give six.
    EXPECT_EQ(t.g.screen.text.transcript, "Loading scenario [......]\n");
    EXPECT_EQ(g.loadedFiles(1), "scenario.tqm        ");
}

TEST(Scenario, CountsAndFailures) {
    // Makes n identical lines of eight items each.
    auto ships = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "0,0,0,0,0,1,100,0\r\n";
        return s;
    };
    struct Case {
        const char* what;
        std::string content;  // "-": no file
        std::string expected;
        std::string transcript;
    };
    // The ship table ends at 100, so ship 101 stops the load. A negative count loads nothing, as 0
    // does. The short case gives its second ship seven of the eight items.
    const Case cases[] = {
        {"no ship", "0\r\n", "", "Loading scenario []\n"},
        {"negative count", "-4\r\n", "", "Loading scenario []\n"},
        {"100 ships", "100\r\n" + ships(100), "", ""},
        {"ship 101", "101\r\n" + ships(101), "Subscript out of range", ""},
        {"one item short", "2\r\n" + ships(1) + "0,0,0,0,0,1,100", "Input past end of file", ""},
        {"no file", "-", "File not found", ""},
    };
    for (const Case& c : cases) {
        TempDataDir dir;
        if (c.content != "-") dir.write("scenario.tqm", c.content);
        Scenario t;
        EXPECT_EQ(t.load(), c.expected) << c.what;
        // An empty transcript in the table means that the screen text is not compared.
        if (!c.transcript.empty()) {
            EXPECT_EQ(t.g.screen.text.transcript, c.transcript) << c.what;
        }
    }
}

}  // namespace
}  // namespace vx
