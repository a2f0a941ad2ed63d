// A periodic event on a clock: the timer tick (65536/1193181 s) and the
// vertical retrace (1/70 s) are both boundaries at start + k * period.
#pragma once

#include <cstdint>
#include <functional>

namespace vx {

// Nanoseconds on a monotonic clock; tests pass a clock they move by hand.
using NanoClock = std::function<int64_t()>;

NanoClock steadyClock();

class PeriodicTimer {
public:
    // Boundaries every numerator/denominator seconds from the clock's time now.
    PeriodicTimer(NanoClock clock, int64_t numerator, int64_t denominator);

    // True once per boundary passed since it last returned true: boundaries that
    // pass while nobody asks count as one (a single pending flag, as the timer
    // interrupt sets it).
    bool pending();
    // Clock time of the first boundary strictly after now.
    int64_t nextBoundaryAfterNow() const;
    // Clock time of the first boundary at or after t.
    int64_t firstBoundaryFrom(int64_t t) const;
    int64_t now() const { return clock_(); }

private:
    int64_t boundariesPassed(int64_t t) const;  // whole periods from start to t
    int64_t timeOfBoundary(int64_t k) const;    // first nanosecond at or after boundary k

    NanoClock clock_;
    int64_t numerator_, denominator_;
    int64_t start_;
    int64_t consumed_ = 0;
};

// The standard PC timer tick, about 18.2 per second.
inline constexpr int64_t kTickNumerator = 65536;
inline constexpr int64_t kTickDenominator = 1193181;
// The 320x200 display's refresh.
inline constexpr int64_t kRetraceNumerator = 1;
inline constexpr int64_t kRetraceDenominator = 70;

// How fast the game's clock runs against real time: num/den (1/1 is real time).
// The tick and the retrace both run at this rate; nothing else changes.
struct ClockRate {
    int num = 1, den = 1;
    bool operator==(const ClockRate&) const = default;
};

// A host's tick and retrace timers set to run at want: both start again from
// now at their new period, and rate follows. A rate already set, or one that is
// not a rate, changes nothing.
void setClockRate(const ClockRate& want, ClockRate& rate, PeriodicTimer& tick, PeriodicTimer& retrace);

}  // namespace vx
