// A data set as the checker reads it: the values the game would load, and where
// each came from, for the checks the game does not make.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game.h"
#include "findings.h"

namespace vx::check {

struct FaceInfo {
    std::array<int16_t, 3> texU{}, texV{};
    int16_t texture = 0;
};

// A mount as the game loads it, and where it stands in its file.
struct MountInfo : WeaponMount {
    int firstItem = 0;  // item number of the mount's first value in the class file
};

// A class as the game loads it (name as written, not yet cut to 20), its files
// and faces, and its mounts.
struct ClassInfo : ShipClass {
    std::string modelFile, classFile;  // as opened: cut to 12, no trailing blanks
    int16_t faceCount = 0;
    std::vector<FaceInfo> faces;  // faces 1..faceCount (index 0 is face 1)
    std::vector<MountInfo> mounts;  // mounts 1..mountCount (index 0 is mount 1)
};

struct ShipInfo {
    int16_t posX = 0, posY = 0, posZ = 0;
    double heading = 0.0, pitch = 0.0;
    int16_t classIndex = 0, life = 0, side = 0;
};

// An image named by a list: where it is named and the sprite it fills.
struct ImageRef {
    std::string list;
    int item = 0;
    std::string what;
    std::string name;
    int width = 0, height = 0;
};

struct DataSet {
    int16_t modelCount = 0;
    std::vector<ClassInfo> classes;  // classes 1..modelCount (index 0 is class 1)
    int16_t buttonCount = 0;
    int16_t textureCount = 0;
    std::vector<ImageRef> images;
    int16_t shipCount = 0;
    std::vector<ShipInfo> ships;  // ships 1..shipCount (index 0 is ship 1)
    int loadedNames = 0;          // names in the loaded-files log
};

// Reads the data files of the working directory in the game's order, by the
// game's reading rules. Returns "" when the game would load them, otherwise the
// message it would stop with (the error itself is in the report).
std::string walkDataSet(Report& report, DataSet& set);

}  // namespace vx::check
