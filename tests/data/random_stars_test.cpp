/*
 * Pins the random sequence and the stars made from it to exact values. Every star takes three
 * draws from the one state in the game, so an extra, missing or reordered draw changes all the
 * stars after it and the final state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/angles.h"
#include "core/game.h"
#include "base/numbers.h"
#include "core/random.h"
#include "support/game_fixture.h"
#include "data/stars.h"

namespace vx {
namespace {

using test::TestGame;

TEST(Random, StartsAt327680AndGivesTheFirstStarAngles) {
    Game g;
    EXPECT_EQ(g.randomState, 327680u);
    // Each star draws two angles and then its colour roll.
    std::vector<int> angles;
    // Nine draws make three stars; the third of each trio is the colour roll and is left out of
    // the angles.
    for (int i = 0; i < 9; ++i) {
        const double r = nextRandom(g);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
        // The value is the state divided by 2 to the power 24, which a double holds exactly, so
        // equality is fair.
        EXPECT_EQ(r * 16777216.0, g.randomState);
        if (i % 3 != 2) angles.push_back(round16(r * 360 + 1));
    }
    EXPECT_EQ(angles, (std::vector<int>{255, 193, 105, 110, 6, 275}));
}

struct Stars : TestGame {
    Stars() {
        buildCosTable(g.cosTable);
        generateStars(g);
    }
};

TEST(Stars, DrawsExactly4500ValuesAndMarksOneInTen) {
    Stars t;
    // The state after 1500 x 3 draws.
    EXPECT_EQ(t.g.randomState, 8431060u);
    EXPECT_EQ(t.g.starCount, 1500);
    EXPECT_EQ(t.g.stars.upper(), 1500);
    int blue = 0;
    for (int s = 1; s <= 1500; ++s) {
        const int c = t.g.stars(s).colour;
        EXPECT_TRUE(c == 1 || c == 255) << s;
        blue += c == 1;
    }
    // Close to one in ten, yet exact, since the starting state is fixed.
    EXPECT_EQ(blue, 137);
    EXPECT_EQ(t.g.screen.text.transcript, "Stars: Done\n");
}

TEST(Stars, FirstThreeStars) {
    Stars t;
    const int expected[3][4] = {{-21, -93, 124, 255}, {92, 32, 108, 255}, {-99, 0, 107, 255}};
    for (int s = 1; s <= 3; ++s) {
        const Star& st = t.g.stars(s);
        EXPECT_EQ((std::vector<int>{st.x, st.y, st.z, st.colour}),
                  std::vector<int>(expected[s - 1], expected[s - 1] + 4))
            << "star " << s;
    }
}

}  // namespace
}  // namespace vx
