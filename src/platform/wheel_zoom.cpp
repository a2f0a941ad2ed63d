#include "platform/wheel_zoom.h"

#include <algorithm>

#include "platform/raster.h"

namespace vx {

void WheelZoom::turn(int notches, bool rightHeld) {
    if (!inMainLoop_ || rightHeld || notches == 0) return;
    pending_ = std::clamp(pending_ + notches, -kScreenHeight, kScreenHeight);
}

void WheelZoom::frameCompleted(int& x, int& y) {
    switch (stage_) {
        case Stage::Idle:
            if (pending_ == 0) return;
            // The press: the game takes a frame to arm its zoom (and centres the pointer).
            savedX_ = x;
            savedY_ = y;
            stage_ = Stage::Pressed;
            return;
        case Stage::Pressed: {
            // One motion, held on the screen as the hand's would be.
            // Turns beyond the screen's room are let go; later ones make the next drag.
            y = std::clamp(y - pending_ * kWheelDragPixels, 0, kScreenHeight - 1);
            pending_ = 0;
            stage_ = Stage::Moved;
            return;
        }
        case Stage::Moved:
            // The game zooms by the motion one frame after it saw it.
            stage_ = Stage::Held;
            return;
        case Stage::Held:
            x = savedX_;
            y = savedY_;
            stage_ = Stage::Idle;
            return;
    }
}

}  // namespace vx
