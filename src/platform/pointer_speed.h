// How far the game's pointer goes for the mouse's motion: the same at every
// window size. At sensitivity 1.0 a count of motion moves it as far as it moves
// over the picture of the default 960x720 window; the sensitivity scales that.
#pragma once

#include "platform/raster.h"

namespace vx {

// The picture whose pixels set the pointer's speed at sensitivity 1.0.
inline constexpr int kPointerSpeedWidth = 960, kPointerSpeedHeight = 720;

// Game pixels (horizontal, vertical) per count of mouse motion.
inline double pointerStepX(double sensitivity) { return sensitivity * kScreenWidth / kPointerSpeedWidth; }
inline double pointerStepY(double sensitivity) { return sensitivity * kScreenHeight / kPointerSpeedHeight; }

}  // namespace vx
