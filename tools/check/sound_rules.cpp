/*
 * Checks the files of two name lists, the game's sounds and its events' sounds, in the working
 * directory. Each file is read, decoded and measured in turn, and the first step that fails gives
 * its one warning. Missing names are held back until the loop is over, because they are told only
 * if some listed file was there.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "checks.h"
#include "data/setup.h"
#include "platform/files.h"
#include "platform/wave_file.h"
#include "sound/event_sounds.h"

namespace vx::check {

namespace {

std::vector<std::string> soundNames() {
    std::vector<std::string> names(kSoundNames.begin(), kSoundNames.end());
    names.insert(names.end(), kEventSoundNames.begin(), kEventSoundNames.end());
    return names;
}

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}

}  // namespace

void checkSounds(Report& r) {
    const std::vector<std::string> names = soundNames();
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        std::string bytes;
        const FileFault fault = readFileNoCase(name, kMaxWaveFileBytes, bytes);
        if (fault == FileFault::Missing) {
            // A file that is there but too large or unreadable is not put here, so it still makes
            // the set one with sound.
            missing.push_back(name);
            continue;
        }
        if (fault == FileFault::TooLarge) {
            r.warn(name, 0, "sound", "is larger than 2 MB; the game does not load it and the sound stays silent");
            continue;
        }
        if (fault != FileFault::None) {
            r.warn(name, 0, "sound", "cannot be read (" + faultText(fault) + "); the sound stays silent");
            continue;
        }
        const WaveSound w = decodeWave(bytes, kPlayRate, kPlayChannels);
        if (!w.ok) {
            r.warn(name, 0, "sound", "is not a WAV file SDL can decode (" + w.reason + "); the sound stays silent");
            continue;
        }
        // A rate of 0 gives length 0 instead of a division by zero; 264600 frames at 22050 give 12
        // s, which is over the limit.
        const double length = w.rate > 0 ? static_cast<double>(w.frames) / w.rate : 0.0;
        if (length > kMaxWaveSeconds)
            r.warn(name, 0, "sound", "lasts " + seconds(length) + "; a sound of the game lasts at most " +
                                         std::to_string(kMaxWaveSeconds) + " s");
    }
    // A set with no sound at all is a silent set; one with some is missing the rest.
    if (missing.size() == names.size()) return;
    for (const std::string& name : missing) r.warn(name, 0, "sound", "no such file; the sound stays silent");
}

}  // namespace vx::check
