// Recorded demos with their expected results: the game state as JSON and
// layer 0 as BMP at chosen frames, the text screen transcript and the files a
// run writes. They pin what the game computes and draws, so that code can move
// without a byte of it changing.
//
// Regenerate after a change that is meant to alter the results:
//     build/test/tests/golden/test_golden --update-expected
// (or scripts/update-expected). A mismatch names the demo, the frame and the
// fields or the number of pixels that differ, and writes the actual picture
// beside the expected one as NAME.actual.bmp.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/image.h"
#include "replay.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Set by main before the tests run; makes each demo write its expected files instead of comparing
// against them.
bool gUpdate = false;

const fs::path kGolden = fs::path(VX_SOURCE_DIR) / "tests/golden";

struct Demo {
    const char* name;
    // Screens to pin: startupN.bmp and frameNNNNN.bmp names as the run shows them.
    std::vector<std::string> screens;
    // Files the run writes into its data folder, compared byte for byte.
    std::vector<std::string> files;
};

// Pads to five digits, so 60 gives "frame00060.bmp". The result has to equal the name the run
// passes to onScreen, or the screen counts as never shown.
std::string frameName(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "frame%05d.bmp", n);
    return buf;
}

std::vector<std::string> frames(std::initializer_list<int> ns) {
    std::vector<std::string> v;
    for (int n : ns) v.push_back(frameName(n));
    return v;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Has to stay above kDemos: both are built at start-up in order of definition, and the battle
// entry copies this list.
const std::vector<std::string> kStartUp{"startup1.bmp", "startup2.bmp", "startup3.bmp"};

const Demo kDemos[] = {
    {"battle", kStartUp + frames({1, 2, 60, 1000, 2000, 3680, 3800, 3920, 3930, 4000}), {"tqfiles.lst"}},
    {"mouse", frames({4, 6, 9, 40, 44, 48, 55, 60, 62, 72, 78, 86, 91, 97, 105, 120, 125}), {}},
    {"keys", frames({3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 27, 30, 33}), {}},
    {"screenshot", frames({5, 6, 7, 8}), {"shot.bmp"}},
};

// A missing file reads as an empty string, which readPicture and the JSON parse below then reject.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a caller reads the file back.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The pixels and palette of an 8-bit BMP as written by saveBmp.
struct Picture {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // top row first
    std::string palette;          // 1024 bytes, b g r 0
};

// Reads the four bytes from last to first: 40 01 00 00 (hex) gives 0x140, or 320. The cast stops a
// char above 127 from sign-extending over the higher bytes. The caller makes sure that at + 3 is
// inside the string.
uint32_t le32(const std::string& s, std::size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
    return v;
}

// Returns with ok still false on anything it cannot read, so callers test ok before using the
// other fields.
Picture readPicture(const std::string& s) {
    Picture p;
    if (s.size() < 54 + 1024 || s.compare(0, 2, "BM") != 0) return p;
    const uint32_t offset = le32(s, 10);
    p.width = static_cast<int>(le32(s, 18));
    p.height = static_cast<int>(le32(s, 22));
    // Bounds the size before it is used to compute the length of the pixel data. A top-down BMP,
    // whose height is negative, is refused here too.
    if (p.width <= 0 || p.width > 320 || p.height <= 0 || p.height > 200) return p;
    // BMP rows are padded to a multiple of four bytes: a width of 318 gives (318 + 3) & ~3 = 320,
    // and 320 stays 320.
    const std::size_t stride = (static_cast<std::size_t>(p.width) + 3) & ~std::size_t{3};
    if (s.size() < offset + stride * p.height) return p;
    p.palette = s.substr(54, 1024);
    // The file stores the bottom row first, so y = 0 reads stored row height - 1. The padding at
    // the end of a row is never copied.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(static_cast<uint8_t>(s[offset + (p.height - 1 - y) * stride + x]));
    p.ok = true;
    return p;
}

// How two pictures differ, or "" when they are the same.
std::string pictureDifference(const std::string& expected, const std::string& actual) {
    const Picture e = readPicture(expected), a = readPicture(actual);
    if (!e.ok) return "the expected picture is missing or unreadable";
    if (!a.ok) return "the actual picture is unreadable";
    if (e.width != a.width || e.height != a.height) return "the picture size differs";
    std::ostringstream out;
    int differ = 0, firstX = -1, firstY = -1;
    // Counts every differing pixel but keeps the place of the first one only. With a width of 320,
    // index 645 is x = 5, y = 2.
    for (std::size_t i = 0; i < e.pixels.size(); ++i)
        if (e.pixels[i] != a.pixels[i] && differ++ == 0) {
            firstX = static_cast<int>(i % e.width);
            firstY = static_cast<int>(i / e.width);
        }
    if (differ) out << differ << " pixels differ (the first at " << firstX << ", " << firstY << ")";
    if (e.palette != a.palette) out << (differ ? "; " : "") << "the palette differs";
    return out.str();
}

// Paths of the first differing values of two JSON documents.
void jsonDifferences(const json& e, const json& a, const std::string& path, std::vector<std::string>& out) {
    // Checked on entry only, so it ends the recursion once 12 differences are listed, while the
    // missing or new keys of a single object can still take the list past 12.
    if (out.size() >= 12) return;
    // Parsed numbers may come back unsigned where the game's were signed.
    if (e.is_number() && a.is_number()) {
        if (e != a) out.push_back(path + ": expected " + e.dump() + ", got " + a.dump());
        return;
    }
    if (e.type() != a.type()) {
        out.push_back(path + ": expected " + e.dump() + ", got " + a.dump());
        return;
    }
    if (e.is_object()) {
        // The union of both key sets, so that a key found on one side only is reported whichever
        // side it is on.
        std::set<std::string> keys;
        for (auto it = e.begin(); it != e.end(); ++it) keys.insert(it.key());
        for (auto it = a.begin(); it != a.end(); ++it) keys.insert(it.key());
        for (const auto& k : keys) {
            if (!e.contains(k) || !a.contains(k)) {
                out.push_back(path + "." + k + (e.contains(k) ? " is missing" : " is new"));
                continue;
            }
            jsonDifferences(e[k], a[k], path + "." + k, out);
        }
    } else if (e.is_array()) {
        // A length difference does not end the comparison: the entries both arrays have are still
        // compared below.
        if (e.size() != a.size())
            out.push_back(path + ": expected " + std::to_string(e.size()) + " entries, got " +
                          std::to_string(a.size()));
        for (std::size_t i = 0; i < std::min(e.size(), a.size()); ++i)
            jsonDifferences(e[i], a[i], path + "[" + std::to_string(i) + "]", out);
    } else if (e != a) {
        out.push_back(path + ": expected " + e.dump() + ", got " + a.dump());
    }
}

// A fresh copy of the frozen data set to run in.
class RunFolder {
public:
    explicit RunFolder(const std::string& demo) {
        dir_ = fs::temp_directory_path() / ("vx-golden-" + demo + "-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would make the copy fail on files
        // that already exist.
        fs::remove_all(dir_);
        fs::copy(kGolden / "set", dir_, fs::copy_options::recursive);
    }
    ~RunFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
};

// Both maps are filled together under the same name, so each picture has its state.
struct Captured {
    std::map<std::string, std::string> pictures;  // BMP bytes by screen name
    std::map<std::string, json> states;           // state by screen name
};

// GoogleTest finds this by argument-dependent lookup and prints the demo's name instead of the raw
// bytes of the struct.
void PrintTo(const Demo& d, std::ostream* os) { *os << d.name; }

class Golden : public ::testing::TestWithParam<Demo> {};

// Plays the demo's script in a fresh folder, capturing the wanted screens as they are shown, then
// either records the results or compares them with the recorded ones.
TEST_P(Golden, MatchesTheRecordedRun) {
    const Demo& demo = GetParam();
    const fs::path expected = kGolden / "expected" / demo.name;
    RunFolder folder(demo.name);

    ReplayOptions o;
    o.dataDir = folder.path().string();
    o.keepTranscript = true;
    ScriptError err;
    ASSERT_TRUE(parseScript(slurp(kGolden / "demos" / (std::string(demo.name) + ".script")), o.script, err))
        << "line " << err.line << ": " << err.message;
    const std::set<std::string> wanted(demo.screens.begin(), demo.screens.end());
    Captured got;
    // Placed beside the run folder, not in it, so the capture adds no file to the data set the
    // demo is using. Each wanted screen overwrites it.
    const fs::path scratch = folder.path().parent_path() / (folder.path().filename().string() + ".bmp");
    o.onScreen = [&](const std::string& name, const Game& g, const Layer& visible, const Palette& palette) {
        if (!wanted.count(name)) return;
        // A failed ASSERT leaves only this callback; the run goes on, and the screen is also
        // reported as never shown.
        ASSERT_EQ(saveBmp(scratch.string(), visible, 0, 0, kScreenWidth - 1, kScreenHeight - 1, palette), 0);
        got.pictures[name] = slurp(scratch);
        got.states[name] = stateJson(g);
    };
    const ReplayResult r = runReplay(o);
    fs::remove(scratch);

    json end = {{"status", r.status}, {"stopMessage", r.stopMessage}, {"frames", r.frames}, {"state", r.state}};
    for (const auto& name : demo.screens)
        EXPECT_TRUE(got.pictures.count(name)) << demo.name << ": the run never showed " << name;

    if (gUpdate) {
        // Clears old results first, so screens dropped from the demo leave no files behind; spit
        // creates the folders again.
        fs::remove_all(expected);
        for (const auto& [name, bytes] : got.pictures) {
            spit(expected / name, bytes);
            spit(expected / (fs::path(name).stem().string() + ".json"), got.states[name].dump(1) + "\n");
        }
        spit(expected / "end.json", end.dump(1) + "\n");
        spit(expected / "transcript.txt", r.transcript);
        for (const auto& f : demo.files) spit(expected / "files" / f, slurp(folder.path() / f));
        return;
    }

    auto compareJson = [&](const fs::path& file, const json& actual, const std::string& where) {
        // With exceptions off, missing or broken JSON comes back as a discarded value, which the
        // next line reports as a failure.
        const json e = json::parse(slurp(file), nullptr, false);
        ASSERT_FALSE(e.is_discarded()) << file << " is missing or not JSON";
        std::vector<std::string> diffs;
        jsonDifferences(e, actual, "", diffs);
        std::string list;
        for (const auto& d : diffs) list += "\n  " + d;
        EXPECT_TRUE(diffs.empty()) << demo.name << ", " << where << ": the state differs:" << list;
    };
    for (const auto& [name, bytes] : got.pictures) {
        const fs::path pictureFile = expected / name;
        const std::string diff = pictureDifference(slurp(pictureFile), bytes);
        const fs::path actualFile = expected / (fs::path(name).stem().string() + ".actual.bmp");
        if (diff.empty()) {
            // Deletes the picture an earlier failing run left here, now that the screen matches.
            fs::remove(actualFile);
        } else {
            spit(actualFile, bytes);
            ADD_FAILURE() << demo.name << ", " << name << ": " << diff << "; the actual picture is " << actualFile;
        }
        compareJson(expected / (fs::path(name).stem().string() + ".json"), got.states[name], name);
    }
    compareJson(expected / "end.json", end, "the end of the run");
    EXPECT_EQ(slurp(expected / "transcript.txt"), r.transcript) << demo.name << ": the text screen transcript differs";
    for (const auto& f : demo.files)
        EXPECT_TRUE(slurp(expected / "files" / f) == slurp(folder.path() / f))
            << demo.name << ": the written file " << f << " differs";
}

// The demo name becomes the last part of the test name, as in
// Demos/Golden.MatchesTheRecordedRun/battle, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Demos, Golden, ::testing::ValuesIn(kDemos),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv; other unknown arguments are
    // ignored.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--update-expected") == 0) vx::gUpdate = true;
    return RUN_ALL_TESTS();
}
