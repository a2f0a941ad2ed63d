/*
 * Turns the player's settings into the text size and tag colours for the overlay.
 */
#include "shell/overlay_look.h"

namespace vx {

TagPair tagPair(TagColours colours) {
    switch (colours) {
        case TagColours::BlueOrange: return kBlueOrange;
        case TagColours::BlueYellow: return kBlueYellow;
        case TagColours::SkyVermilion: return kSkyVermilion;
    }
    // Reached only by a value outside the cases above.
    return kBlueOrange;
}

OverlayLook overlayLook(const Settings& settings) { return {settings.textSize, tagPair(settings.tagColours)}; }

}  // namespace vx
