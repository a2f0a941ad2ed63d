// The headless run: start-up and frame loop on the headless host, the script fed
// in as the game asks for input, and the outputs written at the end.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>

#include "core/game.h"
#include "base/stop.h"
#include "app/startup.h"
#include "platform/headless_host.h"
#include "platform/files.h"
#include "platform/image.h"
#include "replay.h"
#include "sound/battle_sounds.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

// Thrown from the host hooks when the run has reached its end.
struct RunEnd {};

class ReplayHost : public HeadlessHost {
public:
    std::function<void()> onMainLoop;
    std::function<void()> beforeWait;
    void mainLoopEntered() override {
        if (onMainLoop) onMainLoop();
    }
    std::string waitKey() override {
        if (beforeWait) beforeWait();
        return HeadlessHost::waitKey();
    }
};

// Puts the working directory back however the run ends.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingDirectory() {
        std::error_code ec;
        fs::current_path(previous_, ec);
    }

private:
    fs::path previous_;
};

// The tool's outputs go where the user points them. A file (or the file a link
// leads to) is replaced whole, through a temporary file and a rename; a stream
// such as /dev/stdout or a FIFO is written to as it is.
bool writeOutput(const std::string& path, const std::string& bytes, std::string& why) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st) && !fs::is_directory(st)) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        out.flush();
        if (!out) why = path + ": cannot be written";
        return static_cast<bool>(out);
    }
    const std::string target = fs::is_symlink(path, ec) && fs::is_regular_file(st) ? fs::canonical(path, ec).string()
                                                                                  : path;
    return replaceFile(target.empty() ? path : target, bytes, why);
}

std::string absoluteOrEmpty(const std::string& p) { return p.empty() ? p : fs::absolute(p).string(); }

class Run {
public:
    explicit Run(const ReplayOptions& o) : o_(o) {
        g_.host = &host_;
        host_.setFrameWatcher(&sounds_);
        g_.screen.text.keepTranscript = o.keepTranscript || !o.textFile.empty();
        host_.mousePresent = !o.noMouse;
        stateFile_ = absoluteOrEmpty(o.stateFile);
        textFile_ = absoluteOrEmpty(o.textFile);
        soundsFile_ = absoluteOrEmpty(o.soundsFile);
        screens_ = absoluteOrEmpty(o.screensDir);
        host_.onKeyStarved = [this] {
            starved_ = !feeder_.feedWait();
            return !starved_;
        };
        host_.beforeWait = [this] { startUpWaitScreen(); };
        host_.onMainLoop = [this] {
            inMainLoop_ = true;
            feeder_.mainLoopEntered();
            if (o_.frames ? *o_.frames == 0 : finished()) throw RunEnd{};
        };
        host_.onFrameCompleted = [this] { frameDone(); };
    }

    ReplayResult go() {
        ReplayResult r;
        if (!screens_.empty()) fs::create_directories(screens_);
        {
            WorkingDirectory wd(o_.dataDir);
            try {
                r.status = runProgram(g_);
            } catch (const RunEnd&) {
                r.status = 0;
            }
        }
        r.stopMessage = host_.stopMessage;
        r.frames = g_.frame;
        r.transcript = g_.screen.text.transcript;
        r.state = stateJson(g_);
        r.sounds = host_.soundsStarted;
        r.soundRecord = soundRecordOf(r.sounds, host_.soundSlots);
        // A run asked for N frames that ended short, at a wait for a key the script
        // never gave, is not the run that was asked for.
        if (r.status == 0 && starved_ && o_.frames && (g_.frame < *o_.frames || !inMainLoop_)) {
            std::cerr << "vantorix-replay: the run ended after " << g_.frame << " of " << *o_.frames
                      << " frames, at a wait for a key that the script does not give\n";
            r.status = kStatusStarved;
        }
        // Written whole through a temporary file and a rename: never a cut-off file.
        std::string why;
        if (!stateFile_.empty() && !writeOutput(stateFile_, r.state.dump(1) + "\n", why))
            throw std::runtime_error("state not written: " + why);
        if (!textFile_.empty() && !writeOutput(textFile_, r.transcript, why))
            throw std::runtime_error("text not written: " + why);
        if (!soundsFile_.empty() && !writeOutput(soundsFile_, r.soundRecord, why))
            throw std::runtime_error("sounds not written: " + why);
        if (!screensError_.empty()) throw std::runtime_error("screens not written: " + screensError_);
        return r;
    }

private:
    // The run ends by itself once the script is done and every key has been taken.
    bool finished() const { return feeder_.finished(); }

    // The first picture that cannot be written ends the writing of pictures; the
    // run goes on (the state and the text are still written) and then fails.
    void saveScreen(const std::string& name) {
        if (!screensError_.empty()) return;
        std::string why;
        if (saveBmp((fs::path(screens_) / name).string(), g_.screen.visible, 0, 0, kScreenWidth - 1,
                    kScreenHeight - 1, g_.screen.palette, &why) != 0)
            screensError_ = why;
    }

    // Each start-up wait shows a screen of its own: instructions, title, loading log.
    void startUpWaitScreen() {
        if (inMainLoop_) return;
        const std::string name = "startup" + std::to_string(++waits_) + ".bmp";
        if (o_.onScreen) o_.onScreen(name, g_, g_.screen.visible, g_.screen.palette);
        if (!screens_.empty()) saveScreen(name);
    }

    void frameDone() {
        char name[32];
        std::snprintf(name, sizeof name, "frame%05lld.bmp", static_cast<long long>(g_.frame));
        if (o_.onScreen) o_.onScreen(name, g_, g_.screen.visible, g_.screen.palette);
        if (!screens_.empty() && g_.frame % o_.every == 0) saveScreen(name);
        feeder_.frameCompleted();
        if (o_.frames ? g_.frame >= *o_.frames : finished()) throw RunEnd{};
    }

    const ReplayOptions& o_;
    ReplayHost host_;
    Game g_;
    BattleSounds sounds_{g_};
    std::string stateFile_, textFile_, soundsFile_, screens_;
    std::string screensError_;  // why the first picture that failed was not written
    ScriptFeeder feeder_{o_.script, host_};
    bool inMainLoop_ = false;
    int waits_ = 0;
    bool starved_ = false;  // a wait for a key found none and the script had none left
};

}  // namespace

std::string soundRecordOf(const std::vector<SoundStart>& sounds, const std::map<int, HeadlessHost::SoundSlot>& slots) {
    std::string out;
    for (const SoundStart& s : sounds) {
        const auto slot = slots.find(s.sound);
        out += std::to_string(s.frame) + ' ' + std::to_string(s.sound) + ' ' + std::to_string(s.voice) + ' ' +
               std::to_string(s.pan) + ' ' + std::to_string(s.gain) + ' ' +
               (slot == slots.end() ? std::string("-") : slot->second.name) + '\n';
    }
    return out;
}

ReplayResult runReplay(const ReplayOptions& options) {
    Run run(options);
    return run.go();
}

}  // namespace vx
