// The headless host: no window, a virtual clock on which every tick and retrace
// arrives at once, keyboard and mouse fed by the caller (tests, the replay tool).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/host.h"

namespace vx {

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

private:
    std::deque<std::string> keys_;
    int x_ = kPointerCentreX, y_ = kPointerCentreY;
    bool left_ = false, right_ = false;
};

}  // namespace vx
