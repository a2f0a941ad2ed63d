// The headless host: no window, a virtual clock on which every tick and retrace
// arrives at once, keyboard and mouse fed by the caller (tests, the replay tool).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host.h"

namespace vx {

// One sound started: in which main-loop frame (1 for the first; 0 before the
// main loop counts it), which sound, on which voice, with its pan and gain.
struct SoundStart {
    int64_t frame = 0;
    int sound = 0;
    int voice = 0;
    int pan = 0;
    int gain = 0;
    bool operator==(const SoundStart&) const = default;
};

class HeadlessHost : public Host {
public:
    // Input, as the player would give it.
    void queueKey(const std::string& key);
    void queueText(const std::string& text);   // each character as a keystroke
    void setPointer(int x, int y);              // clamped to 0..319, 0..199
    void movePointer(int dx, int dy);
    void setLeft(bool down) { left_ = down; }
    void setRight(bool down) { right_ = down; }
    bool keysQueued() const { return !keys_.empty(); }

    // false makes mouse detection fail.
    bool mousePresent = true;
    // Called after every main-loop frame.
    std::function<void()> onFrameCompleted;
    // Called when a wait for a key finds the queue empty: may queue keys and
    // return true; false (or no hook) ends the run in order (ProgramExit, status 0).
    std::function<bool()> onKeyStarved;

    // What the platform was asked to do (for tests).
    bool initialised = false;
    bool inGraphicsMode = false;
    bool shutDown = false;
    int64_t ticks = 0;     // tick queries answered true
    int64_t retraces = 0;  // retrace waits
    bool mouseHidden = false;
    std::string stopMessage;  // the message of the last reportStop
    // Sound plays nothing here: every sound started is recorded, in order, and
    // every voice stopped; each slot keeps the name it was loaded from and
    // whether the data folder holds a file of that name.
    struct SoundSlot {
        std::string name;
        bool found = false;
    };
    std::map<int, SoundSlot> soundSlots;
    std::vector<SoundStart> soundsStarted;
    std::vector<std::pair<int64_t, int>> voicesStopped;  // frame, voice

    int init(int offscreenLayers) override;
    void shutdown() override;
    void reportStop(Screen& screen, const std::string& message) override;  // also printed alone on stderr
    void graphicsMode() override;
    void textMode() override;
    bool tickPending() override;
    void waitRetrace() override;
    std::string readKey() override;
    std::string peekKey() override;
    std::string waitKey() override;
    bool mouseDetect() override;
    void mouseReset() override;
    void mouseHide() override;
    int mouseX() override { return x_; }
    int mouseY() override { return y_; }
    bool mouseLeft() override { return left_; }
    bool mouseRight() override { return right_; }
    void setMouse(int x, int y) override { setPointer(x, y); }
    void frameCompleted() override;
    void loadSound(int sound, const std::string& name) override;
    void playSound(int sound, int voice, int pan, int gain) override;
    void stopVoice(int voice) override;

private:
    int64_t framesCompleted_ = 0;
    std::deque<std::string> keys_;
    int x_ = kPointerCentreX, y_ = kPointerCentreY;
    bool left_ = false, right_ = false;
};

}  // namespace vx
