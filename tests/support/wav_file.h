// Small WAV files for the sound tests: 22,050 Hz, 16-bit, mono.
#pragma once

#include <string>

namespace vx::test {

// A square wave of the given number of samples at the given amplitude.
std::string squareWav(int samples, int amplitude);

}  // namespace vx::test
