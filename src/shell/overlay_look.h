// The overlay's look from the player's settings: its text size and tag colours.
#pragma once

#include "overlay/overlay.h"
#include "shell/settings.h"

namespace vx {

TagPair tagPair(TagColours colours);
OverlayLook overlayLook(const Settings& settings);

}  // namespace vx
