// What a host does with the pad's actions, the same in the window and in a
// browser: the layer above gets its keys, the game its keystrokes while the
// main loop runs, the zoom goes through the wheel's drag, and in a wait for
// any key (the start-up's screens, a stop's message) A or Start is that key.
#pragma once

#include "platform/gamepad.h"
#include "platform/host_input.h"
#include "platform/present_hook.h"
#include "platform/wheel_zoom.h"

namespace vx {

struct PadTarget {
    PresentHook* hook = nullptr;
    KeyBuffer& keys;
    WheelZoom& wheel;
    bool inMainLoop = false;
    bool inKeyWait = false;  // in the host's waitKey
    bool rightHeld = false;  // the right button, held by the mouse or the pad
};

void applyPadActions(GamepadActions& a, const PadTarget& to);

}  // namespace vx
