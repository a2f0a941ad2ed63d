// The text files of the data set: model list, class statistics, tactics and
// the opening scenario.
#pragma once

#include <string>
#include <vector>

namespace vxa {

struct Mount {
    int barrelCount, shotSpeed, shotTexture, shotSize, damage;
};

struct ClassStats {
    std::string name;
    std::string file;  // model and class files are file + ".mdl" / ".cls"
    int size, buildTime, buildHidden;
    std::vector<Mount> mounts;
    int isFactory, maxBuildSize;
    int acceleration, topSpeed, pitchRate, headingRate;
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
