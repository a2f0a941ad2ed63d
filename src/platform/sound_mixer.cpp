/*
 * Decodes sound files into memory and plays them on numbered SDL_mixer channels. open comes first,
 * because it learns the device's rate and channel count that load decodes to; load, play and stop
 * do nothing before it. Mute, volume and the held state are remembered while the device is closed
 * and take effect after it opens.
 */
#include "platform/sound_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <iostream>

#include "platform/files.h"
#include "platform/wave_file.h"

namespace vx {

namespace {

Mix_Chunk* chunkOf(void* p) { return static_cast<Mix_Chunk*>(p); }

// Scales a percentage to SDL_mixer's 0..128, so 50 gives 64; values outside 0..100 are clamped
// first.
int mixLevel(int percent) { return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100; }

}  // namespace

SoundMixer::SoundMixer(const SoundSettings& settings) : settings_(settings) {
    settings_.volume = std::clamp(settings_.volume, 0, 100);
}

SoundMixer::~SoundMixer() { close(); }

bool SoundMixer::open(int voices) {
    // A failed attempt also returns here, so it is neither retried nor reported again; close
    // clears triedOpen_ only after a successful open.
    if (open_ || triedOpen_) return open_;
    triedOpen_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "vantorix: no sound (" << SDL_GetError() << "); the game plays on without it\n";
        return false;
    }
    // The device may differ in rate and channels (the sounds are converted to
    // them); its samples are signed 16-bit, as the sounds are decoded.
    if (Mix_OpenAudioDevice(kPlayRate, AUDIO_S16SYS, kPlayChannels, kMixBufferSamples, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        std::cerr << "vantorix: no sound (" << Mix_GetError() << "); the game plays on without it\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate_, &format, &channels_) == 0 || format != AUDIO_S16SYS || rate_ <= 0 || channels_ <= 0) {
        std::cerr << "vantorix: no sound (the device plays no 16-bit samples); the game plays on without it\n";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    voices_ = Mix_AllocateChannels(voices);
    open_ = true;
    // Must follow open_ = true, as applyVolume does nothing on a closed mixer.
    applyVolume();
    return true;
}

void SoundMixer::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    // Frees the chunks but not their samples, which go with chunks_.clear() once no voice can read
    // them.
    for (auto& [slot, loaded] : chunks_) Mix_FreeChunk(chunkOf(loaded.chunk));
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    triedOpen_ = false;
}

void SoundMixer::load(int sound, const std::string& name) {
    if (!open_) return;
    if (auto it = chunks_.find(sound); it != chunks_.end()) {
        // Halts the voices playing it before its samples go.
        Mix_FreeChunk(chunkOf(it->second.chunk));
        chunks_.erase(it);
    }
    std::string bytes;
    if (readFileNoCase(name, kMaxWaveFileBytes, bytes) != FileFault::None) return;
    WaveSound w = decodeWave(bytes, rate_, channels_);
    if (!w.ok || w.samples.empty()) return;
    Loaded loaded{nullptr, std::move(w.samples)};
    // The chunk points into the vector's heap buffer, which stays put when loaded is moved into
    // the map. Resizing samples later could leave that pointer dangling.
    loaded.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(loaded.samples.data()),
                                     static_cast<Uint32>(loaded.samples.size() * sizeof(int16_t)));
    if (loaded.chunk) chunks_.emplace(sound, std::move(loaded));
}

void SoundMixer::play(int sound, int voice, int pan, int gain) {
    if (!open_ || voice < 0 || voice >= voices_) return;
    const auto it = chunks_.find(sound);
    if (it == chunks_.end()) return;
    // Balance: the far side at full level, the near side lowered toward silence.
    const int p = std::clamp(pan, -100, 100);
    // At pan -50 left stays 255 and right becomes 255 * 50 / 100 = 127; at pan 100 left is 0.
    const Uint8 left = static_cast<Uint8>(p <= 0 ? 255 : 255 * (100 - p) / 100);
    const Uint8 right = static_cast<Uint8>(p >= 0 ? 255 : 255 * (100 + p) / 100);
    Mix_SetPanning(voice, left, right);
    Mix_Volume(voice, mixLevel(gain));
    if (Mix_PlayChannel(voice, chunkOf(it->second.chunk), 0) < 0) return;
    ++started_;
    // A sound started during a hold waits at its beginning until setHeld(false) resumes all
    // channels.
    if (held_) Mix_Pause(voice);
}

int SoundMixer::playing() const { return open_ ? Mix_Playing(-1) : 0; }

void SoundMixer::stop(int voice) {
    // The lower bound matters because channel -1 means all channels and would halt every voice.
    if (open_ && voice >= 0 && voice < voices_) Mix_HaltChannel(voice);
}

void SoundMixer::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (!open_) return;
    if (held) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void SoundMixer::setSettings(const SoundSettings& settings) {
    settings_ = settings;
    settings_.volume = std::clamp(settings_.volume, 0, 100);
    applyVolume();
}

void SoundMixer::toggleMute() {
    settings_.mute = !settings_.mute;
    applyVolume();
}

void SoundMixer::changeVolume(int delta) {
    settings_.volume = std::clamp(settings_.volume + delta, 0, 100);
    // Turning the volume up ends a mute; turning it down leaves the mute in place.
    if (delta > 0) settings_.mute = false;
    applyVolume();
}

void SoundMixer::applyVolume() {
    // This master level works on top of each voice's gain. Mute leaves settings_.volume alone, so
    // unmuting restores it.
    if (open_) Mix_MasterVolume(settings_.mute ? 0 : mixLevel(settings_.volume));
}

}  // namespace vx
