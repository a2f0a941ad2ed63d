/*
 * Works out periodic boundaries from the clock on each query, with nothing running in between. Of
 * the queries only pending changes a timer, by recording how many boundaries it has reported.
 */
#include "platform/tick_timer.h"

#include <chrono>
#include <utility>

namespace vx {

namespace {
constexpr int64_t kNanosPerSecond = 1000000000;
}

NanoClock steadyClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

// start_ reads clock_ because the parameter has been moved from by then, so clock_ must stay
// declared before start_.
PeriodicTimer::PeriodicTimer(NanoClock clock, int64_t numerator, int64_t denominator)
    : clock_(std::move(clock)), numerator_(numerator), denominator_(denominator), start_(clock_()) {}

// Exact rational arithmetic in 128 bits: no drift however long the game runs.
int64_t PeriodicTimer::boundariesPassed(int64_t t) const {
    if (t <= start_) return 0;
    // In 64 bits, elapsed * 1193181 would overflow after about two hours.
    __int128 elapsed = t - start_;
    return static_cast<int64_t>(elapsed * denominator_ / (static_cast<__int128>(numerator_) * kNanosPerSecond));
}

int64_t PeriodicTimer::timeOfBoundary(int64_t k) const {
    __int128 span = static_cast<__int128>(k) * numerator_ * kNanosPerSecond;
    // Rounds up: retrace 1 falls at 14285715 ns, where boundariesPassed gives 1; at 14285714 it
    // still gives 0.
    return start_ + static_cast<int64_t>((span + denominator_ - 1) / denominator_);
}

bool PeriodicTimer::pending() {
    int64_t k = boundariesPassed(clock_());
    if (k <= consumed_) return false;
    consumed_ = k;
    return true;
}

int64_t PeriodicTimer::nextBoundaryAfterNow() const { return timeOfBoundary(boundariesPassed(clock_()) + 1); }

int64_t PeriodicTimer::firstBoundaryFrom(int64_t t) const {
    // A t before the start gives k = 0, and so start_ itself.
    const int64_t k = boundariesPassed(t);
    return timeOfBoundary(k) >= t ? timeOfBoundary(k) : timeOfBoundary(k + 1);
}

void setClockRate(const ClockRate& want, ClockRate& rate, PeriodicTimer& tick, PeriodicTimer& retrace) {
    if (want == rate || want.num <= 0 || want.den <= 0) return;
    rate = want;
    // A rate of 2/1 doubles the denominator, which halves the period.
    tick = PeriodicTimer(steadyClock(), kTickNumerator * want.den, kTickDenominator * want.num);
    retrace = PeriodicTimer(steadyClock(), kRetraceNumerator * want.den, kRetraceDenominator * want.num);
}

}  // namespace vx
