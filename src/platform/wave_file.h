// Sound files: RIFF/WAVE decoded by SDL and converted to the format the sound
// output plays. The mixer loads every sound through it, and the checker and the
// fuzzer read sound files with it; it needs no audio device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// A sound file above this size is not a sound of the game.
inline constexpr std::size_t kMaxWaveFileBytes = 2 * 1024 * 1024;
// Longer sounds are not the game's (the checker warns).
inline constexpr int kMaxWaveSeconds = 10;
// Sounds of this length or more are not decoded at all.
inline constexpr int kMaxWaveDecodeSeconds = 60;
// SDL's resampler sizes its work in int arithmetic that overflows for rates
// of millions of samples a second; a sound file's rate lies in this range.
inline constexpr int kMaxWaveRate = 384000;
// The format the sound output asks the device for: samples per second and
// channels (a device may open with others; the mixer converts to its own).
inline constexpr int kPlayRate = 22050;
inline constexpr int kPlayChannels = 2;

struct WaveSound {
    bool ok = false;
    std::string reason;  // why the bytes are not a sound, when !ok
    // As recorded.
    int rate = 0, channels = 0, bits = 0;
    int64_t frames = 0;  // samples per channel
    // Converted: signed 16-bit native-endian samples, outChannels interleaved, at outRate.
    std::vector<int16_t> samples;
};

// Decodes bytes (a whole file) and converts the sound to outRate samples per
// second on outChannels channels. Chunk lengths past the end of the file count
// to its end.
WaveSound decodeWave(const std::string& bytes, int outRate, int outChannels);

}  // namespace vx
