// The pointer's speed in the window host, fed with SDL motion events on SDL's
// dummy video driver: the same hand motion moves the game's pointer the same
// distance in a small and a large window, and the sensitivity scales it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/window_host.h"
#include "support/sdl_events.h"

namespace vx {
namespace {

struct Moved {
    int dx = 0, dy = 0, backX = 0, backY = 0;
    bool operator==(const Moved&) const = default;
};

// The pointer's travel for a motion of 9 steps of (+20, -10) counts, then 9
// back of (-7, +3), in a w x h window.
Moved travel(int w, int h, double sensitivity) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowOptions options;
    options.width = w;
    options.height = h;
    options.mouseSensitivity = sensitivity;
    WindowHost window(options);
    if (window.init(3) != 0) {
        ADD_FAILURE() << "SDL's dummy video driver is not available: " << SDL_GetError();
        return {};
    }
    pushClick();  // captures the mouse; the click is not the game's
    window.mouseX();
    window.setMouse(100, 120);
    for (int i = 0; i < 9; ++i) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = 20;
        e.motion.yrel = -10;
        push(e);
    }
    const int x = window.mouseX(), y = window.mouseY();
    for (int i = 0; i < 9; ++i) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = -7;
        e.motion.yrel = 3;
        push(e);
    }
    return {x - 100, y - 120, window.mouseX() - x, window.mouseY() - y};
}

TEST(WindowPointer, TheSameMotionMovesThePointerAlikeInA640x480AndA1920x1440Window) {
    const Moved small = travel(640, 480, 1.0), large = travel(1920, 1440, 1.0), usual = travel(960, 720, 1.0);
    EXPECT_TRUE(small == large) << small.dx << "," << small.dy << " against " << large.dx << "," << large.dy;
    EXPECT_TRUE(usual == large);
    // 180 counts across as over the 960-pixel picture: 60 game pixels; 90 up:
    // 25 rows (200 rows over 720 pixels); then 63 back: 21, 27 down: 7 (each
    // within a pixel, the fractions carried from motion to motion).
    EXPECT_NEAR(large.dx, 60, 1);
    EXPECT_NEAR(large.dy, -25, 1);
    EXPECT_NEAR(large.backX, -21, 1);
    EXPECT_NEAR(large.backY, 7, 1);
    // Twice the sensitivity, twice the way.
    const Moved fast = travel(1920, 1440, 2.0);
    EXPECT_NEAR(fast.dx, 120, 1);
    EXPECT_NEAR(fast.dy, -50, 1);
    EXPECT_NEAR(fast.backX, -42, 1);
    EXPECT_NEAR(fast.backY, 15, 1);
}

}  // namespace
}  // namespace vx
