#include "sound/sound_place.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "view/camera.h"
#include "view/textures.h"

namespace vx {

SoundPlace placeOf(const Game& g, int16_t x, int16_t y, int16_t z, int gain) {
    const Point16 v = cameraTransform(g, x, y, z);
    const double dx = v.x, dy = v.y, dz = v.z;
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    double share = kFullGainDistance / std::max(kFullGainDistance, distance);
    double pan = 0;
    if (v.z > 0) {
        // Where the ship renderer puts the point; beyond the screen's edges, at the edge.
        const ScreenPos p = projectPoint32(v.x, v.y, atLeastMinDepth(v.z), g.viewScale);
        pan = (p.x - 160.0) / 160.0;
    } else {
        // Behind the camera the projection turns round: the side is the camera-space one.
        pan = distance > 0 ? v.x / distance : 0.0;
        share *= kBehindShare;
    }
    SoundPlace place;
    place.pan = static_cast<int>(std::lround(std::clamp(pan, -1.0, 1.0) * 100));
    place.gain = static_cast<int>(std::lround(std::clamp(gain * share, 0.0, 100.0)));
    return place;
}

}  // namespace vx
