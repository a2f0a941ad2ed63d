// The sound output of the window and browser hosts: SDL_mixer on the audio
// device. Sounds are slots filled from WAV files of the data folder; voice n is
// mixer channel n. Without an audio device the mixer plays nothing, and says so
// once on stderr.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vx {

struct SoundSettings {
    bool mute = false;
    int volume = 100;  // 0..100, the player's volume over every sound
};

// Device samples per buffer: 512 samples at the play rate (22,050 Hz) are 23 ms,
// the delay from a sound's start to its first sample out, within one buffer.
inline constexpr int kMixBufferSamples = 512;
// The volume keys change the volume by this much.
inline constexpr int kVolumeStep = 10;

class SoundMixer {
public:
    explicit SoundMixer(const SoundSettings& settings = {});
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Opens the audio device with voices channels; false without a device (the
    // mixer then plays nothing). Idempotent.
    bool open(int voices);
    void close();
    bool opened() const { return open_; }

    // Fills slot sound from the WAV file name (looked up without regard to letter
    // case), decoded to the format the device opened with; a missing or
    // undecodable file leaves the slot empty (that sound plays as silence).
    void load(int sound, const std::string& name);
    bool loaded(int sound) const { return chunks_.count(sound) != 0; }
    void play(int sound, int voice, int pan, int gain);
    void stop(int voice);

    // While held (the game paused, its help shown, the focus lost, the page
    // hidden) every voice stands still and goes on where it stood.
    void setHeld(bool held);
    bool held() const { return held_; }
    // Sounds started on a voice of the device so far.
    int64_t started() const { return started_; }
    // The voices sounding now, the ones held included.
    int playing() const;
    const SoundSettings& settings() const { return settings_; }
    void setSettings(const SoundSettings& settings);
    void toggleMute();
    void changeVolume(int delta);

private:
    void applyVolume();

    SoundSettings settings_;
    bool open_ = false, triedOpen_ = false, held_ = false;
    int voices_ = 0;
    int64_t started_ = 0;
    int rate_ = 0, channels_ = 0;  // the device's, as opened
    // A chunk plays straight from its samples, which it does not own.
    struct Loaded {
        void* chunk = nullptr;  // Mix_Chunk*
        std::vector<int16_t> samples;
    };
    std::map<int, Loaded> chunks_;  // by slot
};

}  // namespace vx
