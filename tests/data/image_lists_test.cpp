/*
 * Checks how loadImageLists turns three list files and their images into sprites, and what
 * makeCursorSprite draws. A test writes a full set with writeSet, changes at most a file or two,
 * and calls load on an Images, which returns the stop message or an empty string. It then looks at
 * the sprites, the recorded file names or the transcript in the game state. Test images take their
 * colours from simple formulas, so the value expected at a point can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "data/reader.h"
#include "platform/host.h"
#include "support/data_files.h"
#include "support/game_fixture.h"
#include "data/cursor.h"
#include "data/image_lists.h"

namespace vx {
namespace {

using test::bmpBytes;
using test::stopMessageOf;
using test::TempDataDir;
using test::TestGame;

// Values run from 20 to 219, so they fit a byte and differ from the 0 of an empty layer. For
// example, (0, 8) gives 40 + 20 = 60.
int pattern(int x, int y) { return (x * 3 + y * 5) % 200 + 20; }

// Holds a game made ready for loadImageLists. loadedCount is the next free entry, counted from 1,
// so it is one more than the number of names recorded. icons.lst carries no count of its own; the
// default of two classes matches the two names writeSet puts there.
struct Images : TestGame {
    explicit Images(int classes = 2) {
        g.loadedFiles.size(kMaxLoadedFiles);
        g.loadedCount = 1;
        g.modelCount = static_cast<int16_t>(classes);
        // What the title step leaves on the back buffer.
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) g.screen.back[y * kScreenWidth + x] = static_cast<uint8_t>(pattern(x, y));
    }
    std::string load() {
        return stopMessageOf([&] { loadImageLists(g); });
    }
};

// Pixels are stored row by row. at() throws if the index is past the last pixel, so a sprite with
// too few pixels fails the test.
int pixel(const Sprite& s, int x, int y) { return s.pixels.at(static_cast<std::size_t>(y * s.width + x)); }

// buttonCount is only the header text; three names follow whatever it says. icon1.bmp is smaller
// than its 66 x 36 sprite and tex1.bmp larger than its 64 x 64 one, while the other images fit
// exactly.
void writeSet(const TempDataDir& dir, const std::string& buttonCount = "3") {
    dir.write("icons.lst", "icon1.bmp\r\nicon2.bmp\r\n");
    dir.write("icon1.bmp", bmpBytes(10, 8, [](int, int) { return 50; }));
    dir.write("icon2.bmp", bmpBytes(66, 36, [](int x, int) { return 60 + x; }));
    dir.write("buttons.lst", buttonCount + "\r\nmove.bmp\r\nstop.bmp\r\nspare.bmp\r\n");
    // The second letter of the name sets the base colour: 'o', 't' and 'p' differ, so a button
    // stored in the wrong entry shows up.
    for (const char* b : {"move.bmp", "stop.bmp", "spare.bmp"})
        dir.write(b, bmpBytes(41, 21, [b](int, int y) { return b[1] + y; }));
    dir.write("tqimg.lst", "2\r\ntex1.bmp,0,0\r\ntex2.bmp,0,0\r\n");
    dir.write("tex1.bmp", bmpBytes(100, 80, [](int x, int y) { return (x + y) % 250 + 1; }));
    dir.write("tex2.bmp", bmpBytes(64, 64, [](int x, int y) { return x ^ y; }));
}

TEST(ImageLists, LoadsSpritesFromTheTopLeftAndRecordsListsAndButtonsAndTextures) {
    TempDataDir dir;
    writeSet(dir);
    Images t;
    ASSERT_EQ(t.load(), "");
    Game& g = t.g;
    // One dot stands for each entry finished: two icons, three buttons, two textures.
    EXPECT_EQ(t.g.screen.text.transcript, "Icons [..]\nButtons [...]\nTextures [..]\n");
    std::vector<std::string> names;
    for (int i = 1; i < g.loadedCount; ++i) names.push_back(trimTrailing(g.loadedFiles(i)));
    // Icon images are loaded but not recorded; buttons and textures are recorded one by one after
    // their list.
    EXPECT_EQ(names, (std::vector<std::string>{"icons.lst", "buttons.lst", "move.bmp", "stop.bmp", "spare.bmp",
                                               "tqimg.lst", "tex1.bmp", "tex2.bmp"}));
    EXPECT_EQ(g.buttonCount, 3);
    EXPECT_EQ(g.textureCount, 2);
    const Sprite& icon2 = g.iconImages(2);
    ASSERT_EQ(icon2.width, 66);
    ASSERT_EQ(icon2.height, 36);
    EXPECT_EQ(pixel(icon2, 65, 35), 60 + 65);
    const Sprite& stop = g.buttonImages(2);
    ASSERT_EQ(stop.width, 41);
    ASSERT_EQ(stop.height, 21);
    EXPECT_EQ(pixel(stop, 40, 20), 't' + 20);
    // A larger image is cut to the rectangle.
    const Sprite& tex1 = g.textureImages(1);
    ASSERT_EQ(tex1.width, 64);
    ASSERT_EQ(tex1.height, 64);
    // (63 + 63) % 250 + 1 = 127, the colour of the source at the same point, so the image is cut
    // and not scaled down.
    EXPECT_EQ(pixel(tex1, 63, 63), 127);
    EXPECT_EQ(pixel(g.textureImages(2), 5, 9), 5 ^ 9);
}

TEST(ImageLists, ImagesThatDoNotReachLeaveWhatLayerOneHeld) {
    TempDataDir dir;
    writeSet(dir);
    // A missing image does not stop the load, whereas a missing list does (see
    // MissingOrShortListsStop).
    dir.write("icons.lst", "icon1.bmp\r\nmissing.bmp\r\n");
    dir.remove("stop.bmp");
    Images t;
    ASSERT_EQ(t.load(), "");
    const Sprite& icon1 = t.g.iconImages(1);
    const Sprite& icon2 = t.g.iconImages(2);
    ASSERT_EQ(icon2.width, 66);
    // A point and the colour expected there in each icon. At (65, 35), outside the 10 x 8 image,
    // both expect (195 + 175) % 200 + 20 = 190.
    struct Case {
        int x, y, icon1, icon2;
    };
    // icon1.bmp is 10 x 8: beyond it the title picture shows; the missing
    // second icon repeats what the first left on the layer.
    for (Case c : {Case{0, 0, 50, 50}, Case{9, 7, 50, 50}, Case{10, 0, pattern(10, 0), pattern(10, 0)},
                   Case{0, 8, pattern(0, 8), pattern(0, 8)}, Case{65, 35, pattern(65, 35), pattern(65, 35)}}) {
        EXPECT_EQ(pixel(icon1, c.x, c.y), c.icon1) << c.x << "," << c.y;
        EXPECT_EQ(pixel(icon2, c.x, c.y), c.icon2) << c.x << "," << c.y;
    }
    // Layer 1 is cleared before the buttons, so a missing second button repeats the first.
    EXPECT_EQ(t.g.buttonImages(2).pixels, t.g.buttonImages(1).pixels);
    // The missing button is still recorded: entries 1 to 3 are icons.lst, buttons.lst and
    // move.bmp.
    EXPECT_EQ(t.g.loadedFiles(4), "stop.bmp            ");
}

TEST(ImageLists, ButtonCountSizesTheTableButThreeAreRead) {
    // With "7" the table has seven entries and 4 to 7 stay empty. With "2" the third button has no
    // entry to go to, so the load stops.
    const std::pair<std::string, std::string> cases[] = {{"7", ""}, {"3", ""}, {"2", "Subscript out of range"}};
    for (const auto& [count, expected] : cases) {
        TempDataDir dir;
        writeSet(dir, count);
        Images t;
        EXPECT_EQ(t.load(), expected) << count;
        if (!expected.empty()) continue;
        EXPECT_EQ(t.g.buttonImages.upper(), std::stoi(count));
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.g.buttonImages(i).width, 41) << i;
        for (int i = 4; i <= t.g.buttonImages.upper(); ++i) EXPECT_TRUE(t.g.buttonImages(i).pixels.empty()) << i;
        // Two lists and three buttons fill entries 1 to 5, so entry 6 proves that no fourth button
        // was read.
        EXPECT_EQ(t.g.loadedFiles(6), "tqimg.lst           ");
    }
}

// Each button's name is read, logged and loaded before its table entry is
// taken, whichever compiler built the game.
TEST(ImageLists, AButtonIsReadLoggedAndLoadedBeforeItsEntryIsTaken) {
    // In the first case two lists and three buttons are recorded, so loadedCount is 6, yet only
    // two dots appear because the third button found no entry. In the second the third name is
    // never read, which leaves 5.
    struct Case {
        std::string list, stop;
        int loadedCount;  // names logged when the stop came, plus one
        std::string lastLogged, transcript;
    } cases[] = {
        {"2\r\nmove.bmp\r\nstop.bmp\r\nspare.bmp\r\n", "Subscript out of range", 6, "spare.bmp",
         "Icons [..]\nButtons [.."},
        {"2\r\nmove.bmp\r\nstop.bmp\r\n", "Input past end of file", 5, "stop.bmp", "Icons [..]\nButtons [.."},
        {"1\r\nmove.bmp\r\nstop.bmp\r\n", "Subscript out of range", 5, "stop.bmp", "Icons [..]\nButtons [."},
    };
    for (const Case& c : cases) {
        TempDataDir dir;
        writeSet(dir);
        dir.write("buttons.lst", c.list);
        Images t;
        EXPECT_EQ(t.load(), c.stop) << c.list;
        EXPECT_EQ(t.g.loadedCount, c.loadedCount) << c.list;
        EXPECT_EQ(trimTrailing(t.g.loadedFiles(c.loadedCount - 1)), c.lastLogged) << c.list;
        EXPECT_EQ(t.g.screen.text.transcript, c.transcript) << c.list;
    }
}

TEST(ImageLists, TheTwoValuesAfterATextureNameChangeNothing) {
    std::vector<std::vector<uint8_t>> loaded[2];
    const char* lists[2] = {"2\r\ntex1.bmp,0,0\r\ntex2.bmp,0,0\r\n", "2\r\ntex1.bmp,-77,12\r\ntex2.bmp,32767,5\r\n"};
    for (int k = 0; k < 2; ++k) {
        TempDataDir dir;
        writeSet(dir);
        dir.write("tqimg.lst", lists[k]);
        Images t;
        ASSERT_EQ(t.load(), "");
        for (int i = 1; i <= 2; ++i) loaded[k].push_back(t.g.textureImages(i).pixels);
    }
    EXPECT_EQ(loaded[0], loaded[1]);
    // Without this size check two empty results would also compare equal.
    EXPECT_EQ(loaded[0][1].size(), 64u * 64u);
}

TEST(ImageLists, MissingOrShortListsStop) {
    struct Case {
        const char* file;
        std::string content;  // "-": no file
        std::string expected;
    };
    // The short icons.lst has one name for two classes. In buttons.lst a comma separates names as
    // a line end does, so only the third is lacking. The last tqimg.lst lacks one value after
    // tex2.bmp: those values change nothing but must be present.
    const Case cases[] = {
        {"icons.lst", "-", "File not found"},
        {"buttons.lst", "-", "File not found"},
        {"tqimg.lst", "-", "File not found"},
        {"icons.lst", "icon1.bmp\r\n", "Input past end of file"},
        {"buttons.lst", "3\r\nmove.bmp,stop.bmp\r\n", "Input past end of file"},
        {"tqimg.lst", "2\r\ntex1.bmp,0,0\r\ntex2.bmp,0\r\n", "Input past end of file"},
    };
    for (const Case& c : cases) {
        TempDataDir dir;
        writeSet(dir);
        if (c.content == "-") dir.remove(c.file);
        else dir.write(c.file, c.content);
        Images t;
        EXPECT_EQ(t.load(), c.expected) << c.file << " " << c.content;
    }
}

TEST(Cursor, AnXWithAFilledCentreDrawnOnTheScreen) {
    TestGame t;
    makeCursorSprite(t.g);
    const Sprite& c = t.g.cursorSprite;
    ASSERT_EQ(c.width, 8);
    ASSERT_EQ(c.height, 8);
    std::string rows;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            rows += static_cast<char>('0' + pixel(c, x, y));
            // The same drawing is at the top left corner of the visible screen, where one row is
            // kScreenWidth bytes long.
            EXPECT_EQ(t.g.screen.visible[y * kScreenWidth + x], pixel(c, x, y));
        }
        rows += '/';
    }
    // Colour 4 draws the diagonals and colour 1 the centre, which covers the diagonals in the two
    // middle rows.
    EXPECT_EQ(rows, "40000004/04000040/00411400/00111100/00111100/00411400/04000040/40000004/");
}

}  // namespace
}  // namespace vx
