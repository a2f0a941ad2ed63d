/*
 * Checks that loadTactics fills the step table from one flat list of numbers, records the file's
 * name, and stops when the file is short or missing. Both tests size the name table and set its
 * next free index to 1 before loading.
 */
#include <gtest/gtest.h>

#include "core/game.h"
#include "support/data_files.h"
#include "support/game_fixture.h"
#include "data/tactics.h"

namespace vx {
namespace {

using test::joinItems;
using test::numberItems;
using test::stopMessageOf;
using test::TempDataDir;
using test::TestGame;

TEST(Tactics, TacticOuterStepInnerRecordedInLowerCase) {
    TempDataDir dir;
    // Ten tactics of five steps with three offsets take 150 items, so step s of tactic t starts at
    // 15 * (t - 1) + 3 * (s - 1) + 1, which is 148 for the last.
    dir.write("Tactics.tqm", joinItems(numberItems(150, 1)));
    TestGame t;
    t.g.loadedFiles.size(kMaxLoadedFiles);
    t.g.loadedCount = 1;
    ASSERT_EQ(stopMessageOf([&] { loadTactics(t.g); }), "");
    const Game& g = t.g;
    EXPECT_EQ(g.tacticCount, 10);
    struct Case {
        int t, s, dx, dy, dz;
    };
    for (Case c : {Case{1, 1, 1, 2, 3}, Case{1, 5, 13, 14, 15}, Case{2, 1, 16, 17, 18}, Case{10, 5, 148, 149, 150}}) {
        const TacticStep& st = g.tactics(c.t, c.s);
        EXPECT_EQ(st.dx, c.dx) << c.t << "," << c.s;
        EXPECT_EQ(st.dy, c.dy) << c.t << "," << c.s;
        EXPECT_EQ(st.dz, c.dz) << c.t << "," << c.s;
    }
    EXPECT_EQ(g.loadedFiles(1), "tactics.tqm         ");
    EXPECT_EQ(t.g.screen.text.transcript, "");
}

TEST(Tactics, ShortOrMissingFileStops) {
    // With 149 items just the last dz is missing.
    const std::pair<std::string, std::string> cases[] = {
        {joinItems(numberItems(149, 1)), "Input past end of file"}, {"-", "File not found"}};
    for (const auto& [content, expected] : cases) {
        TempDataDir dir;
        if (content != "-") dir.write("tactics.TQM", content);
        TestGame t;
        t.g.loadedFiles.size(kMaxLoadedFiles);
        t.g.loadedCount = 1;
        EXPECT_EQ(stopMessageOf([&] { loadTactics(t.g); }), expected);
    }
}

}  // namespace
}  // namespace vx
