// Sound in the fight: what playing the battle's sounds through SDL_mixer costs
// the processor, beside the same seconds with the device open and silent and
// with no device at all (the silent game); and the delay from the frame that
// starts a sound to its first sample out. The audio runs on SDL's disk driver
// into /dev/null, which takes each buffer at the pace of a real device.
//
// The sounds are those the bundled battle starts (its record, headless), in the
// busiest ten seconds of its first 4000 frames, each started at its frame's time
// (18.2 frames a second), from the data set's sound files where it has them and
// from bursts of the same lengths otherwise.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "goal_reporter.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/sound_mixer.h"
#include "platform/wave_file.h"
#include "replay.h"
#include "sound/event_sounds.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 65536.0 / 1193181.0;
constexpr int kWindowFrames = 182;  // ten seconds

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A burst of seconds at the given amplitude, as a 22,050 Hz 16-bit mono WAV.
std::string burst(double seconds, int amplitude) {
    const uint32_t n = static_cast<uint32_t>(seconds * 22050);
    std::string s = "RIFF";
    const auto put = [&s](uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    put(36 + 2 * n, 4);
    s += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
    s += "data";
    put(2 * n, 4);
    for (uint32_t i = 0; i < n; ++i) put(static_cast<uint16_t>((i / 30) % 2 ? amplitude : -amplitude), 2);
    return s;
}

struct Fight {
    fs::path folder;
    std::vector<std::vector<vx::SoundStart>> frames;  // the busiest ten seconds, frame by frame
    std::vector<std::string> names;                   // by slot
    size_t starts = 0;
};

Fight& fight() {
    static Fight f = [] {
        Fight f;
        f.folder = fs::temp_directory_path() / ("vx-bench-sound-" + std::to_string(::getpid()));
        fs::remove_all(f.folder);
        fs::copy(fs::path(VX_SOURCE_DIR) / "data", f.folder, fs::copy_options::recursive);
        f.names = {"", "report2.wav", "report1.wav", "gun.wav", "expl3.wav"};
        for (const char* n : vx::kEventSoundNames) f.names.push_back(n);
        const fs::path cwd = fs::current_path();
        fs::current_path(f.folder);
        for (size_t k = 1; k < f.names.size(); ++k)
            if (vx::findFileNoCase(f.names[k]).empty()) {
                const bool long_ = f.names[k] == "explode.wav" || f.names[k] == "expl3.wav";
                std::ofstream(f.names[k], std::ios::binary) << burst(long_ ? 1.5 : 0.25, 6000);
            }
        fs::current_path(cwd);
        vx::ReplayOptions o;
        o.dataDir = f.folder.string();
        o.frames = 4000;
        vx::ScriptError e;
        vx::parseScript("text abc\n", o.script, e);
        const vx::ReplayResult r = vx::runReplay(o);
        std::vector<std::vector<vx::SoundStart>> all(4001);
        for (const vx::SoundStart& s : r.sounds)
            if (s.frame >= 1 && s.frame <= 4000) all[static_cast<size_t>(s.frame)].push_back(s);
        size_t best = 1, bestCount = 0, count = 0;
        for (size_t k = 1; k <= 4000; ++k) {
            count += all[k].size();
            if (k > kWindowFrames) count -= all[k - kWindowFrames].size();
            if (k >= kWindowFrames && count > bestCount) bestCount = count, best = k + 1 - kWindowFrames;
        }
        f.frames.assign(all.begin() + static_cast<long>(best), all.begin() + static_cast<long>(best + kWindowFrames));
        f.starts = bestCount;
        return f;
    }();
    return f;
}

// Crowd: every voice restarted every frame, the most the mixer is ever given.
enum class Mode { NoDevice, Silent, Fight, Crowd };

// Each iteration: ten seconds of the fight's frames in real time; the time is
// the processor time the process used meanwhile.
void timeSeconds(benchmark::State& state, Mode mode) {
    Fight& f = fight();
    const fs::path cwd = fs::current_path();
    fs::current_path(f.folder);
    vx::SoundMixer mixer;
    if (mode != Mode::NoDevice) {
        if (!mixer.open(vx::kSoundVoices)) {
            state.SkipWithError("no audio device");
            return;
        }
        for (size_t k = 1; k < f.names.size(); ++k) mixer.load(static_cast<int>(k), f.names[k]);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu0 = processSeconds();
        for (size_t k = 0; k < f.frames.size(); ++k) {
            if (mode == Mode::Fight)
                for (const vx::SoundStart& s : f.frames[k]) mixer.play(s.sound, s.voice, s.pan, s.gain);
            if (mode == Mode::Crowd)
                for (int v = 0; v < vx::kSoundVoices; ++v) mixer.play(v % 2 ? 6 : 10, v, v * 10 - 100, 60);
            std::this_thread::sleep_until(start + std::chrono::duration<double>((k + 1) * kFrameSeconds));
        }
        state.SetIterationTime(processSeconds() - cpu0);
    }
    state.counters["sounds"] = static_cast<double>(mode == Mode::Fight   ? f.starts
                                                    : mode == Mode::Crowd ? f.frames.size() * vx::kSoundVoices
                                                                          : 0);
    mixer.close();
    fs::current_path(cwd);
}

void BM_SoundCpuNoDevice(benchmark::State& s) { timeSeconds(s, Mode::NoDevice); }
void BM_SoundCpuSilentMixer(benchmark::State& s) { timeSeconds(s, Mode::Silent); }
void BM_SoundCpuFight(benchmark::State& s) { timeSeconds(s, Mode::Fight); }
void BM_SoundCpuCrowd(benchmark::State& s) { timeSeconds(s, Mode::Crowd); }
BENCHMARK(BM_SoundCpuNoDevice)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundCpuSilentMixer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundCpuFight)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundCpuCrowd)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

std::atomic<bool> gHeard{false};
void listen(void*, Uint8* stream, int len) {
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i)
        if (s[i] != 0) {
            gHeard = true;
            return;
        }
}

// From the call that starts a sound (at any moment of the buffer's period) to
// the end of the first buffer that holds its samples: the first of them goes
// out when that buffer is handed over, the last a buffer's length later.
void BM_SoundLatency(benchmark::State& state) {
    Fight& f = fight();
    const fs::path cwd = fs::current_path();
    fs::current_path(f.folder);
    vx::SoundMixer mixer;
    if (!mixer.open(vx::kSoundVoices)) {
        state.SkipWithError("no audio device");
        return;
    }
    mixer.load(3, "gun.wav");
    Mix_SetPostMix(listen, nullptr);
    const double buffer = static_cast<double>(vx::kMixBufferSamples) / vx::kPlayRate;
    int k = 0;
    for (auto _ : state) {
        mixer.stop(1);
        std::this_thread::sleep_for(std::chrono::microseconds(30000 + 1700 * (k++ % 13)));
        gHeard = false;
        const auto t0 = std::chrono::steady_clock::now();
        mixer.play(3, 1, 0, vx::kFullGain);
        while (!gHeard) std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double mixed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(mixed + buffer);
    }
    Mix_SetPostMix(nullptr, nullptr);
    mixer.close();
    fs::current_path(cwd);
}
BENCHMARK(BM_SoundLatency)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "disk", 0);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    benchmark::Initialize(&argc, argv);
    vx::bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double none = reporter.seconds("BM_SoundCpuNoDevice"), fightCpu = reporter.seconds("BM_SoundCpuFight");
    const double silent = reporter.seconds("BM_SoundCpuSilentMixer");
    const double crowd = reporter.seconds("BM_SoundCpuCrowd");
    const double seconds = kWindowFrames * kFrameSeconds;
    if (none >= 0 && fightCpu >= 0) {
        const double pct = 100.0 * (fightCpu - none) / seconds;
        std::printf("sound: %zu sounds in %.1f s of the fight; processor %.3f%% of a core with no device, "
                    "%.3f%% silent mixer, %.3f%% fight, %.3f%% every voice restarted every frame\n",
                    fight().starts, seconds, 100 * none / seconds, 100 * silent / seconds, 100 * fightCpu / seconds,
                    100 * crowd / seconds);
        std::printf("goal sound_cpu %.2f%% 0.5%% %s\n", pct, pct <= 0.5 ? "met" : "missed");
    }
    if (const double latency = reporter.seconds("BM_SoundLatency"); latency >= 0)
        std::printf("goal sound_latency %.1fms 60ms %s\n", latency * 1000, latency <= 0.060 ? "met" : "missed");
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(fight().folder, ec);
    return 0;
}
