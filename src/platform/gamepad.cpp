/*
 * Turns pad button and axis changes into pointer motion, keystrokes, zoom notches and keys for the
 * host or a panel. button and axis store the latest state, and button also reports what a fresh
 * press asks for at once. frameCompleted turns what is still held into repeats and motion, so
 * delays and speeds count in frames, not in time. The right stick goes first there, and the left
 * one moves the pointer only while it is not held at an edge.
 */
#include "platform/gamepad.h"

#include <algorithm>
#include <cmath>

#include "platform/raster.h"

namespace vx {

namespace {

// The key a D-pad direction or face button gives, "" for none.
const char* keyOf(PadButton b) {
    switch (b) {
        case PadButton::DpadLeft: return "4";
        case PadButton::DpadRight: return "6";
        case PadButton::DpadUp: return "A";
        case PadButton::DpadDown: return "Z";
        case PadButton::X: return "F";
        default: return "";
    }
}

bool repeats(PadButton b) {
    return b == PadButton::DpadLeft || b == PadButton::DpadRight || b == PadButton::DpadUp ||
           b == PadButton::DpadDown || b == PadButton::LeftShoulder || b == PadButton::RightShoulder;
}

// Travel past the dead zone, 0..1, on a square curve for fine aim near rest.
double travel(double v) {
    const double t = std::clamp((std::abs(v) - kStickDeadZone) / (1.0 - kStickDeadZone), 0.0, 1.0);
    // Squaring drops the sign, so it is taken from v again: -0.625 is halfway past the dead zone
    // and gives -0.25.
    return std::copysign(t * t, v);
}

}  // namespace

void Gamepad::button(PadButton b, bool down, GamepadActions& out, bool panel) {
    const auto i = static_cast<size_t>(b);
    if (i >= buttons_.size()) return;
    if (panel) {
        // Nothing is held for the game; a release after the panel lets go what was.
        if (!down) buttons_[i] = false;
        if (!down) return;
        switch (b) {
            case PadButton::DpadUp: out.panelKeys.push_back(PanelKey::Up); break;
            case PadButton::DpadDown: out.panelKeys.push_back(PanelKey::Down); break;
            case PadButton::DpadLeft: out.panelKeys.push_back(PanelKey::Left); break;
            case PadButton::DpadRight: out.panelKeys.push_back(PanelKey::Right); break;
            case PadButton::A: out.panelKeys.push_back(PanelKey::Enter); break;
            case PadButton::B: out.panelKeys.push_back(PanelKey::Back); break;
            case PadButton::Start: out.hostKeys.push_back(HostKey::Menu); break;
            default: break;
        }
        return;
    }
    // Only a change of state passes: a second down for a held button would type its key again and
    // restart its repeat delay.
    if (buttons_[i] == down) return;
    buttons_[i] = down;
    heldFrames_[i] = 0;
    if (!down) return;
    if (b == PadButton::A || b == PadButton::Start) out.anyKey = true;
    if (const char* k = keyOf(b); *k) out.keys.emplace_back(k);
    if (b == PadButton::LeftShoulder) out.zoomNotches -= 1;
    if (b == PadButton::RightShoulder) out.zoomNotches += 1;
    if (b == PadButton::Start) out.hostKeys.push_back(HostKey::Menu);
    if (b == PadButton::Back) out.hostKeys.push_back(HostKey::Help);
    if (b == PadButton::Y) out.hostKeys.push_back(HostKey::HelpPage);
}

void Gamepad::axis(PadAxis a, double value) {
    const auto i = static_cast<size_t>(a);
    // clamp lets a NaN through, and movePointer would then convert it to int, which is undefined;
    // a value that is not finite counts as rest.
    if (i < axes_.size()) axes_[i] = std::isfinite(value) ? std::clamp(value, -1.0, 1.0) : 0.0;
}

// atEdge_ and the saved position are kept: with the axes at zero, the next edgeTurn sees the stick
// let go and needs both to put the pointer back.
void Gamepad::released() {
    buttons_.fill(false);
    heldFrames_.fill(0);
    axes_.fill(0.0);
}

void Gamepad::frameCompleted(int& x, int& y, GamepadActions& out) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const auto b = static_cast<PadButton>(i);
        if (!buttons_[i] || !repeats(b)) continue;
        const int n = ++heldFrames_[i];
        const bool shoulder = b == PadButton::LeftShoulder || b == PadButton::RightShoulder;
        const int every = shoulder ? kShoulderRepeatEvery : kPadRepeatEvery;
        // Counted from the press, a D-pad direction repeats on frames 5, 6, 7 and a shoulder on
        // frames 5, 7, 9.
        if (n < kPadRepeatDelay || (n - kPadRepeatDelay) % every != 0) continue;
        if (const char* k = keyOf(b); *k) out.repeats.emplace_back(k);
        if (b == PadButton::LeftShoulder) out.zoomNotches -= 1;
        if (b == PadButton::RightShoulder) out.zoomNotches += 1;
    }
    edgeTurn(x, y);
    if (!atEdge_) movePointer(x, y);
}

// The right stick holds the pointer on the edge it points at (a corner for a
// diagonal), where the game turns the view; let go, the pointer is back.
void Gamepad::edgeTurn(int& x, int& y) {
    const double rx = axisValue(PadAxis::RightX), ry = axisValue(PadAxis::RightY);
    const bool pushed = std::abs(rx) >= kEdgeTurnTravel || std::abs(ry) >= kEdgeTurnTravel;
    if (!pushed) {
        if (atEdge_) {
            x = savedX_;
            y = savedY_;
            atEdge_ = false;
        }
        return;
    }
    // Saved only on entering the edge; a later frame would save the edge position and lose the
    // place to return to.
    if (!atEdge_) {
        savedX_ = x;
        savedY_ = y;
        atEdge_ = true;
    }
    x = rx <= -kEdgeTurnTravel ? 0 : rx >= kEdgeTurnTravel ? kScreenWidth - 1 : savedX_;
    y = ry <= -kEdgeTurnTravel ? 0 : ry >= kEdgeTurnTravel ? kScreenHeight - 1 : savedY_;
}

void Gamepad::movePointer(int& x, int& y) {
    const double tx = travel(axisValue(PadAxis::LeftX)), ty = travel(axisValue(PadAxis::LeftY));
    if (tx == 0 && ty == 0) {
        pushedFrames_ = 0;
        restX_ = restY_ = 0;
        return;
    }
    pushedFrames_ = std::min(pushedFrames_ + 1, kPointerRampFrames);
    // The first pushed frame counts as 1 and gives 3 pixels, the second 4, and the twelfth and
    // later ones 14.
    const double step =
        kPointerSlowStep + (kPointerFastStep - kPointerSlowStep) * (pushedFrames_ - 1) / (kPointerRampFrames - 1);
    restX_ += tx * step;
    restY_ += ty * step;
    // Whole pixels are moved and the fraction is carried over, so a slight push still adds up. At
    // travel 0.25 the first frame gives 0.75 and moves nothing; the second adds 1.0, moves one
    // pixel and keeps 0.75.
    const int dx = static_cast<int>(std::trunc(restX_)), dy = static_cast<int>(std::trunc(restY_));
    restX_ -= dx;
    restY_ -= dy;
    x = std::clamp(x + dx, 0, kScreenWidth - 1);
    y = std::clamp(y + dy, 0, kScreenHeight - 1);
}

}  // namespace vx
