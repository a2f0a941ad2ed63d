// The headless runner behind vantorix-replay: the real start-up and frame loop
// on the headless host, fed by a script, with the game state as JSON at the end.
// Tests can call runReplay in-process; it behaves exactly as the tool.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/state_json.h"
#include "platform/headless_host.h"
#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/replay_script.h"

namespace vx {

struct Game;

// A screen as the run shows it: its name (startupN.bmp at the start-up waits,
// frameNNNNN.bmp after main-loop frames), the game, layer 0 and the screen palette.
using ScreenHook = std::function<void(const std::string& name, const Game& g, const Layer& visible,
                                      const Palette& palette)>;

struct ReplayOptions {
    std::string dataDir;                // the working directory of the run
    std::vector<ScriptCommand> script;  // already parsed
    std::optional<int64_t> frames;      // stop after this many main-loop frames
    std::string stateFile;              // JSON state at the end ("" = none)
    std::string textFile;               // text-screen transcript ("" = none)
    // The transcript is kept (for textFile and ReplayResult::transcript) only
    // with a textFile or this set (in-process callers).
    bool keepTranscript = false;
    std::string screensDir;             // BMP screenshots ("" = none)
    std::string soundsFile;             // the sounds started, one a line ("" = none)
    int every = 1;                      // a screenshot after every K-th frame
    bool noMouse = false;
    // In-process callers only: called at every start-up wait and after every
    // main-loop frame, whether or not screenshots are written.
    ScreenHook onScreen;
};

// The exit status of a run asked for --frames N that ended sooner at a wait for a
// key the script did not give.
inline constexpr int kStatusStarved = 3;

struct ReplayResult {
    int status = 0;           // 0 end of run or quit, 1 stop or no mouse, 3 starved (see above)
    std::string stopMessage;  // the message of a stop, "" otherwise
    int64_t frames = 0;       // main-loop frames completed
    std::string transcript;   // empty unless kept (see ReplayOptions::keepTranscript)
    nlohmann::json state;     // the state at the end, as written to stateFile
    std::vector<SoundStart> sounds;  // every sound started, in order
    std::string soundRecord;         // the same as written to soundsFile
};

// The sounds started as lines "FRAME SOUND VOICE PAN GAIN NAME": the frame it
// started in, the sound's slot, the voice, pan -100..100, gain 0..100 and the
// file name the slot was loaded from ("-" for a slot never loaded).
std::string soundRecordOf(const std::vector<SoundStart>& sounds, const std::map<int, HeadlessHost::SoundSlot>& slots);

// Runs the game once. Output paths relative to the caller's working directory
// are resolved before the run moves into dataDir; the caller's working
// directory is restored afterwards. A stop's message is printed alone on stderr.
ReplayResult runReplay(const ReplayOptions& options);

}  // namespace vx
