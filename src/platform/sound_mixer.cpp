#include "platform/sound_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <iostream>

#include "platform/files.h"

namespace vx {

namespace {

Mix_Chunk* chunkOf(void* p) { return static_cast<Mix_Chunk*>(p); }

// A RIFF file of form WAVE: the only kind of sound file the game reads.
bool isWave(const std::string& bytes) {
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

int mixLevel(int percent) { return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100; }

}  // namespace

SoundMixer::SoundMixer(const SoundSettings& settings) : settings_(settings) {
    settings_.volume = std::clamp(settings_.volume, 0, 100);
}

SoundMixer::~SoundMixer() { close(); }

bool SoundMixer::open(int voices) {
    if (open_ || triedOpen_) return open_;
    triedOpen_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "vantorix: no sound (" << SDL_GetError() << "); the game plays on without it\n";
        return false;
    }
    if (Mix_OpenAudio(kMixRate, AUDIO_S16SYS, 2, kMixBufferSamples) != 0) {
        std::cerr << "vantorix: no sound (" << Mix_GetError() << "); the game plays on without it\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    voices_ = Mix_AllocateChannels(voices);
    open_ = true;
    applyVolume();
    return true;
}

void SoundMixer::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [slot, chunk] : chunks_) Mix_FreeChunk(chunkOf(chunk));
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    triedOpen_ = false;
}

void SoundMixer::load(int sound, const std::string& name) {
    if (!open_) return;
    if (auto it = chunks_.find(sound); it != chunks_.end()) {
        Mix_FreeChunk(chunkOf(it->second));
        chunks_.erase(it);
    }
    std::string bytes;
    if (readFileNoCase(name, kMaxSoundFileBytes, bytes) != FileFault::None || !isWave(bytes)) return;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return;
    if (Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1)) chunks_[sound] = chunk;
}

void SoundMixer::play(int sound, int voice, int pan, int gain) {
    if (!open_ || voice < 0 || voice >= voices_) return;
    const auto it = chunks_.find(sound);
    if (it == chunks_.end()) return;
    // Balance: the far side at full level, the near side lowered toward silence.
    const int p = std::clamp(pan, -100, 100);
    const Uint8 left = static_cast<Uint8>(p <= 0 ? 255 : 255 * (100 - p) / 100);
    const Uint8 right = static_cast<Uint8>(p >= 0 ? 255 : 255 * (100 + p) / 100);
    Mix_SetPanning(voice, left, right);
    Mix_Volume(voice, mixLevel(gain));
    if (Mix_PlayChannel(voice, chunkOf(it->second), 0) >= 0 && held_) Mix_Pause(voice);
}

void SoundMixer::stop(int voice) {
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
    if (delta > 0) settings_.mute = false;
    applyVolume();
}

void SoundMixer::applyVolume() {
    if (open_) Mix_MasterVolume(settings_.mute ? 0 : mixLevel(settings_.volume));
}

}  // namespace vx
