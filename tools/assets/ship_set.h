// The text files of the data set: model list, class statistics, tactics and
// the opening scenario.
#pragma once

#include <string>
#include <vector>

#include "core/game.h"

namespace vxa {

// A class of the set: the game's own class and mount records (mountCount is
// the number of mounts listed), and the file name its files are made from.
struct ClassStats {
    std::string file;  // model and class files are file + ".mdl" / ".cls"
    vx::ShipClass cls;
    std::vector<vx::WeaponMount> mounts;
};

// Classes in model-list order: class 1 first.
const std::vector<ClassStats>& shipClasses();

std::string modelListText();
std::string classFileText(const ClassStats& c);
std::string tacticsText();

struct StartShip {
    int x, y, z;
    double heading, pitch;
    int classIndex, life, side;
};
const std::vector<StartShip>& startShips();
std::string scenarioText();

}  // namespace vxa
