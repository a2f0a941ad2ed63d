/*
 * Integer routines that turn phases, sample counts and raw samples into Q16 waves, filter outputs
 * and envelopes. Products are widened to 64 bits before being divided back to Q16. The filters
 * carry state between calls, so a signal's samples must pass through one in order. Signals are
 * summed unclipped by mixInto, and toPcm scales the result to 16 bits last.
 */
#include "synth.h"

#include <algorithm>
#include <cstdlib>

namespace vxa::synth {

namespace {

// sin(pi/2 t) for t in 0..2^30 (0..1), Q30: its Taylor series to the ninth
// power, whose first dropped term is below 4e-6 over the quarter turn.
int64_t quarterSine(int64_t t) {
    constexpr int64_t c1 = 1686629713, c3 = 693598668, c5 = 85569306, c7 = 5026995, c9 = 172272;
    const int64_t t2 = (t * t) >> 30;
    int64_t r = c7 - ((t2 * c9) >> 30);
    r = c5 - ((t2 * r) >> 30);
    r = c3 - ((t2 * r) >> 30);
    r = c1 - ((t2 * r) >> 30);
    return (t * r) >> 30;
}

}  // namespace

int32_t sine(uint32_t phase) {
    // The top two bits pick the quarter turn: odd quarters run the curve backwards, the last two
    // negate it. Phase 1 << 30 thus reads t = 2^30 and gives 65536.
    const uint32_t quadrant = phase >> 30;
    const int64_t f = phase & 0x3FFFFFFFu;
    const int64_t s = quarterSine(quadrant & 1u ? (int64_t{1} << 30) - f : f);
    const int32_t q16 = static_cast<int32_t>((s + (1 << 13)) >> 14);
    return quadrant & 2u ? -q16 : q16;
}

uint32_t phaseStep(int64_t milliHz) {
    return static_cast<uint32_t>((milliHz << 32) / (int64_t{kRate} * 1000));
}

int32_t LowPass::step(int32_t x, int cutoffHz) {
    // The pole's pull per sample, 2 pi fc / rate in Q16, at most 1.
    const int64_t pull = std::min<int64_t>(kOne, int64_t{cutoffHz} * 186746 / 10000);
    // From 3510 Hz up the pull is clamped to kOne and y becomes x.
    y += (x - y) * pull / kOne;
    return static_cast<int32_t>(y);
}

Svf::Out Svf::step(int32_t x, int centreHz, int32_t damping) {
    // f = 2 sin(pi fc / rate), Q16.
    const int64_t f = 2 * int64_t{sine(phaseStep(int64_t{centreHz} * 1000) / 2)};
    // Order matters: low takes the previous band, high the new low, band the new high.
    low += f * band / kOne;
    const int64_t high = x - low - damping * band / kOne;
    band += f * high / kOne;
    return {static_cast<int32_t>(low), static_cast<int32_t>(band), static_cast<int32_t>(high)};
}

int32_t fallTo0(int n, int total, int power) {
    if (n >= total) return 0;
    // For n = 50 of 100 and power 2, r is 32768 and v goes 65536, 32768, 16384.
    const int64_t r = int64_t{total - n} * kOne / total;
    int64_t v = kOne;
    for (int i = 0; i < power; ++i) v = v * r / kOne;
    return static_cast<int32_t>(v);
}

int32_t hyperbolic(int n, int halfSamples) {
    return static_cast<int32_t>(int64_t{kOne} * halfSamples / (halfSamples + n));
}

int32_t rise(int n, int samples) {
    // This return also keeps samples = 0 from reaching the division.
    if (n >= samples) return kOne;
    const int64_t t = int64_t{n} * kOne / samples;
    return static_cast<int32_t>(t * t / kOne * (3 * kOne - 2 * t) / kOne);
}

int32_t softClip(int32_t x) {
    return static_cast<int32_t>(int64_t{x} * kOne / (kOne + std::abs(int64_t{x})));
}

void mixInto(Signal& a, const Signal& b, int at) {
    // A negative at would wrap to a huge index in the cast.
    if (a.size() < b.size() + static_cast<size_t>(at)) a.resize(b.size() + static_cast<size_t>(at), 0);
    for (size_t i = 0; i < b.size(); ++i) a[i + static_cast<size_t>(at)] += b[i];
}

std::vector<int16_t> toPcm(const Signal& s, int peak) {
    // Starting at 1 keeps an all-zero signal from dividing by zero below.
    int64_t top = 1;
    for (int32_t v : s) top = std::max<int64_t>(top, std::abs(int64_t{v}));
    const int fadeIn = samplesIn(1), fadeOut = samplesIn(6);
    const int n = static_cast<int>(s.size());
    std::vector<int16_t> pcm(s.size());
    for (int i = 0; i < n; ++i) {
        int64_t v = int64_t{s[i]} * peak;
        if (i < fadeIn) v = v * i / fadeIn;
        // The last sample is multiplied by 0, so the sound ends on silence.
        if (n - 1 - i < fadeOut) v = v * (n - 1 - i) / fadeOut;
        // Rounded to the nearest step, halves away from zero.
        const int64_t q = (2 * v + (v < 0 ? -top : top)) / (2 * top);
        pcm[i] = static_cast<int16_t>(std::clamp<int64_t>(q, -32767, 32767));
    }
    return pcm;
}

}  // namespace vxa::synth
