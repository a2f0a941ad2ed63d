#include "platform/wave_file.h"

#include <SDL.h>

#include <cstring>
#include <limits>

namespace vx {

WaveSound decodeWave(const std::string& bytes, int outRate, int outChannels) {
    WaveSound w;
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        w.reason = "too large";
        return w;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        w.reason = SDL_GetError();
        return w;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        w.reason = SDL_GetError();
        return w;
    }
    w.rate = spec.freq;
    w.channels = spec.channels;
    w.bits = SDL_AUDIO_BITSIZE(spec.format);
    const int frameBytes = spec.channels * (w.bits / 8);
    w.frames = frameBytes > 0 ? length / static_cast<Uint32>(frameBytes) : 0;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, static_cast<Uint8>(outChannels),
                          outRate) < 0) {
        w.reason = SDL_GetError();
        SDL_FreeWAV(buffer);
        return w;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    if (length > 0) std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        w.reason = SDL_GetError();
        return w;
    }
    const std::size_t out = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
    w.samples.resize(out / 2);
    if (!w.samples.empty()) std::memcpy(w.samples.data(), work.data(), w.samples.size() * 2);
    w.ok = true;
    return w;
}

}  // namespace vx
