// The order of a model's faces against the bubble sort it stands for.
//
// Tables of up to 31 keys whose depths lie within 1024 of each other are sorted
// on 16-bit narrowed keys; any other table by the 32-bit counts. The cases sit
// at and around that span, at both ends of the 16-bit depths, with ties and
// without, for every table length.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "support/dice.h"
#include "view/depth_order.h"

namespace vx {
namespace {

// Farthest first, equal depths in table order: every pass of the bubble sort,
// swapping only when a depth is smaller than the next one.
template <std::size_t N>
void bubbleSort(std::array<int16_t, N>& depth, std::array<int, N>& position, int count) {
    for (int pass = 1; pass < count; ++pass)
        for (int j = 1; j < count; ++j)
            if (depth[j] < depth[j + 1]) {
                std::swap(depth[j], depth[j + 1]);
                std::swap(position[j], position[j + 1]);
            }
}

struct SpanCase {
    const char* name;
    int span;        // depths drawn from least..least + span
    int16_t least;
    bool near;       // whether the 16-bit counts take the table
};

// Depths within the span, the least and the most of them always present once the
// table holds two, so the table's span is exactly the case's.
template <std::size_t N>
void checkSpan(const SpanCase& c, int count, Dice& d) {
    std::array<int16_t, N> depth{};
    std::array<int, N> position{};
    std::array<uint32_t, N> keys{};
    for (int i = 1; i <= count; ++i) {
        const int offset = i == 1 ? 0 : i == 2 ? c.span : d.range(0, c.span);
        // Some tables tie often: a few depths only.
        const int tied = d.next() % 3 == 0 ? offset / 97 * 97 : offset;
        depth[i] = static_cast<int16_t>(c.least + (i <= 2 ? offset : tied));
        position[i] = i;
        keys[i] = sortKey(depth[i], i);
    }
    const bool twoOrMore = count >= 2;
    std::array<uint32_t, N> narrow = keys;
    const bool taken = detail::sortNearDepthsFarthestFirst(narrow, count);
    EXPECT_EQ(taken, count >= 1 && (c.near || !twoOrMore)) << c.name << " count " << count;
    if (!taken) {
        EXPECT_EQ(narrow, keys) << c.name << ": a table not taken stays as it was";
    }

    std::array<uint32_t, N> sorted = keys;
    sortFarthestFirst(sorted, count);
    bubbleSort(depth, position, count);
    for (int i = 1; i <= count; ++i) {
        ASSERT_EQ(keyDepth(sorted[i]), depth[i]) << c.name << " count " << count << " place " << i;
        ASSERT_EQ(keyPosition(sorted[i]), position[i]) << c.name << " count " << count << " place " << i;
    }
}

TEST(ExactFaceOrder, SpansAroundTheSixteenBitBoundAsTheBubbleSort) {
    const SpanCase cases[] = {
        {"all tied", 0, 0, true},
        {"span 1", 1, -1, true},
        {"span 1022", 1022, -500, true},
        {"span 1023, the widest near table", 1023, -300, true},
        {"span 1023 at the least depth", 1023, -32768, true},
        {"span 1023 at the most depth", 1023, 32767 - 1023, true},
        {"span 1024, the narrowest far table", 1024, -300, false},
        {"span 1024 at the most depth", 1024, 32767 - 1024, false},
        {"span 1025", 1025, 0, false},
        {"span 40000", 40000, -20000, false},
        {"every 16-bit depth", 65535, -32768, false},
    };
    Dice d(31);
    for (const SpanCase& c : cases)
        for (int count = 0; count <= 31; ++count)
            for (int round = 0; round < 20; ++round) {
                // 31 keys with positions up to 31 (low five bits 0) in a table of 32;
                // up to 30 in the faces' own table size.
                if (count <= 30) checkSpan<31>(c, count, d);
                checkSpan<32>(c, count, d);
            }
}

// Any 16-bit depths, near and far tables mixed: the sort against the bubble sort.
TEST(ExactFaceOrder, WildDepthsAsTheBubbleSort) {
    Dice d(77);
    for (int round = 0; round < 4000; ++round) {
        const int count = d.range(0, 30);
        const int16_t base = d.any16();
        const int span = d.next() % 2 ? d.range(0, 1100) : 65535;
        std::array<int16_t, 31> depth{};
        std::array<int, 31> position{};
        std::array<uint32_t, 31> keys{};
        for (int i = 1; i <= count; ++i) {
            depth[i] = span == 65535 ? d.any16() : static_cast<int16_t>(std::min(32767, base + d.range(0, span)));
            position[i] = i;
            keys[i] = sortKey(depth[i], i);
        }
        sortFarthestFirst(keys, count);
        bubbleSort(depth, position, count);
        for (int i = 1; i <= count; ++i) {
            ASSERT_EQ(keyDepth(keys[i]), depth[i]) << round << " place " << i;
            ASSERT_EQ(keyPosition(keys[i]), position[i]) << round << " place " << i;
        }
    }
}

}  // namespace
}  // namespace vx
