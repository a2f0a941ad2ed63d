// The bundled data set left to fight on its own: the real start-up and frame
// loop on the headless host, no input after the start-up keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/data_files.h"
#include "support/replay_run.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int64_t kFrames = 20000;
// The three start-up waits take one key each.
constexpr const char* kStartKeys = "text abc\n";

json runBundled(std::optional<int64_t> frames) {
    test::TempDataDir dir;
    for (const auto& entry : fs::directory_iterator(fs::path(VX_SOURCE_DIR) / "data"))
        fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    const ReplayResult r = test::replayScript(dir.path(), kStartKeys, frames);
    EXPECT_EQ(r.status, 0) << r.stopMessage;
    return r.state;
}

// Each run is made on first use and kept: ctest runs every test in a process of
// its own, so a test pays only for the runs it reads.
const json& startState() {
    static const json s = runBundled(0);
    return s;
}
const json& endState() {
    static const json s = runBundled(kFrames);
    return s;
}
const json& secondEndState() {
    static const json s = runBundled(kFrames);
    return s;
}

int destroyedOnSide(const json& state, int side) {
    int n = 0;
    for (const json& s : state["ships"]) n += s["side"] == side && s["destroyed"] == 1;
    return n;
}

TEST(BundledBattle, RunsToTheLastFrameTheSameEveryTime) {
    EXPECT_EQ(endState()["frame"], kFrames);
    EXPECT_TRUE(endState() == secondEndState()) << "two runs of the same input differ";
}

TEST(BundledBattle, ShipsAreDestroyedOnBothSides) {
    ASSERT_EQ(destroyedOnSide(startState(), 0) + destroyedOnSide(startState(), 1), 0);
    EXPECT_GT(destroyedOnSide(endState(), 1), 0) << "no enemy ship was destroyed";
    EXPECT_GT(destroyedOnSide(endState(), 0), 0) << "no ship of the player's side was destroyed";
}

TEST(BundledBattle, TablesStayIntact) {
    const json& s = endState();
    // What only the loaders write is as they left it.
    for (const char* table : {"shipClasses", "mounts", "tactics", "stars", "modelFaceCount", "loadedFiles"})
        EXPECT_TRUE(s[table] == startState()[table]) << table;
    EXPECT_LE(s["ore"], startState()["ore"]);

    const int shipCount = s["shipCount"];
    const int modelCount = s["modelCount"];
    ASSERT_GE(shipCount, startState()["shipCount"].get<int>());
    ASSERT_LE(shipCount, 100);
    ASSERT_EQ(s["ships"].size(), static_cast<size_t>(shipCount));
    const std::set<int> routeSteps{0, 1, 2, 3, 4, 10};
    int n = 0;
    for (const json& ship : s["ships"]) {
        SCOPED_TRACE(++n);
        EXPECT_GE(ship["classIndex"], 1);
        EXPECT_LE(ship["classIndex"], modelCount);
        EXPECT_TRUE(ship["side"] == 0 || ship["side"] == 1);
        EXPECT_TRUE(ship["destroyed"] == 0 || ship["destroyed"] == 1);
        EXPECT_TRUE(routeSteps.count(ship["routeStep"].get<int>()));
        EXPECT_GE(ship["targetShip"], 0);
        EXPECT_LE(ship["targetShip"], shipCount);
        if (ship["destroyed"] == 0) {
            // After every update the angles are whole degrees 0..359.
            for (const char* angle : {"heading", "pitch"}) {
                const double a = ship[angle];
                EXPECT_GE(a, 0);
                EXPECT_LT(a, 360);
                EXPECT_EQ(a, static_cast<int>(a));
            }
        }
    }
    for (const json& shot : s["shots"]) {
        const int ship = shot["ship"], mount = shot["mount"], barrel = shot["barrel"];
        ASSERT_GE(ship, 1);
        ASSERT_LE(ship, shipCount);
        const int cls = s["ships"][ship - 1]["classIndex"];
        EXPECT_GE(mount, 1);
        EXPECT_LE(mount, s["shipClasses"][cls - 1]["mountCount"].get<int>());
        EXPECT_GE(barrel, 1);
        EXPECT_LE(barrel, 3);
        EXPECT_GE(shot["age"], 0);
        EXPECT_LE(shot["age"], 71);
    }
}

}  // namespace
}  // namespace vx
