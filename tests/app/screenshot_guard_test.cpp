// The screenshot never replaces a file the game read at start-up, however the
// player spells its name; every other name is saved as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/game.h"
#include "app/startup.h"
#include "platform/host.h"
#include "support/data_files.h"
#include "support/game_fixture.h"
#include "support/replay_data.h"
#include "ui/key_commands.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The images must exist before startUp, since the guard covers files read at start-up. Each case
// then types a name at the screenshot prompt and looks at both the disk and stderr.
TEST(ScreenshotGuard, FilesReadAtStartUpAreNeverReplaced) {
    test::TempDataDir dir;
    test::writeSmallDataSet(dir.path());
    // Images too: a texture, an icon, a button and the palette picture.
    for (const char* image : {"tex1.bmp", "ICON2.BMP", "stop.bmp", "TQLOWRES.PCX", "VANTORIX.BMP"})
        dir.write(image, std::string("image ") + image);
    dir.write("unrelated.bmp", "not read by the game");
    fs::create_directory(dir.path() / "sub");
    test::TestGame tg;
    // One key for each of the three start-up waits.
    for (int i = 0; i < 3; ++i) tg.host.queueKey("x");
    startUp(tg.g);

    struct Case {
        std::string name;
        const char* file;  // the file the name would replace, or nullptr for a new one
        bool saved;
    };
    // The second field is the spelling on disk, so many rows differ from it in case. Others reach
    // the same file through "./", "sub/.." or an absolute path, which a plain comparison of names
    // would miss. The saved rows use the same path forms for names that are free to write.
    const Case cases[] = {
        {"scenario.tqm", "scenario.tqm", false},
        {"SCENARIO.TQM", "scenario.tqm", false},
        {"tactics.tqm", "Tactics.tqm", false},
        {"shpmdl.lst", "shpmdl.lst", false},
        {"M1.MDL", "m1.mdl", false},
        {"c2.cls", "c2.cls", false},
        {"icons.lst", "icons.lst", false},
        {"buttons.lst", "buttons.lst", false},
        {"tqimg.lst", "tqimg.lst", false},
        {"TEX1.BMP", "tex1.bmp", false},
        {"icon2.bmp", "ICON2.BMP", false},
        {"stop.bmp", "stop.bmp", false},
        {"tqlowres.pcx", "TQLOWRES.PCX", false},
        {"vantorix.bmp", "VANTORIX.BMP", false},
        {"./scenario.tqm", "scenario.tqm", false},
        {"sub/../scenario.tqm", "scenario.tqm", false},
        {(dir.path() / "Scenario.tqm").string(), "scenario.tqm", false},
        {"unrelated.bmp", "unrelated.bmp", true},
        {"shot.bmp", nullptr, true},
        {"sub/../shot2.bmp", nullptr, true},
        {(dir.path() / "sub" / "shot3.bmp").string(), nullptr, true},
    };
    for (const Case& c : cases) {
        const std::string before = c.file ? dir.read(c.file) : "";
        // The name and Enter have to be queued before keyCommands runs, because key 0 opens a
        // prompt that reads them from the host within that call.
        tg.host.queueText(c.name);
        tg.host.queueKey(kKeyEnter);
        tg.g.lastKey = "0";
        testing::internal::CaptureStderr();
        keyCommands(tg.g);
        const std::string err = testing::internal::GetCapturedStderr();
        // A relative name is taken from the data folder.
        const fs::path written = fs::path(c.name).is_absolute() ? fs::path(c.name) : dir.path() / c.name;
        if (c.saved) {
            EXPECT_EQ(err, "") << c.name;
            // A BMP file starts with "BM". For unrelated.bmp this also proves the replacement, as
            // its old text began with "no". The relative path drops the "sub/.." part before the
            // read.
            EXPECT_EQ(dir.read(fs::relative(written, dir.path()).string()).substr(0, 2), "BM") << c.name;
        } else {
            EXPECT_EQ(dir.read(c.file), before) << c.name;
            // The message quotes the name as typed, not the spelling on disk.
            EXPECT_EQ(err, "Screenshot not saved: \"" + c.name + "\" is a file the game reads\n") << c.name;
        }
    }
    // The game goes on, and the next start finds its data as it was.
    EXPECT_EQ(tg.g.frame, 0);
    // A new game on the same folder, so a damaged data file would show up as a failed start.
    test::TestGame again;
    for (int i = 0; i < 3; ++i) again.host.queueKey("x");
    EXPECT_NO_THROW(startUp(again.g));
    EXPECT_EQ(again.g.shipCount, 2);
}

// Start-up is not run here; sizeTables prepares the game instead. The new folder has no "missing"
// subfolder, so the file cannot be opened.
TEST(ScreenshotGuard, AFailedSaveSaysWhyOnStderrOnly) {
    test::TempDataDir dir;
    test::TestGame tg;
    test::sizeTables(tg.g);
    tg.host.queueText("missing/x.bmp");
    tg.host.queueKey(kKeyEnter);
    tg.g.lastKey = "0";
    testing::internal::CaptureStderr();
    keyCommands(tg.g);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Screenshot not saved: \"missing/x.bmp\" cannot be written\n");
    // An empty stop message shows that the failed save did not end the program through the host.
    EXPECT_EQ(tg.host.stopMessage, "");
}

}  // namespace
}  // namespace vx
