// The depth order of ships and of a model's faces: farthest (largest depth)
// first, equal depths in table order. That order is part of the picture and of
// the pick layer: it is the order of a bubble sort with every pass run, swapping
// only when a depth is smaller than the next one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/numbers.h"

namespace vx {

// A key packs the depth above the complement of the entry's position (1..65535),
// so every key of one table is distinct, larger keys are farther (or as far and
// earlier), and no key is 0. The bubble sort's passes end in the one descending
// order of these keys.
inline uint32_t sortKey(int16_t depth, int position) {
    return (uint32_t{static_cast<uint16_t>(depth ^ 0x8000)} << 16) | (0xFFFFu - static_cast<uint32_t>(position));
}
inline int keyPosition(uint32_t key) { return static_cast<int>(0xFFFFu - (key & 0xFFFFu)); }
inline int16_t keyDepth(uint32_t key) { return wrap16((key >> 16) ^ 0x8000); }

namespace detail {

// sortFarthestFirst for a model's faces (at most 31 keys) whose depths lie
// within 1024 of each other; false, with keys untouched, for any other table.
// Each key is narrowed to 16 bits in the same order: its depth above the least,
// times 32, plus its low five bits (31 minus its position, for positions up to
// 31). Those lie in 0..32767, so the difference of two never leaves 16 bits and
// its sign bit says which is larger; eight are compared at a time, each lane
// counting for one key how many keys are larger than it.
template <std::size_t N>
bool sortNearDepthsFarthestFirst(std::array<uint32_t, N>& keys, int count) {
    static_assert(N <= 32);
    constexpr int kNearSpan = 1024;
    if (count <= 0) return false;
    std::array<uint32_t, 32> from{};
    std::array<int16_t, 32> depth{}, low{};
    for (int i = 0; i < count; ++i) {
        from[i] = keys[i + 1];
        depth[i] = keyDepth(from[i]);
        low[i] = static_cast<int16_t>(from[i] & 31u);
    }
    int16_t least = depth[0], most = depth[0];
    for (int i = 1; i < count; ++i) {
        least = depth[i] < least ? depth[i] : least;
        most = depth[i] > most ? depth[i] : most;
    }
    if (int{most} - int{least} >= kNearSpan) return false;
    std::array<int16_t, 32> narrow{};
    for (int i = 0; i < count; ++i) narrow[i] = static_cast<int16_t>(((depth[i] - least) << 5) | low[i]);
    // Minus the count of larger keys, lane by lane (-1 for each larger one).
    std::array<int16_t, 32> larger{};
    for (int j = 0; j < count; ++j) {
        const int16_t other = narrow[j];
        for (int k = 0; k < 32; ++k)
            larger[k] = static_cast<int16_t>(larger[k] + (static_cast<int16_t>(narrow[k] - other) >> 15));
    }
    for (int i = 0; i < count; ++i) keys[1 - larger[i]] = from[i];
    return true;
}

}  // namespace detail

// Sorts keys 1..count (count <= N - 1) into descending order. Each key goes to
// the place given by how many keys are larger: the keys are distinct, so the
// places are those of the sorted table. The counts take no branch on the data
// and run several compares at a time; zero keys pad the last step and, smaller
// than every key, count for none. A model's faces at depths near each other are
// counted in 16 bits (sortNearDepthsFarthestFirst), to the same places.
template <std::size_t N>
void sortFarthestFirst(std::array<uint32_t, N>& keys, int count) {
    if constexpr (N <= 32)
        if (detail::sortNearDepthsFarthestFirst(keys, count)) return;
    constexpr int kStep = 8;
    std::array<uint32_t, (N + kStep - 1) / kStep * kStep> from{};
    const int padded = (count + kStep - 1) / kStep * kStep;
    for (int i = 0; i < count; ++i) from[i] = keys[i + 1];
    for (int i = 0; i < count; ++i) {
        const uint32_t key = from[i];
        std::array<uint32_t, kStep> larger{};
        for (int j = 0; j < padded; j += kStep)
            for (int k = 0; k < kStep; ++k) larger[k] += from[j + k] > key ? 1u : 0u;
        uint32_t place = 1;
        for (int k = 0; k < kStep; ++k) place += larger[k];
        keys[place] = key;
    }
}

// s / 3 rounded to the nearest whole number, as the real quotient rounds: a third
// is never a half, so that is floor((s + 1) / 3), taken here on a positive sum
// (32769 = 3 * 10923 lifts every s + 1 above zero) so that the division by 3
// becomes a multiply.
inline int16_t nearestThird(int16_t s) {
    const uint32_t lifted = static_cast<uint32_t>(int32_t{s} + 1 + 32769);
    return static_cast<int16_t>(static_cast<int32_t>(lifted / 3u) - 10923);
}

}  // namespace vx
