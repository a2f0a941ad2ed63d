// The settings panel drawn on the window picture, like the shell's other
// panels, at the layout its model gives (so a click lands where it is drawn).
#pragma once

#include "platform/present_hook.h"
#include "shell/settings_panel.h"

namespace vx {

void drawSettingsPanel(WindowCanvas& c, const SettingsPanel& panel);

}  // namespace vx
