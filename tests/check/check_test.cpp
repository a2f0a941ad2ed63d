// The data checker on small fixture sets: each case changes one thing in a set
// that loads cleanly and names the finding the checker must give for it.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "check.h"
#include "fixture_set.h"
#include "image_writer.h"

namespace vx::test {
namespace {

using check::Finding;
using check::Report;

// Attached to the assertions so that a failure shows the load result and the findings the checker
// really gave.
std::string describe(const Report& r) {
    std::string s = "game: \"" + r.gameStop + "\"\n";
    for (const Finding& f : r.findings) s += check::formatFinding(f) + "\n";
    return s;
}

// The folder object must outlive the check, which reads the files from disk; the report is
// complete before the folder goes out of scope.
Report checkSet(const FixtureSet& set) {
    TempFolder dir;
    set.write(dir.path());
    return check::checkDataSet(dir.path().string());
}

// The baseline for the cases below. They change one thing in this set, so a finding here would
// blur what each change causes.
TEST(DataChecker, CleanSetLoadsWithoutFindings) {
    const Report r = checkSet(cleanSet());
    EXPECT_TRUE(r.loads()) << describe(r);
    EXPECT_TRUE(r.findings.empty()) << describe(r);
}

// One row of the table: a change to the clean set and the finding it must lead to. File, item and
// severity are compared exactly, while what and message need only occur in the finding's text.
struct Case {
    const char* name;
    std::function<void(FixtureSet&)> change;
    const char* gameStop;  // "" = the set loads
    bool error;
    const char* file;
    int item;
    const char* what;     // part of the item's meaning
    const char* message;  // part of the message
};

// GoogleTest finds this by argument type when it prints a parameter. Without it a failing case
// would be shown as raw bytes instead of its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A WAV file of silence: frames samples per channel, in the given encoding (1: PCM).
std::vector<uint8_t> wavFile(int rate, int bits, int channels, int frames, int encoding = 1) {
    // Multiplied out before the division by 8, so the size is in whole bytes: 2205 mono frames of
    // 16 bits make 4410.
    const uint32_t data = static_cast<uint32_t>(frames * channels * bits / 8);
    std::vector<uint8_t> b;
    // Copies exactly four characters, the length of a RIFF tag, and leaves out the terminating
    // zero.
    auto text = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // Writes the lowest n bytes of v, least significant first, as RIFF requires: 22050 in two
    // bytes becomes 22 56 in hexadecimal.
    auto num = [&](uint32_t v, int n) {
        for (int k = 0; k < n; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    text("RIFF");
    // The RIFF size leaves out its own eight-byte header: 4 for WAVE, 24 for the format chunk and
    // 8 for the data header make 36, and then come the samples.
    num(36 + data, 4);
    text("WAVE");
    text("fmt ");
    num(16, 4);
    // Only this tag changes with the encoding. A file made with 0x1234 is therefore well formed in
    // its layout but names a format that has no decoder.
    num(static_cast<uint32_t>(encoding), 2);
    num(static_cast<uint32_t>(channels), 2);
    num(static_cast<uint32_t>(rate), 4);
    num(static_cast<uint32_t>(rate * channels * bits / 8), 4);
    num(static_cast<uint32_t>(channels * bits / 8), 2);
    num(static_cast<uint32_t>(bits), 2);
    text("data");
    num(data, 4);
    // Silence is 0x80 in 8-bit WAV, whose samples are unsigned, and 0 in 16-bit. The header adds
    // 44 bytes, so 2 * 1024 * 1024 bytes of samples, as used for select.wav, already make a file
    // above 2 MB.
    b.resize(b.size() + data, bits == 8 ? 0x80 : 0);
    return b;
}

// Items are numbered from 1 through the whole file, across line ends, and 0 means the file itself.
// Geometry has one count and then 17 values a face, so face 31 starts at 2 + 17 * 30 = 512. A ship
// takes 8 values after the count, so ship 2 starts at item 10. In a class file the mounts start at
// item 9 with 14 values each, which puts mount 6 at 79.
const Case kCases[] = {
    // What stops the game.
    {"model list missing", [](FixtureSet& s) { s.remove("shpmdl.lst"); }, "File not found", true, "shpmdl.lst", 0,
     "", "no such file"},
    {"class file missing", [](FixtureSet& s) { s.remove("b.cls"); }, "File not found", true, "b.cls", 0, "",
     "no such file"},
    {"geometry ends inside a face", [](FixtureSet& s) { s.put("a.mdl", "1\r\n0,0,10\r\n"); }, "Input past end of file",
     true, "a.mdl", 5, "face 1, vertex 2 x", "the file ends here; expected a whole number"},
    {"31 faces", [](FixtureSet& s) { s.put("b.mdl", geometryFile(31, 1)); }, "Subscript out of range", true, "b.mdl",
     2 + 17 * 30, "face 31", "at most 30 faces"},
    {"6 mounts",
     [](FixtureSet& s) { s.put("a.cls", classFile("Six", 1, 30, std::vector<MountValues>(6, {1, 30, 5, 1, 10}), 0, 0)); },
     "Subscript out of range", true, "a.cls", 9 + 14 * 5, "mount 6", "at most 5 mounts"},
    {"class file one item short",
     [](FixtureSet& s) {
         // Cutting at the last ",0" drops just the final value. One mount makes the full file 8 +
         // 14 + 27 = 49 items long, so reading stops at item 49.
         std::string c = classFile("Short", 1, 30, {{2, 30, 5, 1, 10}}, 0, 0);
         s.put("a.cls", c.substr(0, c.rfind(",0")));
     },
     "Input past end of file", true, "a.cls", 8 + 14 + 27, "item 35, unused", "the file ends here"},
    {"2 buttons counted", [](FixtureSet& s) { s.put("buttons.lst", "2\r\nbutton.bmp\r\nbutton.bmp\r\nbutton.bmp\r\n"); },
     "Subscript out of range", true, "buttons.lst", 4, "button 3", "buttonCount must be 3 or more; it is 2"},
    {"negative class count", [](FixtureSet& s) { s.put("shpmdl.lst", "-1\r\n"); }, "Subscript out of range", true,
     "shpmdl.lst", 1, "number of classes", "negative"},
    {"51 loaded names", [](FixtureSet& s) { s.put("tqimg.lst", textureList(40)); }, "Subscript out of range", true,
     "tqimg.lst", 2 + 3 * 31, "texture 32", "at most 50 names"},
    {"tactics one short",
     [](FixtureSet& s) { s.put("Tactics.tqm", repeat("1,", 148) + "1\r\n"); }, "Input past end of file", true,
     "Tactics.tqm", 150, "tactic 10, step 5 dz", "expected a whole number"},
    {"101 ships",
     [](FixtureSet& s) { s.put("scenario.tqm", scenarioFile(std::vector<ShipValues>(101, {0, 0, 0, 1, 100, 0}))); },
     "Subscript out of range", true, "scenario.tqm", 2 + 8 * 100, "ship 101", "at most 100 ships"},
    {"scenario counts more ships than it holds",
     [](FixtureSet& s) { s.put("scenario.tqm", scenarioFile({{0, 0, 0, 1, 100, 0}}, 2)); }, "Input past end of file",
     true, "scenario.tqm", 10, "ship 2 posX", "the file ends here"},

    // What the game accepts in silence.
    {"two classes",
     [](FixtureSet& s) {
         s.put("shpmdl.lst", "2\r\na.mdl,a.cls\r\nb.mdl,b.cls\r\n");
         // Icons are listed one per class, so this list is shortened along with the model list.
         s.put("icons.lst", "icon.bmp\r\nicon.bmp\r\n");
     },
     "", false, "shpmdl.lst", 1, "number of classes", "at least 3"},
    {"ship of a class that does not exist",
     [](FixtureSet& s) { s.put("scenario.tqm", scenarioFile({{0, 0, 0, 1, 100, 0}, {0, 0, 900, 7, 300, 1}})); }, "",
     false, "scenario.tqm", 15, "ship 2 classIndex", "class 7 does not exist (classes 1..3)"},
    {"face texture without a texture", [](FixtureSet& s) { s.put("c.mdl", geometryFile(1, 20)); }, "", false, "c.mdl",
     17, "face 1 texture", "texture 20 does not exist"},
    {"shot texture without a texture",
     [](FixtureSet& s) { s.put("a.cls", classFile("Fighter", 1, 30, {{2, 30, 99, 1, 10}}, 0, 0)); }, "", false, "a.cls",
     18, "mount 1 shotTexture", "texture 99 does not exist"},
    {"texture image too small", [](FixtureSet& s) { s.put("tqimg.lst", "12\r\nsmall.bmp,0,0\r\n" + repeat("tex.bmp,0,0\r\n", 11));
                                                    // The small image takes entry 1 and eleven entries
                                                    // of tex.bmp fill up the count of 12, so nothing but
                                                    // the image size differs.
                                                    s.put("small.bmp", bmpFile(32, 32, greyPalette())); },
     "", false, "tqimg.lst", 2, "texture 1", "is 32x32, smaller than the 64x64 sprite"},
    {"icon too large", [](FixtureSet& s) { s.put("icon.bmp", bmpFile(80, 40, greyPalette())); }, "", false,
     "icons.lst", 1, "icon of class 1", "the game takes its top-left 66x36"},
    {"icon in another palette",
     [](FixtureSet& s) {
         Palette p = greyPalette();
         // A palette holds three values per colour, so index 600 is the first value of colour 200,
         // the colour the message must name.
         p[3 * 200] = 63;
         s.put("red.bmp", bmpFile(66, 36, p));
         // Only the second icon uses the changed palette, so the finding has to point to item 2
         // and class 2.
         s.put("icons.lst", "icon.bmp\r\nred.bmp\r\nicon.bmp\r\n");
     },
     "", false, "icons.lst", 2, "icon of class 2", "palette other than the game palette of TQLOWRES.PCX (first at colour 200)"},
    {"button image missing", [](FixtureSet& s) { s.put("buttons.lst", "3\r\nbutton.bmp\r\ngone.bmp\r\nbutton.bmp\r\n"); },
     "", false, "buttons.lst", 3, "button 2", "\"gone.bmp\" cannot be loaded"},
    {"armed class 3 has no hit box",
     [](FixtureSet& s) { s.put("c.cls", classFile("Hauler", 2, 60, {{1, 30, 5, 1, 10}}, 0, 0)); }, "", false, "c.cls",
     8, "mountCount", "empty hit box"},
    {"factory offers the class-2 icon",
     [](FixtureSet& s) { s.put("b.cls", classFile("Carrier", 3, 100, {{2, 30, 5, 2, 10}, {2, 30, 5, 2, 10}}, 1, 3)); },
     "", false, "b.cls", 10 + 2 * 14, "maxBuildSize", "shows its icon; but every press on the panel builds class 1"},
    {"a word where a number belongs",
     [](FixtureSet& s) {
         std::string c = classFile("Fighter", 1, 30, {{2, 30, 5, 1, 10}}, 0, 0);
         // Searches for the 1 that begins a line and skips the two characters of the line break,
         // so the word replaces item 2 and the other items keep their numbers.
         c.replace(c.find("\r\n1,") + 2, 1, "big");
         s.put("a.cls", c);
     },
     "", false, "a.cls", 2, "size", "\"big\" is not a whole number; the game reads 0"},
    {"a fraction where a whole number belongs",
     [](FixtureSet& s) { s.put("shpmdl.lst", "2.5\r\na.mdl,a.cls\r\nb.mdl,b.cls\r\nc.mdl,c.cls\r\n");
                         // 2.5 lies halfway and is rounded to the even 2, so two classes are
                         // loaded and two icons are needed.
                         s.put("icons.lst", "icon.bmp\r\nicon.bmp\r\n"); },
     "", false, "shpmdl.lst", 1, "number of classes", "has a fraction; the game rounds it to 2"},
    {"items after the last one read", [](FixtureSet& s) { s.put("Tactics.tqm", repeat("1,", 152) + "1\r\n"); }, "", false,
     "Tactics.tqm", 151, "", "3 items follow the last one the game reads"},
    {"long file name cut to 12",
     [](FixtureSet& s) {
         s.put("shpmdl.lst", "3\r\nabcdefghijklmno.mdl,a.cls\r\nb.mdl,b.cls\r\nc.mdl,c.cls\r\n");
         // The first 12 characters of the long name are abcdefghijkl. The geometry is stored under
         // that name so that the set still loads and the cut shows up only as a warning.
         s.put("abcdefghijkl", geometryFile(2, 1));
     },
     "", false, "shpmdl.lst", 2, "geometry file of class 1", "the game opens \"abcdefghijkl\""},
    {"later mount with its own damage",
     [](FixtureSet& s) { s.put("b.cls", classFile("Carrier", 3, 100, {{2, 30, 5, 2, 10}, {2, 30, 5, 2, 50}}, 1, 1)); },
     "", false, "b.cls", 9 + 14 + 12, "mount 2 damage", "the damage of mount 1 (10)"},
    // Sounds: a set with none is silent and clean (see the clean set); one with some
    // is told of each missing or bad one.
    {"sound missing beside others", [](FixtureSet& s) { s.put("HIT.WAV", wavFile(22050, 16, 1, 2205)); }, "", false,
     "gun.wav", 0, "sound", "no such file"},
    {"sound that is not a WAV", [](FixtureSet& s) { s.put("gun.wav", "RIFF and more"); }, "", false, "gun.wav", 0,
     "sound", "not a WAV file SDL can decode"},
    {"sound in an encoding SDL does not know", [](FixtureSet& s) { s.put("expl3.wav", wavFile(22050, 16, 1, 100, 0x1234)); },
     "", false, "expl3.wav", 0, "sound", "not a WAV file SDL can decode"},
    {"sound longer than 10 s", [](FixtureSet& s) { s.put("explode.wav", wavFile(8000, 8, 1, 8000 * 11 + 400)); }, "",
     false, "explode.wav", 0, "sound", "lasts 11.1 s"},
    {"sound file above 2 MB", [](FixtureSet& s) { s.put("select.wav", wavFile(44100, 16, 2, 2 * 1024 * 1024 / 4)); }, "",
     false, "select.wav", 0, "sound", "larger than 2 MB"},
};

class DataCheckerCase : public ::testing::TestWithParam<Case> {};

// Runs once for each row of kCases, each time on a fresh clean set.
TEST_P(DataCheckerCase, NamesFileItemAndExpectation) {
    const Case& c = GetParam();
    FixtureSet set = cleanSet();
    c.change(set);
    const Report r = checkSet(set);
    // Checked for warnings too: a row without a stop message proves that the game accepts the set
    // in silence.
    EXPECT_EQ(r.gameStop, c.gameStop) << describe(r);
    // Errors and a failed load must go together. An error on a set that loads, or a stop that no
    // error explains, fails here.
    EXPECT_EQ(r.errorCount() > 0, !r.loads()) << describe(r);
    EXPECT_TRUE(r.disagreement.empty()) << describe(r);
    bool found = false;
    // Other findings may stand beside the wanted one, since a single change can have several
    // effects; one full match is enough.
    for (const Finding& f : r.findings) {
        found = found || (f.error == c.error && f.file == c.file && f.item == c.item &&
                          f.what.find(c.what) != std::string::npos && f.message.find(c.message) != std::string::npos);
    }
    EXPECT_TRUE(found) << "wanted " << (c.error ? "an error" : "a warning") << " at " << c.file << ", item " << c.item
                       << " (" << c.what << "): ..." << c.message << "...\n"
                       << describe(r);
}

// Test names may hold only letters, digits and underscores, so "31 faces" becomes 31_faces. Two
// case names that differ only in other characters would collide.
INSTANTIATE_TEST_SUITE_P(Cases, DataCheckerCase, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // have.
    for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

// Sets the loaders take but the game cannot start: the checker plays the first
// frames and reports the stop as an error.
TEST(DataChecker, SetsTheGameCannotPlayAreErrors) {
    // A row gives the message with which play stops, or none if the trial frames must all run.
    struct Play {
        const char* name;
        std::function<void(FixtureSet&)> change;
        const char* playStop;
    } cases[] = {
        {"clean set", [](FixtureSet&) {}, ""},
        {"a ship of class 7 with 4 classes",
         [](FixtureSet& s) {
             s.put("shpmdl.lst", "4\r\na.mdl,a.cls\r\nb.mdl,b.cls\r\nc.mdl,c.cls\r\nc.mdl,c.cls\r\n");
             s.put("icons.lst", "icon.bmp\r\nicon.bmp\r\nicon.bmp\r\nicon.bmp\r\n");
             // kCases uses this same scenario with three classes and expects a warning there. With
             // four classes the trial run has to end in a stop.
             s.put("scenario.tqm", scenarioFile({{0, 0, 0, 1, 100, 0}, {0, 0, 900, 7, 300, 1}}));
         },
         "Subscript out of range"},
        {"one class, a ship of class 2",
         [](FixtureSet& s) {
             s.put("shpmdl.lst", "1\r\na.mdl,a.cls\r\n");
             s.put("icons.lst", "icon.bmp\r\n");
         },
         "Subscript out of range"},
        {"shipCount -32768", [](FixtureSet& s) { s.put("scenario.tqm", "-32768\r\n"); }, "Subscript out of range"},
    };
    for (const Play& c : cases) {
        FixtureSet set = cleanSet();
        c.change(set);
        // Kept here rather than in checkSet because the folder is inspected after the check.
        TempFolder dir;
        set.write(dir.path());
        const Report r = check::checkDataSet(dir.path().string());
        // Loading must succeed in each row, so that the stop can only come from playing.
        EXPECT_EQ(r.gameStop, "") << c.name << '\n' << describe(r);
        EXPECT_EQ(r.playStop, c.playStop) << c.name << '\n' << describe(r);
        // loads() also covers the trial run: it has to be false when only playing stopped.
        EXPECT_EQ(r.loads(), std::string(c.playStop).empty()) << c.name;
        EXPECT_EQ(r.errorCount() > 0, !r.loads()) << c.name << '\n' << describe(r);
        if (r.playStop.empty()) {
            // A run without a stop must reach the full number of trial frames, which shows that
            // the game was really played and not skipped.
            EXPECT_EQ(r.playFrame, check::kPlayFrames) << c.name;
        } else {
            EXPECT_TRUE(describe(r).find("error: the game loads the set but stops with \"" + r.playStop + "\"") !=
                        std::string::npos)
                << describe(r);
        }
        // The trial run writes its log elsewhere: the set's folder is left as it was.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "tqfiles.lst")) << c.name;
    }
}

// Warnings are allowed for the bundled data, but errors are not, and neither are findings on the
// .wav files searched for below.
TEST(DataChecker, BundledSetLoadsWithoutErrors) {
    const Report r = check::checkDataSet(std::string(VX_SOURCE_DIR) + "/data");
    EXPECT_TRUE(r.loads()) << describe(r);
    EXPECT_EQ(r.errorCount(), 0) << describe(r);
    // Every sound is there and good.
    for (const Finding& f : r.findings) EXPECT_EQ(f.file.find(".wav"), std::string::npos) << check::formatFinding(f);
    EXPECT_TRUE(r.disagreement.empty()) << describe(r);
}

}  // namespace
}  // namespace vx::test
