// The mouse wheel of the window host, fed with SDL events on SDL's dummy video
// driver and recorded: a turn becomes a right-button drag in the game's input,
// frame by frame, which the recording holds as the player's own drag.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/recording_host.h"
#include "platform/wheel_zoom.h"
#include "platform/window_host.h"
#include "support/sdl_events.h"

namespace vx {
namespace {

void pushWheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(e);
}

// Frames as the game runs them, as far as the zoom goes: the frame that finds
// the right button newly down centres the pointer (the zoom's arming frame).
void runFrames(Host& h, int n, bool& wasRight) {
    for (int i = 0; i < n; ++i) {
        const bool r = h.mouseRight();
        if (r && !wasRight) h.setMouse(kPointerCentreX, kPointerCentreY);
        wasRight = r;
        h.frameCompleted();
    }
}

TEST(WindowWheel, ATurnIsRecordedAsARightButtonDragAndThePointerComesBack) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowHost window;
    if (window.init(3) != 0) GTEST_SKIP() << "SDL's dummy video driver is not available: " << SDL_GetError();
    std::ostringstream out;
    {
        RecordingHost rec(window, out);
        pushClick();  // captures the mouse; the click is not the game's
        pushWheel(1);  // before the main loop: let go
        window.mouseX();
        rec.mainLoopEntered();
        rec.setMouse(40, 150);
        bool wasRight = false;
        runFrames(rec, 2, wasRight);
        pushWheel(2);  // two notches toward the screen: zoom in by 2 * kWheelDragPixels
        window.mouseX();
        runFrames(rec, 6, wasRight);
        EXPECT_FALSE(rec.mouseRight());
        EXPECT_EQ(rec.mouseX(), 40);
        EXPECT_EQ(rec.mouseY(), 150);
        rec.finish();
    }
    // Between the comment lines: the drag as a player's hand makes it, pressed
    // one frame (the game centres the pointer), moved the next, held one more
    // while the game zooms, released with the pointer back where it was.
    std::istringstream lines(out.str());
    std::string script, line;
    while (std::getline(lines, line))
        if (line.empty() || line[0] != '#') script += line + "\n";
    // (The game's own pointer moves are not input: a replay makes them again.)
    EXPECT_EQ(script,
              "frames 3\n"
              "press right\n"
              "frames 1\n"
              "mouse 160 " + std::to_string(100 - 2 * kWheelDragPixels) + "\n"
              "frames 2\n"
              "mouse 40 150\n"
              "release right\n");
}

}  // namespace
}  // namespace vx
