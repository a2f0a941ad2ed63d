// The bundled data set as a player meets it: the real start-up and frame loop
// on the headless host, first left to fight on its own (no input after the
// start-up keys), then with the player's whole fleet sent at an enemy ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/data_files.h"
#include "support/replay_run.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int64_t kFrames = 20000;
// 30 seconds and 5 minutes at 18.2 frames a second.
constexpr int64_t kFirstContactBy = 546;
constexpr int64_t kBattleOverBy = 5460;
// The three start-up waits take one key each.
constexpr const char* kStartKeys = "text abc\n";

json runBundled(std::optional<int64_t> frames, const std::string& input = "") {
    test::TempDataDir dir;
    for (const auto& entry : fs::directory_iterator(fs::path(VX_SOURCE_DIR) / "data"))
        fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    const ReplayResult r = test::replayScript(dir.path(), kStartKeys + input, frames);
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

int livingOnSide(const json& state, int side) {
    int n = 0;
    for (const json& s : state["ships"]) n += s["side"] == side && s["destroyed"] == 0;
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

TEST(BundledBattle, FirstContactWithinThirtySeconds) {
    const json s = runBundled(kFirstContactBy);
    ASSERT_EQ(s["frame"], kFirstContactBy);
    ASSERT_EQ(s["ships"].size(), startState()["ships"].size());
    int struck = 0;
    for (std::size_t i = 0; i < s["ships"].size(); ++i)
        struck += s["ships"][i]["life"] < startState()["ships"][i]["life"];
    EXPECT_GT(struck, 0) << "no ship has been hit after " << kFirstContactBy << " frames";
}

TEST(BundledBattle, OneSideWipedOutWithinFiveMinutesWithLossesOnBoth) {
    const json s = runBundled(kBattleOverBy);
    ASSERT_EQ(s["frame"], kBattleOverBy);
    EXPECT_TRUE(livingOnSide(s, 0) == 0 || livingOnSide(s, 1) == 0)
        << livingOnSide(s, 0) << " player ships and " << livingOnSide(s, 1) << " enemy ships still fly";
    EXPECT_GT(destroyedOnSide(s, 0), 0);
    EXPECT_GT(destroyedOnSide(s, 1), 0);
}

// The player selects the whole fleet with a drag box and clicks an enemy ship:
// every enemy ship in the opening view, one run each, and the player wins
// every time.
std::string dragOverPlayerFleet(const json& state) {
    int x0 = 319, y0 = 199, x1 = 0, y1 = 0;
    for (std::size_t i = 0; i < state["ships"].size(); ++i) {
        if (state["ships"][i]["side"] != 0) continue;
        const int x = state["screenPos"][i]["x"], y = state["screenPos"][i]["y"];
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // A few pixels of margin, away from the edges that turn the view.
    x0 = std::max(x0 - 4, 11), y0 = std::max(y0 - 4, 2), x1 = std::min(x1 + 4, 308), y1 = std::min(y1 + 4, 188);
    return "mouse " + std::to_string(x0) + " " + std::to_string(y0) + "\npress left\nframes 1\nmouse " +
           std::to_string(x1) + " " + std::to_string(y1) + "\nframes 1\nrelease left\nframes 1\n";
}

TEST(PlayerWhoActs, SelectsTheFleetAndSendsItAtAnEnemyAndWins) {
    const std::string drag = dragOverPlayerFleet(startState());
    const json selected = runBundled(std::nullopt, drag);
    ASSERT_EQ(selected["frame"], 3);
    const json& ships = selected["ships"];
    for (std::size_t i = 0; i < ships.size(); ++i)
        ASSERT_EQ(selected["selectedFlags"][i], ships[i]["side"] == 0 ? 1 : 0) << "ship " << i + 1;

    int tried = 0;
    for (std::size_t i = 0; i < ships.size(); ++i) {
        if (ships[i]["side"] != 1) continue;
        const int x = selected["screenPos"][i]["x"], y = selected["screenPos"][i]["y"];
        if (x < 10 || x > 309 || y < 1 || y > 189) continue;
        SCOPED_TRACE("clicked enemy ship " + std::to_string(i + 1));
        ++tried;
        const std::string click = "mouse " + std::to_string(x) + " " + std::to_string(y) +
                                  "\npress left\nframes 1\nrelease left\nmouse 160 100\n";
        // The click (frame 4) sends every player ship straight at the enemy ship: the
        // move vector is the difference of the positions the frame ended with.
        const json ordered = runBundled(4, drag + click);
        const json& target = ordered["ships"][i];
        for (std::size_t k = 0; k < ships.size(); ++k) {
            if (ships[k]["side"] != 0) continue;
            const json& own = ordered["ships"][k];
            EXPECT_EQ(own["moveX"], target["posX"].get<int>() - own["posX"].get<int>()) << "player ship " << k + 1;
            EXPECT_EQ(own["moveZ"], target["posZ"].get<int>() - own["posZ"].get<int>()) << "player ship " << k + 1;
        }
        const json end = runBundled(kBattleOverBy, drag + click);
        EXPECT_EQ(livingOnSide(end, 1), 0) << livingOnSide(end, 1) << " enemy ships left";
        EXPECT_GT(livingOnSide(end, 0), 0);
    }
    EXPECT_GE(tried, 3);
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
