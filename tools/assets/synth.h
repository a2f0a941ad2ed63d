// Building blocks of the bundled sounds, all in integer arithmetic so that a
// rebuild gives the same bytes on every machine and compiler: oscillators on a
// 32-bit phase, fixed-seed noise, one-pole and state-variable filters, and
// envelopes made of products and quotients. Samples are Q16 (65536 is full
// scale) until a sound is brought to its level and cut to 16 bits.
#pragma once

#include <cstdint>
#include <vector>

namespace vxa::synth {

inline constexpr int kRate = 22050;  // samples per second
inline constexpr int kOne = 65536;    // full scale and unity gain, Q16

using Signal = std::vector<int32_t>;

// Samples in `ms` milliseconds.
constexpr int samplesIn(int ms) { return ms * kRate / 1000; }

// sin(2 pi phase / 2^32) in Q16.
int32_t sine(uint32_t phase);

// The phase step of a tone of `milliHz` thousandths of a hertz.
uint32_t phaseStep(int64_t milliHz);

// Fixed-seed white noise, -65536..65535.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    int32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int32_t>(state >> 15) - kOne;
    }
};

// A one-pole low-pass; `cutoffHz` sets how fast it follows (may change per sample).
struct LowPass {
    int64_t y = 0;
    int32_t step(int32_t x, int cutoffHz);
};

// A state-variable filter: low, band and high outputs of one step.
struct Svf {
    int64_t low = 0, band = 0;
    struct Out {
        int32_t low, band, high;
    };
    // `damping` in Q16: kOne is broad, small values ring.
    Out step(int32_t x, int centreHz, int32_t damping);
};

// A tone whose frequency each sample is given by the caller; keeps its phase.
struct Oscillator {
    uint32_t phase = 0;
    int32_t sine(int64_t milliHz) {
        const int32_t s = synth::sine(phase);
        phase += phaseStep(milliHz);
        return s;
    }
};

// Envelope shapes over n of total samples, Q16.
// (1 - n/total)^power: ends at 0, the larger the power the sharper the fall.
int32_t fallTo0(int n, int total, int power);
// 1 / (1 + n/halfSamples): halves after halfSamples, a long soft tail.
int32_t hyperbolic(int n, int halfSamples);
// Rises from 0 to full over `samples` samples (a raised curve, no click).
int32_t rise(int n, int samples);

// A soft clip: x/(1 + |x|) in Q16, near x for small x and never past full scale.
int32_t softClip(int32_t x);

// a * b in Q16.
inline int32_t mul(int64_t a, int64_t b) { return static_cast<int32_t>((a * b) / kOne); }

// Adds b into a from sample `at` on, growing a if b runs past its end.
void mixInto(Signal& a, const Signal& b, int at = 0);

// Brought to the peak `peak` (of 32767) and cut to 16 bits; the last
// milliseconds fade out so no sound ends on a click.
std::vector<int16_t> toPcm(const Signal& s, int peak);

}  // namespace vxa::synth
