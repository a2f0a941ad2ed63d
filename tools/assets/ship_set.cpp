#include "ship_set.h"

#include <cstdio>

#include "data/class_file.h"
#include "textures.h"

namespace vxa {

namespace {

std::string line(const std::vector<int>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + std::to_string(items[i]);
    return s + "\r\n";
}

}  // namespace

// What the rules of play ask of the classes, and how the set answers:
// - A shot hits with the box of its own class's extents: (20, 10, 30) for class 1,
//   (80, 80, 120) for class 2 from the start (times 4: half sizes 80, 40, 120 and
//   320, 320, 480); classes 3 and 4 get the same only once a selected ship has
//   been drawn, so their guns hit nothing until the player first selects a ship.
//   The two armed classes are one per side: class 1 the player's fighter, class 2
//   the enemy's warship. Class 3 is the enemy's raider, class 4 the player's factory.
// - Every factory builds class 1 and every build-panel press orders it, so the
//   factory's maxBuildSize covers the fighter only (the class-2 icon would lie),
//   and the enemy has no factory (it would build the player's fighters).
// - A mount whose first shot ends within 15 frames never fires again, and a
//   friendly ship inside the box ends a shot too. The warship's box is large,
//   so its shots are slow (10 a frame) and the warships start at the back and far
//   apart: their first shots cannot strike within 15 frames. The factory and the
//   raider fire their first shots before any selection, which hit nothing and so
//   never jam them.
// - Mount 1 gives every shot of a class its speed and damage; shotSize and the
//   texture are each mount's own (drawing only).
// Speeds are low and turns quick, so the fight keeps to the opening view.
const std::vector<ClassStats>& shipClasses() {
    auto cls = [](const char* name, int16_t size, int16_t buildTime, int16_t isFactory, int16_t maxBuildSize,
                  int16_t acceleration, int16_t topSpeed, int16_t pitchRate, int16_t headingRate) {
        vx::ShipClass c;
        c.name = name;
        c.size = size;
        c.buildTime = buildTime;
        c.isFactory = isFactory;
        c.maxBuildSize = maxBuildSize;
        c.acceleration = acceleration;
        c.topSpeed = topSpeed;
        c.pitchRate = pitchRate;
        c.headingRate = headingRate;
        return c;
    };
    auto mount = [](int16_t barrelCount, int16_t shotSpeed, int16_t shotTexture, int16_t shotSize, int16_t damage) {
        vx::WeaponMount m;
        m.barrelCount = barrelCount;
        m.shotSpeed = shotSpeed;
        m.shotTexture = shotTexture;
        m.shotSize = shotSize;
        m.damage = damage;
        return m;
    };
    static const std::vector<ClassStats> classes = {
        {"wasp", cls("Wasp Fighter", 1, 360, 0, 0, 1, 4, 4, 15),
         {mount(2, 30, kTexShotGreen, 2, 25), mount(2, 30, kTexShotGreen, 2, 25), mount(2, 30, kTexShotGreen, 2, 25)}},
        {"bastion", cls("Bastion Warship", 6, 1800, 0, 0, 1, 5, 8, 8),
         {mount(2, 10, kTexShotFire, 3, 40), mount(2, 10, kTexShotFire, 3, 40)}},
        {"viper", cls("Viper Raider", 2, 480, 0, 0, 1, 5, 6, 6),
         {mount(2, 38, kTexShotGold, 2, 20), mount(2, 38, kTexShotGold, 2, 20)}},
        {"hive", cls("Hive Factory", 9, 2400, 1, 1, 1, 4, 4, 4),
         {mount(2, 12, kTexShotGreen, 2, 20), mount(2, 12, kTexShotGreen, 2, 20), mount(2, 12, kTexShotGreen, 2, 20)}},
    };
    return classes;
}

std::string modelListText() {
    std::string s = std::to_string(shipClasses().size()) + "\r\n";
    for (const ClassStats& c : shipClasses()) s += c.file + ".mdl," + c.file + ".cls\r\n";
    return s;
}

// The name, then the class file's items in the game's own order: the numbers
// before the mounts on one line, each mount on a line, the first ten numbers
// after the mounts on one line and the seventeen unused ones on the last.
std::string classFileText(const ClassStats& c) {
    vx::ShipClass cls = c.cls;
    cls.mountCount = static_cast<int16_t>(c.mounts.size());
    std::vector<int> items;
    for (const vx::ClassFileItem& item : vx::kClassItemsBeforeMounts) items.push_back(vx::valueOf(cls, item));
    std::string s = cls.name + "\r\n" + line(items);
    for (const vx::WeaponMount& m : c.mounts) {
        items.clear();
        for (const vx::MountFileItem& item : vx::kMountItems) items.push_back(vx::valueOf(m, item));
        s += line(items);
    }
    items.clear();
    for (const vx::ClassFileItem& item : vx::kClassItemsAfterMounts) items.push_back(vx::valueOf(cls, item));
    s += line({items.begin(), items.begin() + 10});
    s += line({items.begin() + 10, items.end()});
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

// Both fleets fly at about one height, 400 to 1000 units apart along z: every
// ship has an enemy inside its 500-unit window from the first frame and the
// fight starts at once; the warships' first shots are fired from too far to
// strike within 15 frames. The player's fleet is at the bottom of the opening view, the enemy's
// at the top (the view looks down at 30 degrees, so at one height the far fleet
// is higher on the screen); the warships fly 120 units lower, which keeps them
// in view at the back.
const std::vector<StartShip>& startShips() {
    static const std::vector<StartShip> ships = {
        // player: factory, six fighters
        {-2000, -20, -490, 0, 0, 4, 800, 0},
        {-2200, -40, -450, 5, 0, 1, 60, 0},
        {-1800, -40, -450, 355, 0, 1, 60, 0},
        {-2100, -50, -390, 0, 0, 1, 60, 0},
        {-1900, -30, -390, 0, 0, 1, 60, 0},
        {-2300, -40, -350, 10, 0, 1, 60, 0},
        {-1700, -40, -350, 350, 0, 1, 60, 0},
        // enemy: two warships at the back, three raiders ahead
        {-2350, 80, 550, 180, 0, 2, 200, 1},
        {-1650, 80, 550, 180, 0, 2, 200, 1},
        {-2000, -40, 50, 180, 0, 3, 150, 1},
        {-2200, -20, 150, 185, 0, 3, 150, 1},
        {-1800, -60, 150, 175, 0, 3, 150, 1},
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
