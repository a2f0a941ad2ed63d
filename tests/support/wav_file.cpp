/*
 * Builds a WAV file in memory, writing each header number low byte first whatever the machine's
 * own byte order.
 */
#include "support/wav_file.h"

#include <cstdint>

namespace vx::test {

namespace {

void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

}  // namespace

std::string squareWav(int samples, int amplitude) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
    std::string s = "RIFF";
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);          // PCM
    put16(s, 1);          // mono
    put32(s, 22050);
    put32(s, 22050 * 2);  // bytes a second
    put16(s, 2);          // bytes a sample
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    // The sign flips every 25 samples, starting negative: samples 0 to 24 are -amplitude, 25 to 49
    // +amplitude, so a cycle takes 50 samples.
    for (int i = 0; i < samples; ++i) put16(s, static_cast<uint16_t>((i / 25) % 2 ? amplitude : -amplitude));
    return s;
}

}  // namespace vx::test
