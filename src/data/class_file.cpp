/*
 * Constant tables that tie each number of a class file to the record member holding it. Position
 * in a table is position in the file, so moving an entry shifts what is read. valueOf turns an
 * entry into a reference, through the member pointer or, when that is null, through stored.
 */
#include "data/class_file.h"

namespace vx {

// mountCount stays last because the mounts follow it directly and their number must be known by
// then.
const std::array<ClassFileItem, 7> kClassItemsBeforeMounts{{
    {"size", &ShipClass::size},
    {"item 3, unused", nullptr, 0},
    {"item 4, unused", nullptr, 1},
    {"buildTime", &ShipClass::buildTime},
    {"item 6, unused", nullptr, 2},
    {"buildHidden", &ShipClass::buildHidden},
    {"mountCount", &ShipClass::mountCount},
}};

// One pass per mount, with storedIndex counting 0 to 8 afresh, since each WeaponMount has its own
// nine-slot stored array.
const std::array<MountFileItem, 14> kMountItems{{
    {"barrelCount", &WeaponMount::barrelCount},
    {"value 2, unused", nullptr, 0},
    {"value 3, unused", nullptr, 1},
    {"value 4, unused", nullptr, 2},
    {"shotSpeed", &WeaponMount::shotSpeed},
    {"value 6, unused", nullptr, 3},
    {"value 7, unused", nullptr, 4},
    {"value 8, unused", nullptr, 5},
    {"value 9, unused", nullptr, 6},
    {"shotTexture", &WeaponMount::shotTexture},
    {"shotSize", &WeaponMount::shotSize},
    {"value 12, unused", nullptr, 7},
    {"damage", &WeaponMount::damage},
    {"value 14, unused", nullptr, 8},
}};

// storedIndex runs on from the 2 reached before the mounts and ends at 23, the last of ShipClass's
// 24 slots. Entry 0 is item 9, and from item 19 on the slot is the item number less 12.
const std::array<ClassFileItem, 27> kClassItemsAfterMounts{{
    {"isFactory", &ShipClass::isFactory},
    {"maxBuildSize", &ShipClass::maxBuildSize},
    {"item 11, unused", nullptr, 3},
    {"item 12, unused", nullptr, 4},
    {"acceleration", &ShipClass::acceleration},
    {"topSpeed", &ShipClass::topSpeed},
    {"item 15, unused", nullptr, 5},
    {"item 16, unused", nullptr, 6},
    {"pitchRate", &ShipClass::pitchRate},
    {"headingRate", &ShipClass::headingRate},
    {"item 19, unused", nullptr, 7},
    {"item 20, unused", nullptr, 8},
    {"item 21, unused", nullptr, 9},
    {"item 22, unused", nullptr, 10},
    {"item 23, unused", nullptr, 11},
    {"item 24, unused", nullptr, 12},
    {"item 25, unused", nullptr, 13},
    {"item 26, unused", nullptr, 14},
    {"item 27, unused", nullptr, 15},
    {"item 28, unused", nullptr, 16},
    {"item 29, unused", nullptr, 17},
    {"item 30, unused", nullptr, 18},
    {"item 31, unused", nullptr, 19},
    {"item 32, unused", nullptr, 20},
    {"item 33, unused", nullptr, 21},
    {"item 34, unused", nullptr, 22},
    {"item 35, unused", nullptr, 23},
}};

}  // namespace vx
