#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "app/startup.h"
#include "support/data_files.h"
#include "support/game_fixture.h"

namespace vx {
namespace {

using test::stopMessageOf;
using test::TempDataDir;
using test::TestGame;

// The shipped data set, copied to a scratch directory so the log it writes
// stays out of the source tree, then started as the player starts it.
// `change` may alter the copy before the start.
struct BundledSet : TestGame {
    TempDataDir dir;
    std::string stop;
    explicit BundledSet(const std::function<void(const TempDataDir&)>& change = {}) {
        for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(VX_SOURCE_DIR) / "data"))
            if (f.path().filename() != "tqfiles.lst") std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
        if (change) change(dir);
        for (int i = 0; i < 3; ++i) host.queueKey("x");
        stop = stopMessageOf([&] { startUp(g); });
    }
};

TEST(BundledSet, AFaultySetStopsBeforeTheLogIsWritten) {
    std::string manyTextures = "40\r\n";
    for (int i = 0; i < 40; ++i) manyTextures += "tex01.bmp,64,64\r\n";
    struct Case {
        const char* what;
        std::function<void(const TempDataDir&)> change;
        std::string expected;
    };
    const Case cases[] = {
        {"a class file missing", [](const TempDataDir& d) { d.remove("viper.cls"); }, "File not found"},
        {"the scenario cut short", [](const TempDataDir& d) { d.write("scenario.tqm", d.read("scenario.tqm").substr(0, 60)); },
         "Input past end of file"},
        {"more names than the log holds", [&](const TempDataDir& d) { d.write("tqimg.lst", manyTextures); },
         "Subscript out of range"},
        {"a missing image is not a stop", [](const TempDataDir& d) { d.remove("tex05.bmp"); }, ""},
    };
    for (const Case& c : cases) {
        BundledSet t(c.change);
        EXPECT_EQ(t.stop, c.expected) << c.what;
        EXPECT_EQ(std::filesystem::exists(t.dir.path() / "tqfiles.lst"), c.expected.empty()) << c.what;
    }
}

TEST(BundledSet, LoadsWithoutAStopAndLogsEveryFile) {
    BundledSet t;
    ASSERT_EQ(t.stop, "");
    const Game& g = t.g;
    EXPECT_GE(g.modelCount, 4);
    EXPECT_GE(g.textureCount, 13);
    const int names = 14 + 2 * g.modelCount + g.textureCount;
    EXPECT_EQ(g.loadedCount, names + 1);
    std::istringstream log(t.dir.read("tqfiles.lst"));
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, " " + std::to_string(names) + " \r");
    std::vector<std::string> entries;
    while (std::getline(log, line)) entries.push_back(line);
    ASSERT_EQ(static_cast<int>(entries.size()), names);
    EXPECT_EQ(entries[5], "shpmdl.lst          \r");
    EXPECT_EQ(entries.back(), "scenario.tqm        \r");
    // Every listed file is in the set, whatever the letter case of its entry.
    for (const std::string& e : entries) {
        const std::string name = e.substr(0, e.find(' '));
        if (name.find(".wav") != std::string::npos) continue;
        bool found = false;
        for (const auto& f : std::filesystem::directory_iterator(t.dir.path())) {
            std::string a = f.path().filename().string(), b = name;
            for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            found = found || a == b;
        }
        EXPECT_TRUE(found) << name;
    }
}

TEST(BundledSet, ClassesFitTheRulesOfPlay) {
    BundledSet t;
    ASSERT_EQ(t.stop, "");
    const Game& g = t.g;
    int fastestShip = 0;
    for (int c = 1; c <= g.modelCount; ++c)
        fastestShip = std::max(fastestShip, g.shipClasses(c).topSpeed + g.shipClasses(c).acceleration);
    bool factoryBuildsFighter = false;
    for (int c = 1; c <= g.modelCount; ++c) {
        const ShipClass& k = g.shipClasses(c);
        EXPECT_GE(g.modelFaceCount(c), 4) << c;
        EXPECT_LE(g.modelFaceCount(c), 30) << c;
        for (int f = 1; f <= g.modelFaceCount(c); ++f) {
            const ModelFace& face = g.modelFaces(c, f);
            EXPECT_GE(face.texture, 1) << c << "/" << f;
            EXPECT_LE(face.texture, g.textureCount) << c << "/" << f;
            for (int v = 1; v <= 3; ++v) {
                EXPECT_GE(face.texU[v], 0);
                EXPECT_LE(face.texU[v], 63);
                EXPECT_GE(face.texV[v], 0);
                EXPECT_LE(face.texV[v], 63);
            }
        }
        EXPECT_GE(k.topSpeed, 1) << c;
        EXPECT_GE(k.acceleration, 1) << c;
        EXPECT_GE(k.headingRate, 1) << c;
        EXPECT_GE(k.mountCount, 1) << c;
        EXPECT_LE(k.mountCount, 4) << c;  // the shot loop visits mounts 1..4 only
        const WeaponMount& m = g.mounts(c, 1);
        // A ship may run up to acceleration - 1 past its top speed; every shot outruns every ship.
        EXPECT_GT(m.shotSpeed, fastestShip) << c;
        EXPECT_GE(m.damage, 1) << c;
        for (int j = 1; j <= k.mountCount; ++j) {
            EXPECT_GE(g.mounts(c, j).barrelCount, 2) << c << "/" << j;  // barrel 2 carries every shot after the first
            EXPECT_GE(g.mounts(c, j).shotTexture, 1) << c << "/" << j;
            EXPECT_LE(g.mounts(c, j).shotTexture, g.textureCount) << c << "/" << j;
        }
        if (k.isFactory == 1) {
            factoryBuildsFighter = factoryBuildsFighter || k.maxBuildSize >= g.shipClasses(1).size;
            // Every press builds class 1, so the panel must not offer the class-2 icon.
            EXPECT_LT(k.maxBuildSize, g.shipClasses(2).size) << c;
        }
    }
    EXPECT_TRUE(factoryBuildsFighter);
    EXPECT_EQ(g.shipClasses(1).isFactory, 0);
}

TEST(BundledSet, EachSideFliesClassesOfItsOwn) {
    BundledSet t;
    ASSERT_EQ(t.stop, "");
    const Game& g = t.g;
    std::vector<std::set<int>> sideOf(g.modelCount + 1);
    for (int i = 1; i <= g.shipCount; ++i) sideOf[g.ships(i).classIndex].insert(g.ships(i).side);
    for (int c = 1; c <= g.modelCount; ++c) EXPECT_LE(sideOf[c].size(), 1u) << "class " << c << " flies on both sides";
    // The classes whose shots hit from the start, one to each side; the player's
    // holds class 1, which every factory builds, and the enemy has no factory.
    EXPECT_EQ(sideOf[1], std::set<int>{0});
    EXPECT_EQ(sideOf[2], std::set<int>{1});
    for (int i = 1; i <= g.shipCount; ++i) {
        if (g.ships(i).side == 1) {
            EXPECT_EQ(g.shipClasses(g.ships(i).classIndex).isFactory, 0) << "ship " << i;
        }
    }
}

// How bright a palette entry is on screen, 0..63 (the largest channel).
int brightness(const Palette& p, int colour) {
    return std::max({p[colour * 3], p[colour * 3 + 1], p[colour * 3 + 2]});
}

TEST(BundledSet, ShotsAreBoltsAndExplosionsRoundFireballs) {
    BundledSet t;
    ASSERT_EQ(t.stop, "");
    const Game& g = t.g;
    const Palette& p = t.g.screen.palette;
    auto texel = [&](int tex, int x, int y) { return g.textureImages(tex).pixels[y * 64 + x]; };
    // Shots: the game maps the triangle (30, 0), (60, 60), (0, 60); its middle
    // line is a bright bolt from tip to tail, and away from it is colour 0.
    std::set<int> shotTextures;
    for (int c = 1; c <= g.modelCount; ++c)
        for (int j = 1; j <= g.shipClasses(c).mountCount; ++j) shotTextures.insert(g.mounts(c, j).shotTexture);
    for (int tex : shotTextures) {
        int dimmestOnAxis = 63, litAway = 0;
        for (int y = 0; y <= 56; ++y) dimmestOnAxis = std::min(dimmestOnAxis, brightness(p, texel(tex, 30, y)));
        for (int y = 0; y <= 60; ++y)
            for (int x = 30 - y / 2; x <= 30 + y / 2; ++x) litAway += std::abs(x - 30) > 7 && texel(tex, x, y) != 0;
        EXPECT_GE(dimmestOnAxis, 30) << "shot texture " << tex;
        EXPECT_EQ(litAway, 0) << "shot texture " << tex;
    }
    // Explosions: every texel of the quad is drawn; each step is a round ball
    // about (30, 30), colour 0 towards the corners, the same under the quarter
    // turn the quad's second triangle samples it with; the steps grow and cool.
    int lastLit = 0, lastMean = 64;
    for (int tex : {10, 11, 12}) {
        int lit = 0, sum = 0, litCorners = 0, unturned = 0;
        for (int y = 0; y <= 60; ++y)
            for (int x = 0; x <= 60; ++x) {
                const int c = texel(tex, x, y);
                if (c != 0) {
                    ++lit;
                    sum += brightness(p, c);
                }
                litCorners += (x - 30) * (x - 30) + (y - 30) * (y - 30) >= 36 * 36 && c != 0;
                unturned += texel(tex, y, 60 - x) != c;
            }
        EXPECT_EQ(litCorners, 0) << "explosion texture " << tex;
        EXPECT_EQ(unturned, 0) << "explosion texture " << tex;
        EXPECT_GE(brightness(p, texel(tex, 30, 30)), 40) << "explosion texture " << tex;
        EXPECT_GT(lit, lastLit) << "explosion texture " << tex;
        EXPECT_LT(sum / std::max(lit, 1), lastMean) << "explosion texture " << tex;
        lastLit = lit;
        lastMean = sum / std::max(lit, 1);
    }
}

TEST(BundledSet, GamePaletteAndEveryImageLoaded) {
    BundledSet t;
    ASSERT_EQ(t.stop, "");
    const Game& g = t.g;
    // The screen shows the palette of "TQLOWRES.PCX": the standard VGA colours first, 255 white.
    const int vga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                            {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(t.g.screen.palette[c * 3 + k], vga[c][k]) << c;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(t.g.screen.palette[255 * 3 + k], 63);
    // Every image carries that palette, so the buffer of the last one loaded matches it.
    EXPECT_EQ(g.palette, t.g.screen.palette);
    // A missing or unreadable image would repeat what layer 1 held, that is the image before it.
    auto distinct = [](const Table<Sprite>& images, int count, int w, int h, const char* what) {
        for (int i = 1; i <= count; ++i) {
            EXPECT_EQ(images(i).width, w) << what << i;
            EXPECT_EQ(images(i).height, h) << what << i;
            if (i > 1) {
                EXPECT_NE(images(i).pixels, images(i - 1).pixels) << what << i;
            }
        }
    };
    distinct(g.iconImages, g.modelCount, 66, 36, "icon ");
    distinct(g.buttonImages, 3, 41, 21, "button ");
    distinct(g.textureImages, g.textureCount, 64, 64, "texture ");
}

TEST(BundledSet, OpeningViewShowsBothFleets) {
    BundledSet t;
    ASSERT_EQ(t.stop, "");
    const Game& g = t.g;
    ASSERT_EQ(g.cameraPitch, 30);
    int count[2] = {0, 0};
    bool playerFactory = false;
    for (int i = 1; i <= g.shipCount; ++i) {
        const Ship& s = g.ships(i);
        ASSERT_TRUE(s.side == 0 || s.side == 1) << i;
        ++count[s.side];
        playerFactory = playerFactory || (s.side == 0 && g.shipClasses(s.classIndex).isFactory == 1);
        // The opening frames drew every ship and stored its centre.
        EXPECT_GE(g.screenPos(i).x, 8) << i;
        EXPECT_LE(g.screenPos(i).x, 311) << i;
        EXPECT_GE(g.screenPos(i).y, 8) << i;
        EXPECT_LE(g.screenPos(i).y, 191) << i;
        EXPECT_GE(s.life, 50) << i;
        EXPECT_LE(s.life, 1000) << i;
    }
    EXPECT_GT(count[0], 0);
    EXPECT_GT(count[1], 0);
    EXPECT_TRUE(playerFactory);
}

}  // namespace
}  // namespace vx
