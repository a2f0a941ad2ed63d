// Fuzz target: one sound file through the WAV loading path: read from the data
// folder as a sound is (at most 2 MB), decoded by SDL and converted to the
// format the sound output plays.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vx;
    fuzz::enterEmptyScratch();
    fuzz::writeFile("x.wav", data, size);
    std::string bytes;
    if (readFileNoCase("X.WAV", kMaxWaveFileBytes, bytes) != FileFault::None) return 0;
    const WaveSound w = decodeWave(bytes, kPlayRate, kPlayChannels);
    if (!w.ok) {
        if (w.reason.empty()) fuzz::finding("a failed decode gave no reason");
        if (!w.samples.empty()) fuzz::finding("a failed decode kept samples");
        return 0;
    }
    if (w.rate <= 0 || w.channels <= 0 || w.bits <= 0) fuzz::finding("a decoded sound without rate, channels or bits");
    if (w.samples.size() % kPlayChannels != 0) fuzz::finding("converted samples that are not whole frames");
    return 0;
}
