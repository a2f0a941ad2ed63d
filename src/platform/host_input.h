// Input as the game sees it, the same under every host that takes it from a
// person: the PC's 15-keystroke buffer, the keystroke of a key without a
// character (character 0 and the key's PC scan code), the click that captures
// the mouse, and pointer motion kept in fractions of a game pixel. The window
// host feeds these from SDL events, the browser host from the page's events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace vx {

// The PC keyboard buffer holds 15 keystrokes; further keys are dropped, so a held
// key cannot pile up minutes of input while the game reads one key per frame.
constexpr std::size_t kKeyBufferSize = 15;

class KeyBuffer {
public:
    // Queues a keystroke; dropped when the buffer is full.
    void push(std::string key);
    // A repeat of a held key while a keystroke still waits is dropped: the game
    // takes one key a frame, and repeats piling up would keep a view turning long
    // after the key was let go. Presses are never dropped.
    bool dropsRepeat() const { return !keys_.empty(); }
    std::string take();  // the first keystroke, consumed, or ""
    std::string peek() const { return keys_.empty() ? "" : keys_.front(); }
    bool empty() const { return keys_.empty(); }

private:
    std::deque<std::string> keys_;
};

// A key of the PC keyboard: its USB usage (the number SDL's scan codes use), its
// name as a browser's KeyboardEvent.code gives it, and the PC scan code (set 1,
// as the BIOS reported it with a keystroke).
struct PcKey {
    int usage;
    const char* domCode;
    uint8_t scanCode;
    // F-keys, arrows, Home, End, PgUp, PgDn, Insert, Delete: keys that never type
    // a character, so every press gives the scan code keystroke.
    bool characterless;
};

// The key with that USB usage or KeyboardEvent.code, or nullptr for the keys
// that give no keystroke (Shift, Ctrl, Alt, the locks) or that the PC lacks.
const PcKey* pcKeyByUsage(int usage);
const PcKey* pcKeyByDomCode(std::string_view code);
// The keystroke DOS programs saw for a key without a character: "\0" and its scan code.
std::string scanCodeKeystroke(const PcKey& key);

// The mouse buttons and the capture: the click that captures the mouse is not
// passed to the game, nor is its release; while the mouse is free the buttons
// are up.
class MouseButtons {
public:
    enum Button { Left = 0, Right = 1 };
    // A press or release. True for the press that should capture the mouse: the
    // host grabs it (or asks for it) and tells setCaptured when it has it.
    bool button(Button b, bool down);
    void setCaptured(bool on);
    bool captured() const { return captured_; }
    bool left() const { return down_[Left]; }
    bool right() const { return down_[Right]; }

private:
    bool captured_ = false;
    bool down_[2] = {false, false};
    bool ignoreRelease_[2] = {false, false};
};

// The game's pointer, 0..319 x 0..199, moved by real motion given in game
// pixels (each host scales its own motion); what is not yet worth a whole game
// pixel waits in rest for the next motion.
struct Pointer {
    int x = kPointerCentreX, y = kPointerCentreY;
    double restX = 0, restY = 0;

    void move(double dx, double dy);
    // Puts the pointer at (x, y), held on the screen; the waiting fractions go.
    void set(int atX, int atY);
};

}  // namespace vx
