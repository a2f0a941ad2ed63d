// The gamepad as the player holds it, mapped onto the game's own input: the
// left stick moves the pointer (faster the longer it is held), A and B are the
// left and right buttons, the shoulders zoom as the wheel does, the right stick
// turns the view by holding the pointer at the screen's edge, the D-pad gives
// the orbit and tilt keys (4 / 6, A / Z), X the follow key (F), Start opens the
// menu and Back shows the help (Y turns its pages). Everything reaches the game
// as pointer, buttons and keystrokes, so a recording holds it and a replay
// repeats it. While a panel of the layer above takes the input (a menu), the
// D-pad moves in it, A chooses and B goes back, and the game gets nothing.
//
// The mapping knows nothing of where the pad's state comes from: a host feeds
// it button and axis changes (SDL's game controller events in the window, the
// Gamepad API in a browser) and steps it at the end of each main-loop frame.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/present_hook.h"

namespace vx {

enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, Count };

// Stick travel (of 1.0) that is taken as the stick at rest.
inline constexpr double kStickDeadZone = 0.25;
// Right-stick travel that holds the pointer at an edge.
inline constexpr double kEdgeTurnTravel = 0.5;
// Game pixels a frame at full travel: when the stick is first pushed, and once
// it has been held for kPointerRampFrames.
inline constexpr double kPointerSlowStep = 3.0, kPointerFastStep = 14.0;
inline constexpr int kPointerRampFrames = 12;
// A held D-pad direction or shoulder repeats after this many frames, then
// every kPadRepeatEvery frames (a shoulder every other frame: a wheel drag
// takes several).
inline constexpr int kPadRepeatDelay = 5, kPadRepeatEvery = 1, kShoulderRepeatEvery = 2;

// What the pad asks of the host.
struct GamepadActions {
    std::vector<std::string> keys;     // keystrokes, queued as key presses
    std::vector<std::string> repeats;  // a held button's repeats: dropped while a keystroke waits
    std::vector<HostKey> hostKeys;     // for the layer above (help, menu)
    std::vector<PanelKey> panelKeys;   // for a panel that takes the input
    int zoomNotches = 0;               // as wheel notches: > 0 zooms in
    // A or Start went down: a key press for a wait for any key (the start-up's
    // screens), which the pad's own keys do not reach.
    bool anyKey = false;
};

class Gamepad {
public:
    // panel: a panel of the layer above takes the input.
    void button(PadButton b, bool down, GamepadActions& out, bool panel = false);
    // value from -1 (left, up) to 1 (right, down).
    void axis(PadAxis a, double value);
    // The end of a main-loop frame: the pointer (x, y) moves, held buttons repeat.
    void frameCompleted(int& x, int& y, GamepadActions& out);
    // The pad went away: everything it held is let go (the pointer comes back
    // from the edge at the next frame).
    void released();

    bool left() const { return held(PadButton::A); }
    bool right() const { return held(PadButton::B); }

private:
    bool held(PadButton b) const { return buttons_[static_cast<size_t>(b)]; }
    double axisValue(PadAxis a) const { return axes_[static_cast<size_t>(a)]; }
    void movePointer(int& x, int& y);
    void edgeTurn(int& x, int& y);

    std::array<bool, static_cast<size_t>(PadButton::Count)> buttons_{};
    std::array<int, static_cast<size_t>(PadButton::Count)> heldFrames_{};
    std::array<double, static_cast<size_t>(PadAxis::Count)> axes_{};
    int pushedFrames_ = 0;          // frames the left stick has been out of rest
    double restX_ = 0, restY_ = 0;  // motion not yet worth a whole game pixel
    bool atEdge_ = false;
    int savedX_ = 0, savedY_ = 0;  // where the pointer was before the edge
};

}  // namespace vx
