#include "ship_set.h"

#include <cstdio>

#include "textures.h"

namespace vxa {

namespace {

std::string line(const std::vector<int>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + std::to_string(items[i]);
    return s + "\r\n";
}

}  // namespace

// Only mount 1 sets speed and damage for every shot of a class, and a class's
// own extents give its shots their reach: classes 1 and 2 carry the main guns.
// A mount whose first shot hits early never fires again, so the fighter carries
// four mounts (all the shot loop serves) to keep a fight going.
// Factories build class 1, so the factory's maxBuildSize covers the fighter's size.
const std::vector<ClassStats>& shipClasses() {
    static const std::vector<ClassStats> classes = {
        {"Wasp Fighter", "wasp", 1, 360, 0,
         {{2, 34, kTexShotGreen, 1, 50}, {2, 34, kTexShotGreen, 1, 50},
          {2, 34, kTexShotGreen, 1, 50}, {2, 34, kTexShotGreen, 1, 50}},
         0, 0, 2, 16, 6, 6},
        {"Bastion Warship", "bastion", 6, 1800, 0,
         {{2, 28, kTexShotRed, 2, 40}, {2, 28, kTexShotRed, 2, 40}, {2, 28, kTexShotRed, 2, 40}},
         0, 0, 1, 9, 2, 2},
        {"Viper Raider", "viper", 2, 480, 0,
         {{2, 38, kTexShotBlue, 1, 30}, {2, 38, kTexShotBlue, 1, 30}},
         0, 0, 3, 19, 7, 8},
        {"Hive Factory", "hive", 9, 2400, 0,
         {{2, 26, kTexShotGreen, 2, 6}},
         1, 3, 1, 6, 1, 1},
    };
    return classes;
}

std::string modelListText() {
    std::string s = std::to_string(shipClasses().size()) + "\r\n";
    for (const ClassStats& c : shipClasses()) s += c.file + ".mdl," + c.file + ".cls\r\n";
    return s;
}

// Name; size, two unused, buildTime, unused, buildHidden, mountCount; fourteen
// values per mount; isFactory, maxBuildSize, two unused, acceleration, topSpeed,
// two unused, pitchRate, headingRate; seventeen unused.
std::string classFileText(const ClassStats& c) {
    std::string s = c.name + "\r\n";
    s += line({c.size, 0, 0, c.buildTime, 0, c.buildHidden, static_cast<int>(c.mounts.size())});
    for (const Mount& m : c.mounts)
        s += line({m.barrelCount, 0, 0, 0, m.shotSpeed, 0, 0, 0, 0, m.shotTexture, m.shotSize, 0, m.damage, 0});
    s += line({c.isFactory, c.maxBuildSize, 0, 0, c.acceleration, c.topSpeed, 0, 0, c.pitchRate, c.headingRate});
    s += line(std::vector<int>(17, 0));
    return s;
}

// Ten attack manoeuvres of five steps. Each factor scales the fighter extents
// (40, 20, 60) and points toward the target on its axis when positive. A step
// only flies when one component passes 150, so every step has |dz| >= 3 or |dx| >= 4.
std::string tacticsText() {
    static const int steps[10][5][3] = {
        {{0, 0, 4}, {1, 0, 4}, {-1, 0, 4}, {0, 1, 3}, {0, 0, 3}},      // head-on rush
        {{4, 0, 2}, {4, 0, 3}, {0, 0, 4}, {-4, 0, 3}, {0, 0, 3}},      // right hook
        {{-4, 0, 2}, {-4, 0, 3}, {0, 0, 4}, {4, 0, 3}, {0, 0, 3}},     // left hook
        {{0, -3, 3}, {1, -3, 3}, {0, 3, 4}, {-1, 3, 3}, {0, 0, 3}},    // climb, then dive in
        {{4, 0, 3}, {-4, 0, 3}, {4, 0, 3}, {-4, 0, 3}, {0, 0, 4}},     // weave
        {{4, 1, 4}, {5, 0, 0}, {0, -1, 4}, {-5, 0, 0}, {0, 1, 4}},     // flanking pass
        {{0, 0, 5}, {0, 0, 5}, {3, 0, -3}, {-3, 0, -3}, {0, 0, 3}},    // overshoot and come about
        {{4, -2, 3}, {0, -2, 4}, {-4, 2, 3}, {0, 2, 4}, {4, 0, 3}},    // corkscrew
        {{1, 0, 4}, {0, 0, 4}, {-4, 0, -3}, {-4, 0, -3}, {2, 0, 4}},   // strike and fade
        {{2, -1, 3}, {-2, 1, 3}, {2, -1, 3}, {-2, 1, 3}, {0, 0, 3}},   // cautious approach
    };
    std::string s;
    for (const auto& tactic : steps) {
        std::vector<int> items;
        for (const auto& step : tactic) items.insert(items.end(), {step[0], step[1], step[2]});
        s += line(items);
    }
    return s;
}

// The player's fleet, headed along +z, in the lower half of the opening view;
// the larger enemy fleet, headed back at it, 1500 units beyond it and 700 lower,
// in the upper half (the view looks down). The height difference is beyond the
// 500-unit acquisition window, so at first nobody has a target: the enemy's
// orders send its ships in one by one and the fight builds up over the first
// minutes, instead of every gun firing (and, hitting early, jamming) at once.
const std::vector<StartShip>& startShips() {
    static const std::vector<StartShip> ships = {
        // player: factory, warship, four fighters
        {-2200, 0, -380, 0, 0, 4, 300, 0},
        {-1850, 0, -300, 10, 0, 2, 300, 0},
        {-2060, -10, -220, 350, 0, 1, 100, 0},
        {-1950, 10, -250, 5, 0, 1, 100, 0},
        {-2250, 0, -230, 15, 0, 1, 100, 0},
        {-1760, 0, -400, 0, 0, 1, 100, 0},
        // enemy: warship, five fighters, two raiders
        {-2000, 700, 1460, 180, 0, 2, 400, 1},
        {-2200, 690, 1380, 190, 0, 1, 100, 1},
        {-1800, 710, 1370, 170, 0, 1, 100, 1},
        {-2100, 700, 1300, 185, 0, 3, 120, 1},
        {-1900, 700, 1290, 175, 0, 3, 120, 1},
        {-2280, 710, 1500, 180, 0, 1, 100, 1},
        {-1720, 690, 1490, 180, 0, 1, 100, 1},
        {-2000, 700, 1400, 180, 0, 1, 100, 1},
    };
    return ships;
}

std::string scenarioText() {
    std::string s = std::to_string(startShips().size()) + "\r\n";
    for (const StartShip& sh : startShips()) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%d,%d,%d,%.1f,%.1f,%d,%d,%d\r\n", sh.x, sh.y, sh.z, sh.heading, sh.pitch,
                      sh.classIndex, sh.life, sh.side);
        s += buf;
    }
    return s;
}

}  // namespace vxa
