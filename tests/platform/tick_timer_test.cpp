#include <gtest/gtest.h>

#include "platform/tick_timer.h"

namespace vx {
namespace {

// Tick k falls at k * 65536/1193181 s: the first whole nanosecond at or after it.
constexpr int64_t tickAt(int64_t k) { return (k * 65536 * 1000000000 + 1193180) / 1193181; }
constexpr int64_t kMs = 1000000;

struct FakeClock {
    int64_t t = 1000;
    NanoClock clock() {
        return [this] { return t; };
    }
};

TEST(PeriodicTimer, TrueOncePerTickAndTicksDoNotAccumulate) {
    FakeClock c;
    PeriodicTimer timer(c.clock(), kTickNumerator, kTickDenominator);
    struct Step {
        int64_t at;  // nanoseconds after the start
        bool pending;
    } steps[] = {
        {0, false},
        {tickAt(1) - 1, false},
        {tickAt(1), true},
        {tickAt(1), false},  // consumed
        {tickAt(1) + 10 * kMs, false},
        // A frame overruns three ticks: the next starts at once...
        {tickAt(4) + 27 * kMs, true},
        // ...and the one after waits for a fresh tick.
        {tickAt(4) + 28 * kMs, false},
        {tickAt(5) - 1, false},
        {tickAt(5), true},
        {tickAt(5) + 1, false},
    };
    for (const Step& s : steps) {
        c.t = 1000 + s.at;
        EXPECT_EQ(timer.pending(), s.pending) << s.at;
    }
}

TEST(PeriodicTimer, BoundariesStayExactOverLongRuns) {
    FakeClock c;
    c.t = -5;  // any clock origin
    PeriodicTimer timer(c.clock(), kTickNumerator, kTickDenominator);
    // 1193181 ticks take exactly 65536 seconds.
    c.t = -5 + 65536LL * 1000000000 - 1;
    EXPECT_TRUE(timer.pending());
    EXPECT_EQ(timer.nextBoundaryAfterNow(), -5 + 65536LL * 1000000000);
    c.t += 1;
    EXPECT_TRUE(timer.pending());
    EXPECT_FALSE(timer.pending());
}

TEST(PeriodicTimer, NextBoundaryIsStrictlyAfterNowAndFirstBoundaryFromIsAtOrAfter) {
    FakeClock c;
    PeriodicTimer retrace(c.clock(), kRetraceNumerator, kRetraceDenominator);
    // Retrace k at k/70 s: 14285714.29 ns, 28571428.57 ns, ...
    struct Case {
        int64_t at, next, first;  // next: after now; first: from that time on
    } cases[] = {
        {0, 14285715, 0},
        {1, 14285715, 14285715},
        {14285714, 14285715, 14285715},
        {14285715, 28571429, 14285715},  // on a boundary: the one after it, and that one
        {14285716, 28571429, 28571429},
        {999999999, 1000000000, 1000000000},
        {1000000000, 1014285715, 1000000000},
    };
    for (const Case& k : cases) {
        c.t = 1000 + k.at;
        EXPECT_EQ(retrace.nextBoundaryAfterNow(), 1000 + k.next) << k.at;
        EXPECT_EQ(retrace.firstBoundaryFrom(1000 + k.at), 1000 + k.first) << k.at;
    }
    EXPECT_EQ(retrace.firstBoundaryFrom(993), 1000);  // before the start: the start itself
}

}  // namespace
}  // namespace vx
