// The sound file format the game loads: RIFF/WAVE, PCM, 16-bit, mono, 22,050 Hz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxa {

// The whole file: the 44-byte header and the samples, little-endian.
std::string wavBytes(const std::vector<int16_t>& samples);
void writeWav(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace vxa
