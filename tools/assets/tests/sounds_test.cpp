// The synthesizer's sine and the bundled sounds' format, lengths and levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>

#include "sounds.h"
#include "synth.h"
#include "wav_file.h"

namespace vxa {
namespace {

TEST(Synth, SineIsWithinTwoStepsOfTheTrueOneAllRound) {
    int worst = 0;
    for (uint64_t p = 0; p < (uint64_t{1} << 32); p += 0x00100001u) {
        const double truth = std::sin(2 * std::numbers::pi * static_cast<double>(p) / 4294967296.0) * synth::kOne;
        worst = std::max(worst, static_cast<int>(std::lround(std::abs(synth::sine(static_cast<uint32_t>(p)) - truth))));
    }
    EXPECT_LE(worst, 2);
    EXPECT_EQ(synth::sine(0), 0);
    EXPECT_EQ(synth::sine(1u << 30), synth::kOne);
    EXPECT_EQ(synth::sine(3u << 30), -synth::kOne);
}

int peakOf(const Sound& s) {
    int peak = 0;
    for (int16_t v : s.samples) peak = std::max(peak, std::abs(int{v}));
    return peak;
}

// Crossings of zero per second: a rough measure of pitch.
int crossingsPerSecond(const Sound& s) {
    int n = 0;
    for (size_t i = 1; i < s.samples.size(); ++i) n += (s.samples[i - 1] < 0) != (s.samples[i] < 0);
    return static_cast<int>(int64_t{n} * synth::kRate / static_cast<int64_t>(s.samples.size()));
}

TEST(BundledSounds, FormatLengthsAndLevelsSuitAFight) {
    const std::vector<Sound> sounds = makeSounds();
    std::map<std::string, const Sound*> byName;
    size_t bytes = 0;
    for (const Sound& s : sounds) {
        byName[s.name] = &s;
        const std::string file = wavBytes(s.samples);
        bytes += file.size();
        // RIFF/WAVE, PCM, mono, 22,050 Hz, 16-bit, the data chunk holding every sample.
        ASSERT_EQ(file.substr(0, 4), "RIFF") << s.name;
        EXPECT_EQ(file.substr(8, 8), "WAVEfmt ") << s.name;
        auto le = [&](size_t at, int n) {
            uint32_t v = 0;
            for (int k = n - 1; k >= 0; --k) v = v << 8 | static_cast<uint8_t>(file[at + k]);
            return v;
        };
        EXPECT_EQ(le(20, 2), 1u) << s.name;
        EXPECT_EQ(le(22, 2), 1u) << s.name;
        EXPECT_EQ(le(24, 4), 22050u) << s.name;
        EXPECT_EQ(le(34, 2), 16u) << s.name;
        EXPECT_EQ(le(40, 4), s.samples.size() * 2) << s.name;
        EXPECT_EQ(le(4, 4), file.size() - 8) << s.name;

        const int ms = static_cast<int>(s.samples.size() * 1000 / synth::kRate);
        EXPECT_GE(ms, 50) << s.name;
        EXPECT_LE(ms, 1200) << s.name;
        if (s.name.rfind("shot_", 0) == 0) {
            EXPECT_LT(ms, 300) << s.name;  // they come by the dozen
        }
        // Heard, but with room for a crowd: no sound above 0.4 of full scale.
        EXPECT_GE(peakOf(s), 3000) << s.name;
        EXPECT_LE(peakOf(s), 13000) << s.name;
        // No click at either end.
        EXPECT_LE(std::abs(int{s.samples.front()}), 200) << s.name;
        EXPECT_LE(std::abs(int{s.samples.back()}), 200) << s.name;
    }
    EXPECT_EQ(byName.size(), sounds.size());
    EXPECT_LT(bytes, 300u * 1024);
    // Each side's lasers have a pitch of their own; interface blips are softer than shots.
    EXPECT_GT(crossingsPerSecond(*byName.at("shot_laser_own.wav")),
              crossingsPerSecond(*byName.at("shot_laser_enemy.wav")) * 3 / 2);
    for (const char* blip : {"select.wav", "order_move.wav", "order_stop.wav", "order_attack.wav"})
        EXPECT_LT(peakOf(*byName.at(blip)), peakOf(*byName.at("shot_laser_own.wav"))) << blip;
    // The explosion is the loudest sound of the battle and the longest.
    for (const Sound& s : sounds) {
        if (s.name == "explode.wav") continue;
        EXPECT_LE(peakOf(s), peakOf(*byName.at("explode.wav"))) << s.name;
        EXPECT_LE(s.samples.size(), byName.at("explode.wav")->samples.size()) << s.name;
    }
}

}  // namespace
}  // namespace vxa
