#include "platform/wave_file.h"

#include <SDL.h>

#include <cstring>
#include <limits>
#include <string>

namespace vx {

namespace {

uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

void putLe32(std::string& b, std::size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k));
}

// SDL allocates each chunk at the length its header declares before reading
// it, so a few bytes declaring a chunk of gigabytes make it ask for gigabytes.
// A declared length past the end of the file is cut to the bytes there (SDL
// decodes a cut data chunk as far as it goes, so a sound plays the same).
// SDL also takes a file that starts at "WAVE" with no RIFF header: its chunks
// start right after those four bytes.
std::string withChunksInFile(std::string b) {
    std::size_t at = 0;
    if (b.size() >= 12 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WAVE") == 0) {
        if (le32(b, 4) > b.size() - 8) putLe32(b, 4, static_cast<uint32_t>(b.size() - 8));
        at = 12;
    } else if (b.size() >= 4 && b.compare(0, 4, "WAVE") == 0) {
        at = 4;
    } else {
        return b;
    }
    while (at + 8 <= b.size()) {
        const std::size_t room = b.size() - at - 8;
        const uint32_t length = le32(b, at + 4);
        if (length > room) {
            putLe32(b, at + 4, static_cast<uint32_t>(room));
            break;
        }
        at += 8 + length + (length & 1u);
    }
    return b;
}

// SDL casts float samples to integers after testing them against full scale,
// which a NaN passes untested (undefined behaviour), and its rate conversion
// can turn samples far beyond full scale into infinities and those into NaNs.
// Float samples are brought into -1..1 first, a NaN to 0: what SDL would make
// of any sample in range is unchanged.
void tameFloats(Uint8* buffer, Uint32 length, SDL_AudioFormat format) {
    if (!SDL_AUDIO_ISFLOAT(format) || SDL_AUDIO_BITSIZE(format) != 32) return;
    const bool big = SDL_AUDIO_ISBIGENDIAN(format);
    for (Uint32 at = 0; at + 4 <= length; at += 4) {
        Uint8* p = buffer + at;
        const uint32_t bits = big ? uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]
                                  : uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        float v;
        std::memcpy(&v, &bits, 4);
        const float tamed = v != v ? 0.0f : v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
        if (tamed == v) continue;
        uint32_t out;
        std::memcpy(&out, &tamed, 4);
        for (int k = 0; k < 4; ++k) p[big ? 3 - k : k] = static_cast<Uint8>(out >> (8 * k));
    }
}

}  // namespace

WaveSound decodeWave(const std::string& file, int outRate, int outChannels) {
    WaveSound w;
    if (file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        w.reason = "too large";
        return w;
    }
    const std::string bytes = withChunksInFile(file);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        w.reason = SDL_GetError();
        return w;
    }
    SDL_AudioSpec source{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &source, &buffer, &length)) {
        w.reason = SDL_GetError();
        return w;
    }
    w.rate = source.freq;
    w.channels = source.channels;
    w.bits = SDL_AUDIO_BITSIZE(source.format);
    const int frameBytes = source.channels * (w.bits / 8);
    w.frames = frameBytes > 0 ? length / static_cast<Uint32>(frameBytes) : 0;
    // A cut data chunk may end inside a frame; SDL's conversion steps then work
    // on misaligned samples. Only whole frames are converted.
    length = static_cast<Uint32>(w.frames * frameBytes);

    if (length == 0 || w.frames == 0) {
        w.reason = "it holds no samples";
        SDL_FreeWAV(buffer);
        return w;
    }
    // The conversion's buffer grows with the playing time; a file of a few
    // samples a second could ask for gigabytes.
    if (w.rate > kMaxWaveRate) {
        w.reason = "its rate of " + std::to_string(w.rate) + " Hz is over " + std::to_string(kMaxWaveRate) + " Hz";
        SDL_FreeWAV(buffer);
        return w;
    }
    if (w.rate <= 0 || w.frames / w.rate >= kMaxWaveDecodeSeconds) {
        w.reason = "it plays for " + std::to_string(w.rate > 0 ? w.frames / w.rate : 0) + " s or more";
        SDL_FreeWAV(buffer);
        return w;
    }
    tameFloats(buffer, length, source.format);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_S16SYS, static_cast<Uint8>(outChannels),
                          outRate) < 0) {
        w.reason = SDL_GetError();
        SDL_FreeWAV(buffer);
        return w;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        w.reason = SDL_GetError();
        return w;
    }
    // Whole frames only: SDL may hand back a last frame cut short.
    const std::size_t out = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / 2;
    w.samples.resize(out - out % static_cast<std::size_t>(outChannels));
    if (!w.samples.empty()) std::memcpy(w.samples.data(), work.data(), w.samples.size() * 2);
    w.ok = true;
    return w;
}

}  // namespace vx
