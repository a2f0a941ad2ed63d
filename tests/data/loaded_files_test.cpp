/*
 * Checks the table of loaded file names, which appendLoadedFile fills with 20-character entries,
 * and the log that writeLoadedFilesLog makes of it: a count line, then one line per name. Entries
 * start at 1 and loadedCount is the next free one, so the log's count is loadedCount - 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "support/data_files.h"
#include "support/game_fixture.h"
#include "data/loaded_files.h"

namespace vx {
namespace {

using test::stopMessageOf;
using test::TempDataDir;
using test::TestGame;

TEST(LoadedFiles, NamesArePaddedOrCutTo20AndTheLogReplacesTheOldOne) {
    TempDataDir dir;
    // Longer than the new log's 71 bytes, so any leftover of the old one would show.
    dir.write("tqfiles.lst", std::string(500, 'x'));
    TestGame t;
    t.g.loadedFiles.size(kMaxLoadedFiles);
    t.g.loadedCount = 1;
    appendLoadedFile(t.g, "report2.wav");
    appendLoadedFile(t.g, "a_name_longer_than_twenty.txt");
    appendLoadedFile(t.g, "");
    EXPECT_EQ(t.g.loadedCount, 4);
    writeLoadedFilesLog(t.g);
    EXPECT_EQ(dir.read("tqfiles.lst"),
              " 3 \r\n"
              "report2.wav         \r\n"
              "a_name_longer_than_t\r\n"
              "                    \r\n");
}

TEST(LoadedFiles, FiftyNamesFitTheFiftyFirstStops) {
    TestGame t;
    t.g.loadedFiles.size(kMaxLoadedFiles);
    t.g.loadedCount = 1;
    for (int i = 1; i <= 50; ++i) appendLoadedFile(t.g, "f" + std::to_string(i));
    EXPECT_EQ(t.g.loadedFiles(50), "f50" + std::string(17, ' '));
    EXPECT_EQ(stopMessageOf([&] { appendLoadedFile(t.g, "f51"); }), "Subscript out of range");
    TempDataDir dir;
    // The refused name must leave the count alone: the log still says 50.
    writeLoadedFilesLog(t.g);
    EXPECT_EQ(dir.read("tqfiles.lst").substr(0, 6), " 50 \r\n");
    // The count line takes 6 bytes and each name 20 plus CR LF.
    EXPECT_EQ(dir.read("tqfiles.lst").size(), 6u + 50u * 22u);
}

}  // namespace
}  // namespace vx
