#include "sound/voice_pool.h"

#include <algorithm>

namespace vx {

std::vector<SoundStarted> VoicePool::place(int64_t frame, std::vector<SoundRequest> requests) {
    std::stable_sort(requests.begin(), requests.end(),
                     [](const SoundRequest& a, const SoundRequest& b) { return a.gain > b.gain; });
    // Starts of one sound in a frame are one voice, the loudest (its gain, its
    // pan): copies of the same samples started together add up sample for
    // sample, a few explosions at once to beyond 16 bits.
    std::vector<int> sounds;
    std::erase_if(requests, [&sounds](const SoundRequest& r) {
        if (std::find(sounds.begin(), sounds.end(), r.sound) != sounds.end()) return true;
        sounds.push_back(r.sound);
        return false;
    });
    std::vector<SoundStarted> started;
    for (const SoundRequest& r : requests) {
        // A free voice, else the quietest busy one (of equal ones, the oldest).
        int chosen = -1;
        for (int v = 0; v < kEventVoices; ++v) {
            const Voice& c = voices_[static_cast<size_t>(v)];
            if (c.until <= frame) {
                chosen = v;
                break;
            }
            if (chosen < 0) {
                chosen = v;
                continue;
            }
            const Voice& q = voices_[static_cast<size_t>(chosen)];
            if (c.gain < q.gain || (c.gain == q.gain && c.started < q.started)) chosen = v;
        }
        Voice& voice = voices_[static_cast<size_t>(chosen)];
        // Requests come loudest first: once none can be placed, none after it can.
        if (voice.until > frame && voice.gain >= r.gain) break;
        voice = {frame + std::max(r.hold, 1), r.gain, frame};
        started.push_back({r.sound, kFirstEventVoice + chosen, r.pan, r.gain});
    }
    return started;
}

}  // namespace vx
