#include "platform/pad_input.h"

#include <utility>

namespace vx {

void applyPadActions(GamepadActions& a, const PadTarget& to) {
    if (to.hook) {
        for (HostKey k : a.hostKeys) to.hook->keyPressed(k);
        for (PanelKey k : a.panelKeys) to.hook->panelKey(k);
    }
    if (to.inKeyWait) {
        // The pad's own keys (4, 6, A, Z, F) are the game's commands, not an
        // answer to "press a key": Enter is.
        if (a.anyKey) to.keys.push(kKeyEnter);
    } else if (to.inMainLoop) {
        for (std::string& k : a.keys) to.keys.push(std::move(k));
        for (std::string& k : a.repeats)
            if (to.keys.empty()) to.keys.push(std::move(k));
    }
    to.wheel.turn(a.zoomNotches, to.rightHeld);
}

}  // namespace vx
