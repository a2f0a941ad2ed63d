// The line walk in 32.32 fixed point against the plain walk, its reference, which carries
// a remainder from step to step and compares it at every step. The bounds the
// fixed-point walk relies on:
// - its error grows by less than one unit of 2^-32 a step, and at most 320 steps
//   are walked, while the gap it must stay inside is 2^32 / 2n units, smallest for
//   the longest lines (n = 65535);
// - the starting numerator s = 2 t0 m + n takes one division below 2^21, two above;
// - a line from its first step (t0 = 0) starts at one half without a division;
// - lines with both ends on the layer skip the cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "platform/raster.h"
#include "support/dice.h"

namespace vx {
namespace {

int64_t ceilDiv(int64_t n, int64_t d) {  // d > 0
    const int64_t q = n / d;
    return q + (n % d > 0);
}

// The walk the fixed-point walk replaced, step for step: the same cut, then the
// quotient and remainder of (2tm + n) / 2n stepped with a compare per step. It
// returns the layer indices it sets instead of setting them.
std::vector<int64_t> carriedLine(int x1, int y1, int x2, int y2) {
    std::vector<int64_t> out;
    int64_t ax = wrap16(x1), ay = wrap16(y1), bx = wrap16(x2), by = wrap16(y2);
    const bool xMajor = std::llabs(bx - ax) >= std::llabs(by - ay);
    int64_t major0 = xMajor ? ax : ay, major1 = xMajor ? bx : by;
    int64_t minor0 = xMajor ? ay : ax, minor1 = xMajor ? by : bx;
    if (major1 < major0) std::swap(major0, major1), std::swap(minor0, minor1);
    const int64_t n = major1 - major0;
    const int64_t m = std::llabs(minor1 - minor0), minorDir = minor1 < minor0 ? -1 : 1;
    const int64_t majorLimit = xMajor ? kScreenWidth : kScreenHeight, minorLimit = xMajor ? kScreenHeight : kScreenWidth;
    int64_t t0 = std::max<int64_t>(0, -major0), t1 = std::min<int64_t>(n, majorLimit - 1 - major0);
    const int64_t kLo = minorDir > 0 ? -minor0 : minor0 - (minorLimit - 1);
    const int64_t kHi = minorDir > 0 ? minorLimit - 1 - minor0 : minor0;
    if (m == 0) {
        if (kLo > 0 || kHi < 0) return out;
    } else {
        t0 = std::max(t0, ceilDiv(2 * n * kLo - n, 2 * m));
        t1 = std::min(t1, ceilDiv(2 * n * kHi + n, 2 * m) - 1);
    }
    if (t0 > t1) return out;
    const int64_t den = n == 0 ? 1 : 2 * n, grow = n == 0 ? 0 : 2 * m;
    const int64_t start = n == 0 ? 0 : 2 * t0 * m + n;
    int64_t rem = start % den;
    const int64_t major = major0 + t0, minor = minor0 + minorDir * (start / den);
    int64_t at = xMajor ? minor * kScreenWidth + major : major * kScreenWidth + minor;
    const int64_t majorStep = xMajor ? 1 : kScreenWidth, minorStep = minorDir * (xMajor ? kScreenWidth : 1);
    for (int64_t t = t0; t <= t1; ++t) {
        out.push_back(at);
        rem += grow;
        const bool carry = rem >= den;
        rem = carry ? rem - den : rem;
        at += carry ? majorStep + minorStep : majorStep;
    }
    return out;
}

struct Line {
    int x1, y1, x2, y2;
};

std::string describe(const Line& l) {
    return std::to_string(l.x1) + "," + std::to_string(l.y1) + " - " + std::to_string(l.x2) + "," + std::to_string(l.y2);
}

// Draws each line and checks it set exactly the reference's pixels: the listed
// ones are checked and cleared at once, and the layer is checked clear after each
// batch of lines (a stray pixel is then traced to its line). Returns the number of
// lines that differed.
int mismatches(const std::vector<Line>& lines, const char* family) {
    auto layer = std::make_unique<Layer>();
    layer->fill(0);
    const auto clear = [&] { return std::all_of(layer->begin(), layer->end(), [](uint8_t p) { return p == 0; }); };
    int bad = 0;
    auto fail = [&](const Line& l) {
        if (++bad <= 5) ADD_FAILURE() << family << ": " << describe(l);
    };
    constexpr size_t kBatch = 32;
    for (size_t first = 0; first < lines.size(); first += kBatch) {
        const size_t last = std::min(lines.size(), first + kBatch);
        for (size_t i = first; i < last; ++i) {
            const Line& l = lines[i];
            drawLine(*layer, l.x1, l.y1, l.x2, l.y2, 200);
            bool same = true;
            for (int64_t at : carriedLine(l.x1, l.y1, l.x2, l.y2)) {
                same = same && (*layer)[static_cast<size_t>(at)] == 200;
                (*layer)[static_cast<size_t>(at)] = 0;
            }
            if (!same) fail(l);
        }
        if (clear()) continue;
        for (size_t i = first; i < last; ++i) {  // find the line that set a stray pixel
            const Line& l = lines[i];
            layer->fill(0);
            drawLine(*layer, l.x1, l.y1, l.x2, l.y2, 200);
            for (int64_t at : carriedLine(l.x1, l.y1, l.x2, l.y2)) (*layer)[static_cast<size_t>(at)] = 0;
            if (!clear()) fail(l);
        }
        layer->fill(0);
    }
    return bad;
}

// The longest lines, n = 65535 (den = 131070, the smallest gap), at slopes from flat
// to diagonal, placed so that the whole walk of 320 (or 200) steps crosses the
// layer; both axes, both minor directions, both end orders.
std::vector<Line> longestLines(Dice& d, int count) {
    std::vector<Line> l;
    for (int i = 0; static_cast<int>(l.size()) < count; ++i) {
        const int64_t major0 = -32768 + d.range(0, 3), major1 = 32767 - d.range(0, 3), n = major1 - major0;
        const int64_t m = i % 3 == 0 ? d.range(0, static_cast<int>(n))
                                     : (i % 3 == 1 ? d.range(static_cast<int>(n) - 600, static_cast<int>(n)) : d.range(0, 700));
        // The line passes through the pixel at major coordinate p, minor q, on the layer.
        const bool xMajor = i % 2 == 0;
        const int64_t p = xMajor ? d.range(0, kScreenRight) : d.range(0, kScreenBottom);
        const int64_t q = xMajor ? d.range(0, kScreenBottom) : d.range(0, kScreenRight);
        const int64_t dir = d.next() % 2 ? 1 : -1;
        const int64_t minor0 = q - dir * ((2 * (p - major0) * m + n) / (2 * n)), minor1 = minor0 + dir * m;
        if (minor0 < -32768 || minor0 > 32767 || minor1 < -32768 || minor1 > 32767) continue;
        Line line = xMajor ? Line{static_cast<int>(major0), static_cast<int>(minor0), static_cast<int>(major1),
                                  static_cast<int>(minor1)}
                           : Line{static_cast<int>(minor0), static_cast<int>(major0), static_cast<int>(minor1),
                                  static_cast<int>(major1)};
        if (d.next() % 2) std::swap(line.x1, line.x2), std::swap(line.y1, line.y2);
        l.push_back(line);
    }
    return l;
}

// Lines whose first walked step t0 makes s = 2 t0 m + n land within a few units of
// 2^21, where the start takes one division or two: the line starts off the layer
// (major0 = -t0) and passes onto it at column or row 0.
std::vector<Line> startBoundLines(Dice& d, int count) {
    std::vector<Line> l;
    constexpr int64_t kLimit = int64_t{1} << 21;
    while (static_cast<int>(l.size()) < count) {
        const int64_t n = d.range(400, 65535), m = d.range(1, static_cast<int>(n));
        const int64_t t0 = (kLimit - n) / (2 * m) + d.range(-2, 2);
        if (t0 <= 0 || t0 > n) continue;
        const bool xMajor = d.next() % 2;
        const int64_t dir = d.next() % 2 ? 1 : -1;
        const int64_t major0 = -t0, q = xMajor ? d.range(0, kScreenBottom) : d.range(0, kScreenRight);
        const int64_t minor0 = q - dir * (2 * t0 * m + n) / (2 * n);
        const int64_t major1 = major0 + n, minor1 = minor0 + dir * m;
        if (minor0 < -32768 || minor0 > 32767 || minor1 < -32768 || minor1 > 32767) continue;
        l.push_back(xMajor ? Line{static_cast<int>(major0), static_cast<int>(minor0), static_cast<int>(major1),
                                  static_cast<int>(minor1)}
                           : Line{static_cast<int>(minor0), static_cast<int>(major0), static_cast<int>(minor1),
                                  static_cast<int>(major1)});
    }
    return l;
}

// Every short line from points on, just inside and just outside the layer's
// corners and edges (both ends on the layer, one, or none): all ends within 6.
std::vector<Line> shortLinesAtTheEdges() {
    const int xs[] = {-1, 0, 1, 160, 318, 319, 320};
    const int ys[] = {-1, 0, 1, 100, 198, 199, 200};
    std::vector<Line> l;
    for (int x : xs)
        for (int y : ys)
            for (int dx = -6; dx <= 6; ++dx)
                for (int dy = -6; dy <= 6; ++dy) l.push_back({x, y, x + dx, y + dy});
    return l;
}

// Any ends: the whole 16-bit range and beyond it (wrapped first), ends on the
// layer with the other anywhere, marker-sized lines all over.
std::vector<Line> wildLines(Dice& d, int count) {
    std::vector<Line> l;
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
            case 0: l.push_back({d.any16(), d.any16(), d.any16(), d.any16()}); break;
            case 1:
                l.push_back({d.range(-70000, 70000), d.range(-70000, 70000), d.range(-70000, 70000),
                             d.range(-70000, 70000)});
                break;
            case 2: l.push_back({d.range(0, kScreenRight), d.range(0, kScreenBottom), d.any16(), d.any16()}); break;
            default: {
                const int x = d.range(-20, 340), y = d.range(-20, 220);
                l.push_back({x, y, x + d.range(-60, 60), y + d.range(-60, 60)});
            }
        }
    }
    return l;
}

TEST(LineSteps, TheCasesReachTheBounds) {
    // Walks of the full width and height among the longest lines, and starts on
    // both sides of 2^21.
    Dice d(21);
    int full = 0;
    for (const Line& l : longestLines(d, 2000)) full += carriedLine(l.x1, l.y1, l.x2, l.y2).size() >= 200;
    EXPECT_GT(full, 1000);
    int one = 0, two = 0;
    for (const Line& l : startBoundLines(d, 2000)) {
        const int64_t dx = std::llabs(int64_t{l.x2} - l.x1), dy = std::llabs(int64_t{l.y2} - l.y1);
        const int64_t n = std::max(dx, dy), m = std::min(dx, dy);
        const int64_t major0 = std::min(dx >= dy ? l.x1 : l.y1, dx >= dy ? l.x2 : l.y2);
        (2 * -major0 * m + n < (int64_t{1} << 21) ? one : two)++;
    }
    EXPECT_GT(one, 500);
    EXPECT_GT(two, 500);
}

TEST(LineSteps, FixedPointWalkSetsTheCarriedWalksPixels) {
    Dice d(22);
    EXPECT_EQ(mismatches(longestLines(d, 20000), "longest lines"), 0);
    EXPECT_EQ(mismatches(startBoundLines(d, 20000), "starts at 2^21"), 0);
    EXPECT_EQ(mismatches(shortLinesAtTheEdges(), "short lines at the edges"), 0);
    EXPECT_EQ(mismatches(wildLines(d, 40000), "wild"), 0);
}

}  // namespace
}  // namespace vx
