// The mixer's sound files: those that would make SDL ask for gigabytes load
// within their bytes or not at all, and a good one plays out of the device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/host.h"
#include "platform/sound_mixer.h"
#include "support/data_files.h"
#include "support/wav_file.h"

namespace vx::test {
namespace {

void putLe32(std::string& b, std::size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k));
}

// SDL's allocations pass through these while a test watches them; the largest
// single request is kept.
std::atomic<std::size_t> gLargest{0};
SDL_malloc_func gMalloc;
SDL_calloc_func gCalloc;
SDL_realloc_func gRealloc;
SDL_free_func gFree;

void note(std::size_t bytes) {
    std::size_t was = gLargest.load();
    while (bytes > was && !gLargest.compare_exchange_weak(was, bytes)) {
    }
}
void* watchedMalloc(std::size_t n) { return note(n), gMalloc(n); }
void* watchedCalloc(std::size_t n, std::size_t size) { return note(n * size), gCalloc(n, size); }
void* watchedRealloc(void* p, std::size_t n) { return note(n), gRealloc(p, n); }

struct WatchedAllocations {
    WatchedAllocations() {
        SDL_GetMemoryFunctions(&gMalloc, &gCalloc, &gRealloc, &gFree);
        gLargest = 0;
        SDL_SetMemoryFunctions(watchedMalloc, watchedCalloc, watchedRealloc, gFree);
    }
    ~WatchedAllocations() { SDL_SetMemoryFunctions(gMalloc, gCalloc, gRealloc, gFree); }
};

TEST(SoundMixer, FilesThatDeclareGigabytesLoadWithoutAHugeAllocation) {
    // A few hundred bytes that declare a data chunk of 2.2 GB (the sound is the
    // samples there are); and 200 KB at one sample a second, which would play for
    // more than a day once converted (refused).
    std::string declared = squareWav(128, 4000);
    putLe32(declared, 40, 0x87870040u);
    // The same without its RIFF header (SDL reads a file that starts at "WAVE").
    const std::string headless = declared.substr(8);
    // Four million samples a second: beyond any sound file's rate (refused).
    std::string fast = squareWav(1200, 4000);
    putLe32(fast, 24, 4194302);
    std::string slow = squareWav(100000, 4000);
    putLe32(slow, 24, 1);
    putLe32(slow, 28, 2);

    TempDataDir dir;
    dir.write("declared.wav", declared);
    dir.write("slow.wav", slow);
    dir.write("headless.wav", headless);
    dir.write("fast.wav", fast);
    dir.write("good.wav", squareWav(1200, 4000));
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    WatchedAllocations watch;
    SoundMixer mixer;
    ASSERT_TRUE(mixer.open(kSoundVoices));
    mixer.load(1, "declared.wav");
    mixer.load(2, "slow.wav");
    mixer.load(3, "good.wav");
    mixer.load(4, "headless.wav");
    mixer.load(5, "fast.wav");
    EXPECT_TRUE(mixer.loaded(1));
    EXPECT_FALSE(mixer.loaded(2));
    EXPECT_TRUE(mixer.loaded(3));
    EXPECT_TRUE(mixer.loaded(4));
    EXPECT_FALSE(mixer.loaded(5));
    // The empty slot plays as silence; the game goes on.
    mixer.play(1, 1, 0, kFullGain);
    mixer.play(2, 2, 0, kFullGain);
    mixer.close();
    EXPECT_LT(gLargest.load(), std::size_t{16} << 20) << "SDL was asked for " << gLargest.load() << " bytes at once";
}

TEST(SoundMixer, AGoodFilePlaysOutOfTheDeviceAtItsLevelAndLength) {
    TempDataDir dir;
    dir.write("good.wav", squareWav(1200, 4000));
    const std::string out = (dir.path() / "audio.raw").string();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        SoundMixer mixer;
        ASSERT_TRUE(mixer.open(kSoundVoices));
        mixer.load(3, "good.wav");
        ASSERT_TRUE(mixer.loaded(3));
        mixer.play(3, 1, 0, kFullGain);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        mixer.close();
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");
    std::ifstream in(out, std::ios::binary);
    const std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Stereo 16-bit frames at 22,050 Hz: the 1,200 samples of the square on
    // both sides, at its level (no noise of a misread format).
    int sounding = 0, peak = 0;
    for (std::size_t at = 0; at + 4 <= raw.size(); at += 4) {
        int16_t left, right;
        std::memcpy(&left, raw.data() + at, 2);
        std::memcpy(&right, raw.data() + at + 2, 2);
        if (left != 0 || right != 0) ++sounding;
        peak = std::max({peak, std::abs(left), std::abs(right)});
    }
    EXPECT_GE(sounding, 1150) << raw.size() << " bytes written";
    EXPECT_LE(sounding, 1250);
    EXPECT_GE(peak, 3000);
    EXPECT_LE(peak, 4000);
}

}  // namespace
}  // namespace vx::test
