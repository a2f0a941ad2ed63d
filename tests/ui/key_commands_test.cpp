/*
 * Tests what one frame's key does: quitting, the follow camera, tilting, orbiting a selected ship
 * and saving a screenshot. Most tests set the game's state by hand, pass one key to keyCommands
 * and compare the camera fields afterwards. Each call that does not quit also prints the follow
 * flag, so the text transcript shows that the frame ran to its end. The screenshot tests queue the
 * file name and Enter beforehand, because the save prompt reads them from the host during the
 * call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/stop.h"
#include "platform/font.h"
#include "platform/host.h"
#include "platform/raster.h"
#include "support/data_files.h"
#include "support/ui_game.h"
#include "ui/number_text.h"
#include "ui/key_commands.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Sets the key directly instead of queueing it, so the host's queue stays free for the answers to
// a prompt. An empty key stands for a frame without a key press.
void press(UiGame& t, const std::string& key) {
    t.g.lastKey = key;
    keyCommands(t.g);
}

TEST(NumberText, LeadingSpaceForZeroAndAbove) {
    struct Case {
        int64_t v;
        const char* text;
    };
    // The space takes the place of the minus sign, so it appears for 0 as well.
    const std::vector<Case> cases = {
        {0, " 0"}, {1, " 1"}, {99999, " 99999"}, {-1, "-1"}, {-32768, "-32768"}, {2147483647, " 2147483647"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(c.v), c.text);
}

TEST(Keys, QuitKeysEndInOrder) {
    for (const std::string& key : std::vector<std::string>{"q", "Q", kKeyEsc}) {
        UiGame t;
        // The game enters graphics mode first, so that leaving it on the way out can be observed.
        t.host.graphicsMode();
        try {
            press(t, key);
            // Reached only if the key did not throw; quitting is expected to leave through
            // ProgramExit.
            ADD_FAILURE() << "no exit on " << key;
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.status, 0);
        }
        EXPECT_FALSE(t.host.inGraphicsMode) << key;
        EXPECT_TRUE(t.host.shutDown) << key;
    }
    for (const std::string key : {"", "x", "e", "1", "w"}) {
        UiGame t;
        EXPECT_NO_THROW(press(t, key)) << key;
        EXPECT_FALSE(t.host.shutDown);
    }
}

TEST(Keys, FollowToggleAndItsFlag) {
    UiGame t;
    // Either case of the letter toggles the mode, while no key or another key leaves it as it was.
    const std::vector<std::pair<std::string, int>> steps = {
        {"f", 1}, {"", 1}, {"F", 0}, {"g", 0}, {"F", 1}, {"f", 0},
    };
    std::string flags;
    for (const auto& [key, mode] : steps) {
        press(t, key);
        EXPECT_EQ(t.g.followMode, mode) << key;
        // The flag is printed on every call, not only on a change, so six steps give six lines.
        flags += mode ? " 1 \n" : " 0 \n";
        EXPECT_EQ(t.g.screen.text.row, 3) << "printed at row 2, then the line ended";
    }
    EXPECT_EQ(t.g.screen.text.transcript, flags);
}

TEST(Keys, FollowCameraSitsBehindTheSelectedShip) {
    struct Case {
        double heading;
        int yaw;
    };
    // The yaw is 360 less the rounded heading, and halves round to the even number: 89.5 and 90.5
    // both become 90 and give 270. Heading 45.25 gives 315. Heading 0 gives 360, which is not
    // wrapped to 0.
    const std::vector<Case> cases = {
        {90, 270}, {89.5, 270}, {90.5, 270}, {0, 360}, {45.25, 315}, {180, 180},
    };
    for (const Case& c : cases) {
        UiGame t;
        const int s = t.addShip(0, 1000, -200, 3000);
        t.g.ships(s).heading = c.heading;
        t.g.selectedShip = static_cast<int16_t>(s);
        t.g.followMode = 1;
        t.g.zoomDistance = 800;
        // A pitch other than 5 shows that following replaces it with a fixed value.
        t.g.cameraPitch = 40;
        press(t, "");
        EXPECT_EQ(t.g.cameraYaw, c.yaw) << c.heading;
        EXPECT_EQ(t.g.cameraPitch, 5) << c.heading;
        // The offset is the negated height of the ship plus 55; the ship is at -200, so 255 is
        // expected.
        EXPECT_EQ(t.g.viewOffsetY, 200 + 55) << c.heading;
        // The camera (the negated offset) is zoomDistance away in the ground plane.
        const double cx = -t.g.viewOffsetX - 1000.0, cz = -t.g.viewOffsetZ - 3000.0;
        // Offsets are whole numbers, so the distance can be off by a little; 3 units are allowed.
        EXPECT_NEAR(std::hypot(cx, cz), 800, 3) << c.heading;
    }
}

TEST(Keys, FollowCameraNeedsASelectedShip) {
    UiGame t;
    t.addShip(0, 1000, 0, 0);
    // Following is on but no ship has been selected, so the camera values set here must survive
    // the call.
    t.g.followMode = 1;
    t.g.cameraYaw = 33;
    t.g.cameraPitch = 44;
    t.g.viewOffsetX = 123;
    press(t, "");
    EXPECT_EQ(t.g.cameraYaw, 33);
    EXPECT_EQ(t.g.cameraPitch, 44);
    EXPECT_EQ(t.g.viewOffsetX, 123);
}

TEST(Keys, TiltKey) {
    struct Case {
        std::string key;
        int before, after;
    };
    // The key adds 2 degrees and wraps at 360: 359 becomes 1.
    const std::vector<Case> cases = {{"d", 10, 12}, {"D", 359, 1}, {"e", 10, 10}};
    for (const Case& c : cases) {
        UiGame t;
        t.g.cameraPitch = static_cast<int16_t>(c.before);
        press(t, c.key);
        EXPECT_EQ(t.g.cameraPitch, c.after) << c.key;
    }
}

// The camera 800 units from the last selected ship; returns the game.
UiGame& orbitSetup(UiGame& t, int32_t offsetHigh = 0) {
    // Two ships are selected so that the test can tell which one the camera circles. It stands at
    // (1000, -300, 1200), which is 800 units from the second ship along z and at another distance
    // from the first.
    t.addShip(0, 0, 0, 0);
    const int s = t.addShip(0, 1000, -100, 2000);
    t.select(1);
    t.select(s);
    t.g.viewOffsetX = -1000 + offsetHigh;
    t.g.viewOffsetY = 300;
    t.g.viewOffsetZ = -2000 + 800;
    t.g.cameraYaw = 10;
    t.g.cameraPitch = 20;
    return t;
}

TEST(Keys, OrbitKeysTurnAroundTheSelectedShipAndBack) {
    struct Case {
        std::string there, back;
        int yawThere, pitchThere;
    };
    // Keys 6 and 4 turn the yaw by 5 degrees in opposite directions, and A and Z change the pitch
    // by 1. The second key of each pair has to undo the first.
    const std::vector<Case> cases = {
        {"6", "4", 15, 20}, {"4", "6", 5, 20}, {"A", "Z", 10, 21}, {"a", "z", 10, 21},
    };
    for (const Case& c : cases) {
        UiGame t;
        orbitSetup(t);
        press(t, c.there);
        EXPECT_EQ(t.g.cameraYaw, c.yawThere) << c.there;
        EXPECT_EQ(t.g.cameraPitch, c.pitchThere) << c.there;
        EXPECT_EQ(t.g.viewOffsetY, 300) << "height is kept";
        if (c.there == "6" || c.there == "4") {
            EXPECT_NE(t.g.viewOffsetX, -1000) << "the camera went round";
            const double d = std::hypot(-t.g.viewOffsetX - 1000.0, -t.g.viewOffsetZ - 2000.0);
            EXPECT_NEAR(d, 800, 3) << c.there;
        }
        press(t, c.back);
        EXPECT_EQ(t.g.cameraYaw, 10) << c.there << c.back;
        EXPECT_EQ(t.g.cameraPitch, 20) << c.there << c.back;
        // Both turns round to whole units, so the way back may miss the start slightly.
        EXPECT_NEAR(t.g.viewOffsetX, -1000, 3) << c.there << c.back;
        EXPECT_NEAR(t.g.viewOffsetZ, -1200, 3) << c.there << c.back;
    }
}

TEST(Keys, OrbitWorksOnTheLowSixteenBitsOfTheOffsets) {
    UiGame plain, high;
    orbitSetup(plain);
    // Adding a multiple of 65536 leaves the low 16 bits alone, so both games must end with equal
    // offsets, the high part being dropped.
    orbitSetup(high, 3 * 65536);
    press(plain, "6");
    press(high, "6");
    EXPECT_EQ(high.g.viewOffsetX, plain.g.viewOffsetX);
    EXPECT_EQ(high.g.viewOffsetZ, plain.g.viewOffsetZ);
}

TEST(Keys, OrbitKeysNeedASelection) {
    for (const std::string key : {"6", "4", "A", "a", "Z", "z"}) {
        UiGame t;
        t.addShip(0, 1000, 0, 2000);
        // The orbit keys go by the selection flags, so a ship number in selectedShip alone is not
        // enough.
        t.g.selectedShip = 1;  // not flagged: the count is 0
        t.g.viewOffsetX = -1000;
        t.g.viewOffsetZ = -1200;
        t.g.cameraYaw = 10;
        t.g.cameraPitch = 20;
        press(t, key);
        EXPECT_EQ(t.g.cameraYaw, 10) << key;
        EXPECT_EQ(t.g.cameraPitch, 20) << key;
        EXPECT_EQ(t.g.viewOffsetX, -1000) << key;
        EXPECT_EQ(t.g.viewOffsetZ, -1200) << key;
        EXPECT_EQ(t.g.selectedCount, 0);
    }
}

// A scratch directory for screenshots, removed afterwards.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        path = fs::temp_directory_path() / ("vx_ui_shot_" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~ScratchDir() {
        // With an error code the removal does not throw, which a destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Returns what the command wrote to standard output, or an empty string if it could not be
// started. The exit status is dropped, so callers have to check the text itself.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

// Saves a known picture and has ImageMagick's identify and convert read the file back, so the
// format is checked by a program other than the game. Both tools must be installed for this test
// to pass.
TEST(Screenshot, SavesTheScreenWithTheScreensPalette) {
    ScratchDir dir;
    const std::string name = (dir.path / "shot.bmp").string();
    UiGame t;
    // Colours change every 4 columns and shift by 7 per row, so swapped, flipped or shifted rows
    // would show up as wrong pixels.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) setPixel(t.g.screen.visible, x, y, (x / 4 + y * 7) & 255);
    // The channels differ so that a mix-up between them shows, and the values stay within 0 to 63.
    // Colour 70, for example, gets 6, 17 and 57.
    for (int c = 0; c < 256; ++c) {
        t.g.screen.palette[3 * c] = static_cast<uint8_t>(c % 64);
        t.g.screen.palette[3 * c + 1] = static_cast<uint8_t>((c / 4) % 64);
        t.g.screen.palette[3 * c + 2] = static_cast<uint8_t>(63 - c % 64);
    }
    t.g.palette.fill(0);  // the last texture's palette: must not be used
    t.host.queueText(name);
    t.host.queueKey(kKeyEnter);
    // The copy is taken before the key press, because the prompt draws its text over the visible
    // layer.
    const Layer screen = t.g.screen.visible;

    press(t, "0");

    ASSERT_TRUE(fs::exists(name));
    EXPECT_EQ(t.g.screen.text.transcript.rfind("Save:? " + name, 0), 0u) << t.g.screen.text.transcript;
    const std::string info = run("identify -format '%m %w %h' '" + name + "'");
    // The tool may report either name for a bitmap.
    EXPECT_TRUE(info == "BMP 320 200" || info == "BMP3 320 200") << info;
    const std::string rgb = run("convert '" + name + "' -depth 8 rgb:-");
    ASSERT_EQ(rgb.size(), 320u * 200 * 3);
    // The prompt covers the top text row; everything below is the screen as it was.
    int wrong = 0;
    for (int y = 8; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const int c = screen[y * kScreenWidth + x];
            for (int k = 0; k < 3; ++k) {
                const int got = static_cast<uint8_t>(rgb[(y * kScreenWidth + x) * 3 + k]);
                // The palette runs to 63 and the file to 255, so 6 becomes 24 and 63 becomes 255.
                // A difference of 2 is accepted for rounding.
                const int want = t.g.screen.palette[3 * c + k] * 255 / 63;
                // Each wrong channel is counted but only the first four are printed, so a broken
                // palette does not flood the log.
                if (std::abs(got - want) > 2 && ++wrong < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << k << ": " << got
                                  << " want " << want;
            }
        }
    EXPECT_EQ(wrong, 0);
    // The last four characters are the follow flag, printed after the save has finished.
    EXPECT_EQ(t.g.screen.text.transcript.substr(t.g.screen.text.transcript.size() - 4), " 0 \n") << "the frame goes on";
}

TEST(Screenshot, EmptyOrUnwritableNameFailsSilently) {
    ScratchDir dir;
    // The second name lies in a directory that does not exist; the save must fail without creating
    // it.
    const std::vector<std::string> names = {"", (dir.path / "missing" / "x.bmp").string()};
    for (const std::string& name : names) {
        UiGame t;
        t.host.queueText(name);
        t.host.queueKey(kKeyEnter);
        EXPECT_NO_THROW(press(t, "0")) << name;
        // The prompt has to use up the Enter key too, or it would reach the game as a key of the
        // next frame.
        EXPECT_FALSE(t.host.keysQueued());
        EXPECT_FALSE(fs::exists(dir.path / "missing"));
        EXPECT_EQ(t.g.screen.text.transcript.substr(t.g.screen.text.transcript.size() - 4), " 0 \n") << "the frame goes on";
    }
    EXPECT_TRUE(fs::is_empty(dir.path));
}

// The outcome is kept for the notices above the game: saved, refused, failed,
// or nothing for a name left empty. The game's screen says nothing either way.
TEST(Screenshot, ReportsItsOutcomeForTheNotices) {
    ScratchDir dir;
    struct Case {
        std::string name;
        ScreenshotReport::Result result;
        int64_t count;
    };
    // A failed save counts as an outcome just like a good one. An empty name counts as none, so no
    // name is kept either.
    const Case cases[] = {
        {(dir.path / "ok.bmp").string(), ScreenshotReport::Result::Saved, 1},
        {(dir.path / "missing" / "x.bmp").string(), ScreenshotReport::Result::Failed, 1},
        {"", ScreenshotReport::Result::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiGame t;
        t.host.queueText(c.name);
        t.host.queueKey(kKeyEnter);
        press(t, "0");
        EXPECT_EQ(t.g.screenshotReport.result, c.result);
        EXPECT_EQ(t.g.screenshotReport.count, c.count);
        EXPECT_EQ(t.g.screenshotReport.name, c.count ? c.name : "");
    }
    // A name that would replace a data file the game read is refused.
    {
        TempDataDir data;
        data.write("tex01.bmp", "texture");
        UiGame t;
        // The list holds the name in small letters and the prompt gets capitals, so the comparison
        // has to ignore case. The refusal is counted, and the file must keep its content.
        t.g.filesRead = {"tex01.bmp"};
        t.host.queueText("TEX01.BMP");
        t.host.queueKey(kKeyEnter);
        press(t, "0");
        EXPECT_EQ(t.g.screenshotReport.result, ScreenshotReport::Result::Refused);
        EXPECT_EQ(t.g.screenshotReport.name, "TEX01.BMP");
        EXPECT_EQ(t.g.screenshotReport.count, 1);
        EXPECT_EQ(data.read("tex01.bmp"), "texture");
    }
    // A second save counts again, so the same name twice gives two notices.
    UiGame t;
    const std::string name = (dir.path / "twice.bmp").string();
    // One game is used for both saves, since the counter belongs to the game and a new one would
    // start at 0.
    for (int i = 0; i < 2; ++i) {
        t.host.queueText(name);
        t.host.queueKey(kKeyEnter);
        press(t, "0");
    }
    EXPECT_EQ(t.g.screenshotReport.count, 2);
}

}  // namespace
}  // namespace vx::test
