// F12 writes the game's picture as the window shows it: at the window's size,
// each window pixel the game pixel under its centre through the palette, with
// nothing of the overlay or the shell on it, into a new file each time.
#include <gtest/gtest.h>

#include <vector>

#include "core/game.h"
#include "platform/picture_file.h"
#include "shell/screenshot.h"
#include "shell/shell.h"
#include "support/data_files.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(Screenshot, IsTheWindowsPictureWithoutTheOverlayInANewFileEachTime) {
    test::TempDataDir dir;
    Game game;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) game.screen.visible[i] = static_cast<uint8_t>(i % 7);
    for (int i = 0; i < 7 * 3; ++i) game.screen.palette[i] = static_cast<uint8_t>(9 * i % 64);
    Shell shell([] { return int64_t{0}; }, {});
    const fs::path folder = dir.path() / "pictures" / "vantorix";
    shell.setScreenshotFolder(folder);
    shell.attach(game);

    // The window's picture at 400x300, the shell's drawing over it (the speed shown).
    std::vector<uint32_t> pixels(400 * 300, 0);
    WindowCanvas canvas{pixels.data(), 400, 300, 400};
    shell.mainLoopEntered();
    shell.keyPressed(HostKey::Faster);
    shell.drawOver(canvas);
    shell.keyPressed(HostKey::Screenshot);
    shell.keyPressed(HostKey::Screenshot);

    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 2u) << "a second screenshot took the first one's place";
    const RgbaPicture want = windowPicture(game.screen, 400, 300);
    for (const fs::path& f : files) {
        EXPECT_EQ(f.extension(), ".png");
        RgbaPicture got;
        std::string error;
        ASSERT_TRUE(readRgbaPicture(f.string(), got, error)) << error;
        EXPECT_EQ(got.width, 400);
        EXPECT_EQ(got.height, 300);
        EXPECT_TRUE(got.rgba == want.rgba) << f;
    }
    // Window pixel (5, 7) shows game pixel (4, 5): colour 5*320+4 mod 7 = 1.
    const size_t at = (7 * 400 + 5) * 4;
    EXPECT_EQ(want.rgba[at], widenLevel(game.screen.palette[3]));
    EXPECT_EQ(want.rgba[at + 1], widenLevel(game.screen.palette[4]));
    EXPECT_EQ(want.rgba[at + 2], widenLevel(game.screen.palette[5]));
}

TEST(Screenshot, GoesIntoThePicturesFolderOrElseTheStateFolder) {
    EXPECT_EQ(screenshotFolder("/home/p/Pictures", "/home/p/.local/state/vantorix"), "/home/p/Pictures/vantorix");
    EXPECT_EQ(screenshotFolder("Pictures", "/s/vantorix"), "/s/vantorix");
    EXPECT_EQ(screenshotFolder(nullptr, "/s/vantorix"), "/s/vantorix");
}

}  // namespace
}  // namespace vx
