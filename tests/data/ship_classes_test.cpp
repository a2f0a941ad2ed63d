/*
 * Checks loadShipClasses by writing small model lists, geometry files and class files into a
 * temporary directory and comparing the tables and stop messages that result. The text builders
 * give items values that tell their position, so a wrong field shows which item was read instead.
 * A test writes a consistent set with writeClasses, overwrites or removes single files where it
 * wants a failure, and then calls load() on a Loaded, whose name table is sized beforehand. Each
 * load runs on a fresh Loaded, so counts and names do not carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "support/data_files.h"
#include "support/game_fixture.h"
#include "data/loaded_files.h"
#include "data/ship_classes.h"

namespace vx {
namespace {

using test::joinItems;
using test::numberItems;
using test::stopMessageOf;
using test::TempDataDir;
using test::TestGame;

// Faces of the given count; face f has items 100*f + 1 .. 100*f + 17.
std::string geometryText(int faces, const std::string& sep = "\r\n") {
    // A zero or negative count is still written, with no faces after it, which lets the bounds
    // test feed such counts to the loader.
    std::string s = std::to_string(faces) + "\r\n";
    for (int f = 1; f <= faces; ++f) s += joinItems(numberItems(17, 100 * f + 1)) + sep;
    return s;
}

// A class file: the name, items 2..7 = 2..7, mountCount, for each mount 14
// values 1000*j + 1..14, then items 9..35 = 9..35; cut to `items` items.
std::string classText(int mountCount, int items = -1) {
    // The full length is 1 + 6 + 1 + 14 * mountCount + 27 items: 63 for two mounts, 35 for none. A
    // negative mountCount is written as it stands but adds no mount values.
    std::vector<std::string> v{"Test Class"};
    for (int k = 2; k <= 7; ++k) v.push_back(std::to_string(k));
    v.push_back(std::to_string(mountCount));
    for (int j = 1; j <= mountCount; ++j)
        for (int k = 1; k <= 14; ++k) v.push_back(std::to_string(1000 * j + k));
    for (int k = 9; k <= 35; ++k) v.push_back(std::to_string(k));
    // A length above the full one would append empty items instead of cutting, so callers pass at
    // most the full length.
    if (items >= 0) v.resize(static_cast<std::size_t>(items));
    return joinItems(v) + "\r\n";
}

// Every class gets the same faces and mounts, so a test that needs one odd file writes it again
// after this call.
void writeClasses(const TempDataDir& dir, int count, int faces = 2, int mounts = 2) {
    std::string list = std::to_string(count) + "\r\n";
    for (int i = 1; i <= count; ++i) {
        list += "m" + std::to_string(i) + ".mdl,c" + std::to_string(i) + ".cls\r\n";
        dir.write("m" + std::to_string(i) + ".mdl", geometryText(faces));
        dir.write("c" + std::to_string(i) + ".cls", classText(mounts));
    }
    dir.write("shpmdl.lst", list);
}

// A game whose loaded-name table is sized but empty. loadedCount is the next free index, not the
// number of names, so it starts at 1 and names() stops one short of it.
struct Loaded : TestGame {
    Loaded() {
        g.loadedFiles.size(kMaxLoadedFiles);
        g.loadedCount = 1;
    }
    // Returns the message of the stop that ended loading, or an empty string when loading ran to
    // its end.
    std::string load() {
        return stopMessageOf([&] { loadShipClasses(g); });
    }
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (int i = 1; i < g.loadedCount; ++i) v.push_back(g.loadedFiles(i));
        return v;
    }
};

TEST(ShipClasses, LoadsNamesFacesAndClassValuesInFileOrder) {
    TempDataDir dir;
    writeClasses(dir, 2);
    Loaded t;
    ASSERT_EQ(t.load(), "");
    Game& g = t.g;
    EXPECT_EQ(g.modelCount, 2);
    // File names in this table are padded to 12 characters, while the loaded names and the class
    // name below are padded to 20.
    EXPECT_EQ(g.modelFileNames(1).modelFile, "m1.mdl      ");
    EXPECT_EQ(g.modelFileNames(2).classFile, "c2.cls      ");
    // The list is recorded first, then every geometry file, then every class file; loading class
    // by class would give m1, c1, m2, c2 instead.
    EXPECT_EQ(t.names(), (std::vector<std::string>{
                             "shpmdl.lst          ", "m1.mdl              ", "m2.mdl              ",
                             "c1.cls              ", "c2.cls              "}));
    EXPECT_EQ(t.g.screen.text.transcript, "Loading shipmodels:Done.\n");

    EXPECT_EQ(g.modelFaceCount(1), 2);
    const ModelFace& f = g.modelFaces(1, 2);  // items 201..217
    EXPECT_EQ((std::vector<int>{f.vertexX[1], f.vertexY[1], f.vertexZ[1], f.vertexX[2], f.vertexY[2],
                                f.vertexZ[2], f.vertexX[3], f.vertexY[3], f.vertexZ[3]}),
              (std::vector<int>{201, 202, 203, 204, 205, 206, 207, 208, 209}));
    EXPECT_EQ((std::vector<int>{f.texU[1], f.texV[1], f.texU[2], f.texV[2], f.texU[3], f.texV[3]}),
              (std::vector<int>{210, 211, 212, 213, 214, 215}));
    EXPECT_EQ(f.texture, 216);
    EXPECT_EQ(f.faceExtra, 217);

    const ShipClass& c = g.shipClasses(2);
    EXPECT_EQ(c.name, "Test Class          ");
    // Apart from mountCount, each expected number is the item's position: buildTime is item 5,
    // headingRate item 18. mountCount is item 8 and holds the 2 mounts written.
    EXPECT_EQ((std::vector<int>{c.size, c.buildTime, c.buildHidden, c.mountCount, c.isFactory,
                                c.maxBuildSize, c.acceleration, c.topSpeed, c.pitchRate, c.headingRate}),
              (std::vector<int>{2, 5, 7, 2, 9, 10, 13, 14, 17, 18}));
    std::vector<int> stored(c.stored.begin(), c.stored.end());
    // Items without a field of their own go to stored in file order: seven scattered ones, then 19
    // to 35, 24 in all.
    std::vector<int> expectedStored{3, 4, 6, 11, 12, 15, 16};
    for (int k = 19; k <= 35; ++k) expectedStored.push_back(k);
    EXPECT_EQ(stored, expectedStored);
    // The thousands digit is the mount and the rest the position, so 2005 is the fifth value of
    // mount 2. Five fields and nine stored values account for all 14.
    const WeaponMount& m = g.mounts(2, 2);
    EXPECT_EQ((std::vector<int>{m.barrelCount, m.shotSpeed, m.shotTexture, m.shotSize, m.damage}),
              (std::vector<int>{2001, 2005, 2010, 2011, 2013}));
    EXPECT_EQ(std::vector<int>(m.stored.begin(), m.stored.end()),
              (std::vector<int>{2002, 2003, 2004, 2006, 2007, 2008, 2009, 2012, 2014}));
}

TEST(ShipClasses, LineLayoutOfFacesCarriesNoMeaning) {
    std::vector<std::vector<int>> loaded;
    for (const std::string& text : {geometryText(3), geometryText(3, ","),
                                   // every item on its own line, LF only
                                   [] {
                                       std::string s = "3\n";
                                       for (int f = 1; f <= 3; ++f)
                                           for (int k = 1; k <= 17; ++k) s += std::to_string(100 * f + k) + "\n";
                                       return s;
                                   }()}) {
        TempDataDir dir;
        writeClasses(dir, 1);
        dir.write("m1.mdl", text);
        Loaded t;
        ASSERT_EQ(t.load(), "");
        // The last face is compared because an item lost or added at an earlier line end would
        // shift its values.
        const ModelFace& f = t.g.modelFaces(1, 3);
        loaded.push_back({f.vertexX[1], f.vertexZ[3], f.texV[3], f.texture, f.faceExtra});
    }
    for (const auto& v : loaded) EXPECT_EQ(v, (std::vector<int>{301, 309, 315, 316, 317}));
}

TEST(ShipClasses, ClassWithTwoMountsNeedsExactly63Items) {
    // One item short must stop the load even though the missing one is merely the last stored
    // value.
    for (int items : {62, 63}) {
        TempDataDir dir;
        writeClasses(dir, 1);
        dir.write("c1.cls", classText(2, items));
        Loaded t;
        EXPECT_EQ(t.load(), items == 62 ? "Input past end of file" : "") << items;
        if (items == 63) {
            // isFactory is the 36th integer after the name.
            std::vector<std::string> v{"x"};
            // Six zeros, the mount count and 28 mount values fill items 2 to 36, so 77 lands on
            // item 37. Its neighbours are 0, so skipping one mount value too few or too many would
            // read 0.
            for (int k = 2; k <= 7; ++k) v.push_back("0");
            v.push_back("2");
            for (int k = 0; k < 28; ++k) v.push_back("0");
            v.push_back("77");
            while (v.size() < 63) v.push_back("0");
            dir.write("c1.cls", joinItems(v));
            Loaded u;
            ASSERT_EQ(u.load(), "");
            EXPECT_EQ(u.g.shipClasses(1).isFactory, 77);
        }
    }
}

TEST(ShipClasses, NoMountsPutsItemNineRightAfterItemEight) {
    TempDataDir dir;
    writeClasses(dir, 1, 1, 0);
    Loaded t;
    ASSERT_EQ(t.load(), "");
    EXPECT_EQ(t.g.shipClasses(1).isFactory, 9);
    EXPECT_EQ(t.g.shipClasses(1).headingRate, 18);
    // The mount table has entries even for a class without mounts, and they stay zero.
    EXPECT_EQ(t.g.mounts(1, 1).barrelCount, 0);
}

TEST(ShipClasses, TableBoundsStopWithSubscriptOutOfRange) {
    struct Case {
        int faces, mounts;
        std::string expected;
    };
    // 30 faces and 5 mounts still load, and one more of either stops. Zero and negative counts
    // read no faces or mounts.
    const Case cases[] = {{30, 5, ""}, {31, 2, "Subscript out of range"}, {2, 6, "Subscript out of range"},
                          {0, 0, ""}, {-3, -1, ""}};
    for (const Case& c : cases) {
        TempDataDir dir;
        writeClasses(dir, 1, c.faces, c.mounts);
        Loaded t;
        EXPECT_EQ(t.load(), c.expected) << c.faces << " faces, " << c.mounts << " mounts";
    }
}

TEST(ShipClasses, The51stLoadedNameStops) {
    // Start-up has recorded five names; 23 classes need 47 more.
    for (int classes : {22, 23}) {
        TempDataDir dir;
        // With 22 classes the list and two files per class make 45 names, which fill the table to
        // exactly 50.
        writeClasses(dir, classes, 1, 0);
        Loaded t;
        for (const char* n : {"report2.wav", "report1.wav", "gun.wav", "expl3.wav", "vantorix.bmp"})
            appendLoadedFile(t.g, n);
        EXPECT_EQ(t.load(), classes == 23 ? "Subscript out of range" : "") << classes;
        // With 23 classes the list and geometry files take entries 6 to 29, c1 to c21 take 30 to
        // 50, and c22 stops. The count is 51 either way, since a name that does not fit leaves it
        // unchanged.
        EXPECT_EQ(t.g.loadedCount, 51);
        EXPECT_EQ(t.g.loadedFiles(50), classes == 23 ? "c21.cls             " : "c22.cls             ");
    }
}

TEST(ShipClasses, EachFailureWithTheFileThatCausesIt) {
    struct Case {
        const char* what;
        std::string file, content;  // content "-" removes the file
        std::string expected;
    };
    const Case cases[] = {
        {"no model list", "shpmdl.lst", "-", "File not found"},
        {"no geometry file", "m2.mdl", "-", "File not found"},
        {"no class file", "c1.cls", "-", "File not found"},
        {"empty model list", "shpmdl.lst", "", "Input past end of file"},
        {"model list short of a name", "shpmdl.lst", "2\r\nm1.mdl,c1.cls\r\nm2.mdl\r\n", "Input past end of file"},
        {"geometry file short of a face", "m1.mdl", "2\r\n" + joinItems(numberItems(17, 1)), "Input past end of file"},
        {"class file short of an item", "c2.cls", classText(2, 40), "Input past end of file"},
        {"negative class count", "shpmdl.lst", "-1", "Subscript out of range"},
    };
    // Each case spoils one file of a complete set, so the message comes from that file. Empty
    // content writes an empty file, which runs past its end, whereas a removed one is not found.
    for (const Case& c : cases) {
        TempDataDir dir;
        writeClasses(dir, 2);
        if (c.content == "-") dir.remove(c.file);
        else dir.write(c.file, c.content);
        Loaded t;
        EXPECT_EQ(t.load(), c.expected) << c.what;
    }
}

TEST(ShipClasses, LongNamesAreCutTo12AndOpenedCut) {
    TempDataDir dir;
    // The quotes keep the comma inside the second name. The files below exist only under their
    // 12-character names, so the load succeeds only if the cut names are opened.
    dir.write("shpmdl.lst", "1\r\nverylongmodelname.mdl,\"class, one.cls\"\r\n");
    dir.write("verylongmode", geometryText(1));
    dir.write("class, one.c", classText(1));
    Loaded t;
    ASSERT_EQ(t.load(), "");
    EXPECT_EQ(t.g.loadedFiles(2), "verylongmode        ");
    EXPECT_EQ(t.g.loadedFiles(3), "class, one.c        ");
}

TEST(ShipClasses, ExtentsAlwaysReachEntryFour) {
    // The expected bound is the larger of 4 and classes + 1: three classes give 4, four give 5.
    const std::pair<int, int> cases[] = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 5}, {6, 7}};
    for (auto [classes, upper] : cases) {
        TempDataDir dir;
        writeClasses(dir, classes, 1, 0);
        Loaded t;
        ASSERT_EQ(t.load(), "");
        EXPECT_EQ(t.g.modelExtent.upper(), upper) << classes;
        EXPECT_EQ(t.g.shipClasses.upper(), classes);
        // upper(1) bounds the second subscript, the face or mount, and does not depend on the
        // class count.
        EXPECT_EQ(t.g.modelFaces.upper(1), kMaxFaces);
        EXPECT_EQ(t.g.mounts.upper(1), kMaxMounts);
    }
}

}  // namespace
}  // namespace vx
