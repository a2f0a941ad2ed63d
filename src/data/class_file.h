// The layout of a class file, item by item, in one place: the loader, the data
// checker and the asset writer all walk these tables. After the name come the
// numbers before the mounts (ending with mountCount), then each mount's numbers,
// then the numbers after the mounts. Items the game never reads are kept in
// `stored`, in file order.
#pragma once

#include <array>
#include <cstdint>

#include "core/game.h"

namespace vx {

struct ClassFileItem {
    const char* label;            // how messages name it
    int16_t ShipClass::* field;   // where it goes; nullptr: stored[storedIndex]
    int storedIndex = -1;
};

struct MountFileItem {
    const char* label;            // after "mount N "
    int16_t WeaponMount::* field; // nullptr: stored[storedIndex]
    int storedIndex = -1;
};

extern const std::array<ClassFileItem, 7> kClassItemsBeforeMounts;
extern const std::array<MountFileItem, 14> kMountItems;
extern const std::array<ClassFileItem, 27> kClassItemsAfterMounts;

inline int16_t& valueOf(ShipClass& c, const ClassFileItem& item) {
    return item.field ? c.*item.field : c.stored[item.storedIndex];
}
inline int16_t valueOf(const ShipClass& c, const ClassFileItem& item) {
    return item.field ? c.*item.field : c.stored[item.storedIndex];
}
inline int16_t& valueOf(WeaponMount& m, const MountFileItem& item) {
    return item.field ? m.*item.field : m.stored[item.storedIndex];
}
inline int16_t valueOf(const WeaponMount& m, const MountFileItem& item) {
    return item.field ? m.*item.field : m.stored[item.storedIndex];
}

}  // namespace vx
