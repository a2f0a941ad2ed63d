// --reload: a file of the data set written while the game runs ends that game
// at the frame's end and starts a new one from its start-up, on the new files,
// with what the checker found told; files outside the set change nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "core/game.h"
#include "overlay/overlay.h"
#include "session_run.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(Reload, AChangedDataFileStartsTheGameAgainWithTheCheckersFindingsTold) {
    test::SessionRun s;
    const fs::path data = s.data.dir.path();
    s.reload = true;
    int checks = 0;
    s.checkData = [&] {
        ++checks;
        return std::vector<std::string>{"warning: tex05.bmp: one byte after the picture"};
    };
    std::vector<int64_t> ended;  // the last frame of each game
    std::string told;
    s.onFrame = [&](int game, const Game& g) {
        if (static_cast<int>(ended.size()) < game) ended.push_back(0);
        ended[static_cast<size_t>(game - 1)] = g.frame;
        if (game == 1 && g.frame == 20) std::ofstream(data / "notes.txt") << "not of the set";
        if (game == 1 && g.frame == 30) std::ofstream(data / "tex05.bmp", std::ios::app) << '\0';
        if (game == 2 && g.frame == 1) told = s.shell.overlay()->notice();
        if (game == 2 && g.frame == 10) {
            s.shell.keyPressed(HostKey::Menu);
            s.choose("Quit");
        }
    };
    ASSERT_EQ(s.run(Next::New), 0);
    EXPECT_EQ(s.games, 2);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0], 30) << "the game went on after the data set changed";
    EXPECT_EQ(checks, 1);
    EXPECT_NE(told.find("one byte after the picture"), std::string::npos) << told;
}

}  // namespace
}  // namespace vx
