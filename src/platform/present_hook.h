// What the window host offers to a layer drawn above the game's picture: the
// picture at window resolution each time it is presented, the keys that belong
// to that layer, and what the host knows about the mouse capture and the focus.
// The host knows nothing of what is drawn; the app floor plugs an implementation in.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tick_timer.h"

namespace vx {

// The rows drawn on, top .. end-1 (none while top >= end).
struct DrawnRows {
    int top = 0, end = 0;
    void add(int y0, int y1) {
        if (y0 > y1) return;
        if (top >= end) top = y0, end = y1 + 1;
        else top = y0 < top ? y0 : top, end = y1 + 1 > end ? y1 + 1 : end;
    }
};

// The 320x200 picture as the window shows it: 32-bit pixels, row after row,
// each channel at its shift (red, green and blue, 8 bits each).
struct WindowCanvas {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;  // in window pixels
    int pitch = 0;              // pixels from one row to the next
    int shiftR = 16, shiftG = 8, shiftB = 0;
    uint32_t opaque = 0;  // bits every pixel written keeps set (the browser's alpha)
    // False for a panel that stands over the whole picture: then drawing may
    // cover the game's own texts and panels too.
    bool keepGameAreas = true;
    // When set, every drawing adds the rows it writes (a host that hands over
    // only what changed needs to know).
    DrawnRows* drawn = nullptr;
};

// The keys of the layer above the game. They reach the game as well, as its
// keystrokes of extended keys, so the game sees the same input either way
// (except while a panel of the layer takes the input, below).
// HelpPage turns the help to its next page (after the last, the first again).
enum class HostKey { Help, Tags, Pointers, Pause, Menu, QuickSave, QuickLoad, Screenshot, Slower, Faster, HelpPage };

// A key the layer's keys can be bound to (platform/host_keys.h).
enum class BindableKey;

// The keys a panel of the layer is driven with: arrows, Enter, Esc, and
// Backspace (Erase) for a panel that takes typed text.
enum class PanelKey { Up, Down, Left, Right, Enter, Back, Erase };

struct HostStatus {
    bool captured = false;     // the mouse drives the game's pointer
    bool focused = false;      // the window has the keyboard focus
    bool focusPaused = false;  // the host holds the game's clock: focus lost after having had it
};

class PresentHook {
public:
    virtual ~PresentHook() = default;
    virtual void keyPressed(HostKey) {}
    virtual void statusChanged(const HostStatus&) {}
    // The game's start-up handed over to its main loop / a main-loop frame ended.
    virtual void mainLoopEntered() {}
    virtual void frameCompleted() {}
    // While true, no timer tick reaches the game.
    virtual bool holdsClock() const { return false; }
    // The rate of the game's clock.
    virtual ClockRate clockRate() const { return {}; }
    // While true, a panel of the layer takes the keyboard and the mouse: the
    // game gets no keystroke, the mouse is let go and the desktop's pointer
    // shows. Keys come as panelKey (and keyPressed for the layer's keys), the
    // pointer as panelPointer in canvas pixels (click: the left button went down).
    virtual bool takesInput() const { return false; }
    virtual void panelKey(PanelKey) {}
    virtual void panelPointer(int /*x*/, int /*y*/, bool /*click*/) {}
    // Text typed while a panel takes the input (UTF-8, as typed).
    virtual void panelText(const std::string& /*text*/) {}
    // A key that can be bound, pressed while a panel takes the input, before it
    // is anything else: true when the panel took it (a key being bound).
    virtual bool panelBindableKey(BindableKey) { return false; }
    // True when the layer looks different from its last drawing, so the picture
    // must be presented again even though the game's screen did not change.
    virtual bool redrawWanted() { return false; }
    // Draws over the picture just presented.
    virtual void drawOver(WindowCanvas& canvas) = 0;
};

}  // namespace vx
