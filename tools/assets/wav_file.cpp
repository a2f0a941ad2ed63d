/*
 * Builds a complete sound file in memory, header first and then the samples, and writes it to disk
 * in one go.
 */
#include "wav_file.h"

#include <fstream>
#include <stdexcept>

#include "synth.h"

namespace vxa {

namespace {

// Shifting the bytes out, low one first, gives the same file whatever the machine's own byte
// order.
void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

}  // namespace

std::string wavBytes(const std::vector<int16_t>& samples) {
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    constexpr uint32_t rate = synth::kRate, channels = 1, bits = 16;
    std::string s = "RIFF";
    // This size leaves out the first 8 bytes: 100 samples give data = 200, 236 here and a 244-byte
    // file.
    put32(s, 36 + data);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, channels);
    put32(s, rate);
    put32(s, rate * channels * bits / 8);
    put16(s, channels * bits / 8);
    put16(s, bits);
    s += "data";
    put32(s, data);
    for (int16_t v : samples) put16(s, static_cast<uint16_t>(v));
    return s;
}

void writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << wavBytes(samples);
    // A failed open shows up here too, since the stream stays in its failed state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace vxa
