// The voices the battle's event sounds share. At most kEventVoices sound at
// once: within a frame the starts of one sound are one start (the loudest of
// them), the loudest sounds are placed first, a sound takes a free voice or
// cuts the quietest one playing (when that is quieter), and the quietest
// sounds of a crowded frame are left out. A voice counts as busy for the hold
// of the sound it plays, in frames.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace vx {

// The game's own voices are 0 to 4; the event voices follow, apart from them.
inline constexpr int kFirstEventVoice = 8;
inline constexpr int kEventVoices = kSoundVoices - kFirstEventVoice;

struct SoundRequest {
    int sound = 0;  // the slot
    int pan = 0;
    int gain = 0;
    int hold = 1;   // frames the sound keeps its voice
};

struct SoundStarted {
    int sound = 0, voice = 0, pan = 0, gain = 0;
    bool operator==(const SoundStarted&) const = default;
};

class VoicePool {
public:
    // The sounds to start in frame of requests (in the order they were found),
    // each with its voice.
    std::vector<SoundStarted> place(int64_t frame, std::vector<SoundRequest> requests);
    void clear() { voices_ = {}; }

private:
    struct Voice {
        int64_t until = 0;  // busy before this frame
        int gain = 0;
        int64_t started = 0;
    };
    std::array<Voice, kEventVoices> voices_{};
};

}  // namespace vx
