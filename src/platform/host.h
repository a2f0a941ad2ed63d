// The platform behind the game: the services that differ between the window
// host and the headless host (showing the game's Screen, time, keyboard, mouse).
// Game code sees only this interface; the pixels belong to the game.
#pragma once

#include <array>
#include <string>

#include "platform/screen.h"

namespace vx {

class FrameWatcher;

// Keystrokes are strings: one character for an ordinary key; these for the rest.
inline const std::string kKeyEsc = "\x1b";
inline const std::string kKeyEnter = "\r";
inline const std::string kKeyBackspace = "\b";
inline const std::string kKeyTab = "\t";
// A key that types no character gives character 0 followed by its PC scan code.

// Where the game puts the pointer back to: the middle of the screen.
constexpr int kPointerCentreX = 160;
constexpr int kPointerCentreY = 100;

// Sound: pan from -100 (left) through 0 (centre) to 100 (right); gain from 0
// (silent) to 100 (the sound as recorded), before the player's volume.
constexpr int kFullGain = 100;
// Voices 0 to kSoundVoices - 1: the game's own (0 to 4), then those of the layers above.
constexpr int kSoundVoices = 20;

// A layer above the game that looks at it after each main-loop frame, read-only
// (the battle's sounds). The frame loop tells it before the host.
class FrameWatcher {
public:
    virtual ~FrameWatcher() = default;
    virtual void mainLoopEntered() {}
    virtual void frameCompleted() = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // The screen to show from now on: its visible layer through its palette.
    // Virtual so that a host wrapping another can pass the screen on.
    virtual void show(const Screen& screen) { shown_ = &screen; }

    // Platform start-up with the given number of off-screen layers; 0 = success,
    // otherwise the error number of "Initialization error".
    virtual int init(int offscreenLayers) = 0;
    virtual void shutdown() = 0;
    // Shows the message of a stop: the window host on the text screen of screen,
    // waiting for a key; the headless host alone on stderr.
    virtual void reportStop(Screen& screen, const std::string& message) = 0;
    // Called just before reportStop when the stop has a cause to tell (the data
    // file that was missing, and why) beside the game's own message. The window
    // and browser hosts write it on stderr; the headless host keeps stderr to
    // the message alone.
    virtual void explainStop(const std::string& cause) { (void)cause; }
    virtual void graphicsMode() = 0;  // 320x200, 256 colours
    virtual void textMode() = 0;      // back to the desktop's text display
    // Called whenever the shown screen's palette changed.
    virtual void paletteChanged() {}

    // Time. True once per timer tick (1193181/65536 Hz) since it last returned true;
    // ticks do not accumulate. Never spins: a false answer may sleep briefly.
    virtual bool tickPending() = 0;
    // Waits for the start of the next vertical retrace (70 Hz).
    virtual void waitRetrace() = 0;

    // Keyboard. readKey: a pending keystroke, consumed, or "" when none.
    virtual std::string readKey() = 0;
    // The pending keystroke without consuming it, or "".
    virtual std::string peekKey() = 0;
    // Blocks until a key arrives and consumes it.
    virtual std::string waitKey() = 0;

    // Mouse. Pointer x 0..319, y 0..199; each query reads the state afresh.
    virtual bool mouseDetect() = 0;
    virtual void mouseReset() = 0;
    virtual void mouseHide() = 0;
    virtual int mouseX() = 0;
    virtual int mouseY() = 0;
    virtual bool mouseLeft() = 0;
    virtual bool mouseRight() = 0;
    // Moves the pointer; takes effect at once for every following query.
    virtual void setMouse(int x, int y) = 0;

    // Sound. Sounds are numbered slots, voices numbered channels that play one
    // sound at a time (a sound started on a busy voice replaces what it plays).
    // loadSound fills a slot from the file name names in the data folder (looked
    // up as every data file is); a missing or unreadable file leaves it empty,
    // and an empty slot plays nothing. Sound never changes what the game computes.
    virtual void loadSound(int /*sound*/, const std::string& /*name*/) {}
    virtual void playSound(int /*sound*/, int /*voice*/, int /*pan*/ = 0, int /*gain*/ = kFullGain) {}
    virtual void stopVoice(int /*voice*/) {}
    // stopVoice(stopped) then playSound(sound, voice), times times over, in one
    // call: a shot that strikes a crowd makes the pair once for every ship struck.
    virtual void stopAndPlay(int stopped, int sound, int voice, int times) {
        for (int k = 0; k < times; ++k) {
            stopVoice(stopped);
            playSound(sound, voice);
        }
    }

    // The watcher told after each main-loop frame (none by default); it must
    // outlive the host's use of it.
    void setFrameWatcher(FrameWatcher* watcher) { watcher_ = watcher; }
    FrameWatcher* frameWatcher() const { return watcher_; }

    // Called once when start-up hands over to the main loop, before its first frame.
    virtual void mainLoopEntered() {}
    // Called by the frame loop after each main-loop frame (the replay counts and
    // ends runs here; the window host does nothing).
    virtual void frameCompleted() {}

protected:
    const Screen* shown_ = nullptr;

private:
    FrameWatcher* watcher_ = nullptr;
};

}  // namespace vx
