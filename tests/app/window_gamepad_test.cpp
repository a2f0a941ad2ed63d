// A gamepad in the window: the real start-up and frame loop on the window host
// (SDL's dummy video driver), a virtual game controller plugged in once the game
// runs, its left stick steering the pointer onto a player ship, A clicking it,
// the shoulders zooming. The recording of the game replays to the same state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "app/state_json.h"
#include "core/game.h"
#include "platform/recording_host.h"
#include "platform/wheel_zoom.h"
#include "platform/window_host.h"
#include "support/data_files.h"
#include "support/replay_run.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A keystroke as SDL brings a typed character.
void pushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A virtual pad with every button and axis of a game controller.
int attachPad() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) return index;
    if (!SDL_IsGameController(index)) {
        // Buttons and axes numbered as SDL names them for game controllers.
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        const std::string mapping = std::string(guid) +
            ",virtual pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
            "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,"
            "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5";
        SDL_GameControllerAddMapping(mapping.c_str());
    }
    return index;
}

// The screen position of a living player ship in view, away from the edges
// that turn the view and from the buttons at the right; false when none is.
bool playerShipInView(const Game& g, int& ship, int& x, int& y) {
    for (int s = 1; s <= g.shipCount; ++s) {
        const ScreenPos p = g.screenPos(s);
        if (g.ships(s).side != 0 || g.ships(s).destroyed || p.x < 20 || p.x > 250 || p.y < 20 || p.y > 180) continue;
        ship = s;
        x = p.x;
        y = p.y;
        return true;
    }
    return false;
}

// The stick's travel that brings the pointer toward target, at rest once there.
Sint16 steer(int from, int to) {
    const int d = to - from;
    if (d == 0) return 0;
    // The pad's travel curve squares the travel past the dead zone: undo it,
    // so that the pointer goes at most the distance left in a frame.
    const double t = 0.25 + 0.75 * std::sqrt(std::min(1.0, std::abs(d) / 14.0));
    return static_cast<Sint16>((d > 0 ? 1 : -1) * t * 32767);
}

class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& p) : saved_(fs::current_path()) { fs::current_path(p); }
    ~CurrentFolder() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

TEST(WindowGamepad, TheLeftStickAndASelectAShipAndTheShouldersZoomAsRecorded) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The dummy driver's window may never have the focus.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    test::TempDataDir dir;
    for (const auto& entry : fs::directory_iterator(fs::path(VX_SOURCE_DIR) / "data"))
        fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    CurrentFolder inData(dir.path());

    // The three start-up waits take one key each; they wait in SDL's queue
    // through the host's start.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (const char* k : {"a", "b", "c"}) pushText(k);

    std::ostringstream recording;
    Game g;
    WindowHost window;
    {
        RecordingHost rec(window, recording);
        g.host = &rec;
        startUp(g);
        if (!window.mouseDetect()) GTEST_SKIP() << "SDL's dummy video driver is not available";
        rec.mainLoopEntered();
        ASSERT_GE(attachPad(), 0) << SDL_GetError();
        SDL_Joystick* pad = nullptr;
        // Plugged in while the game runs: the host opens it at its next look.
        for (int i = 0; i < 3; ++i) runFrame(g);
        pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(0));
        ASSERT_NE(pad, nullptr) << SDL_GetError();

        // The left stick brings the pointer onto a player ship, as a player steers it.
        int ship = 0, tx = 0, ty = 0, x = -1, y = -1;
        int moved = 0;
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(playerShipInView(g, ship, tx, ty)) << "no player ship in view";
            x = window.mouseX();
            y = window.mouseY();
            if (std::abs(x - tx) <= 1 && std::abs(y - ty) <= 1) break;
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, steer(x, tx));
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, steer(y, ty));
            runFrame(g);
            ++moved;
        }
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
        ASSERT_LE(std::abs(x - tx), 1) << "the pointer did not reach the ship";
        ASSERT_LE(std::abs(y - ty), 1);
        EXPECT_GT(moved, 1);
        ASSERT_EQ(g.selectedShip, 0);

        // A is the left button: a click on the ship selects it alone.
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        runFrame(g);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
        for (int i = 0; i < 2; ++i) runFrame(g);
        EXPECT_EQ(g.selectedShip, ship);

        // A tap of the right shoulder zooms in as a notch of the wheel does,
        // the left shoulder out again; the pointer comes back each time.
        const int16_t far = g.zoomDistance;
        const int px = window.mouseX(), py = window.mouseY();
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
        runFrame(g);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0);
        for (int i = 0; i < 6; ++i) runFrame(g);
        EXPECT_EQ(g.zoomDistance, far - 10 * kWheelDragPixels);
        EXPECT_EQ(window.mouseX(), px);
        EXPECT_EQ(window.mouseY(), py);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
        runFrame(g);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0);
        for (int i = 0; i < 6; ++i) runFrame(g);
        EXPECT_EQ(g.zoomDistance, far);
        rec.finish();
    }
    const nlohmann::json played = stateJson(g);
    window.shutdown();

    // The recording plays the same game again on the headless host.
    // (It ends at the last input; the frames after it are let run.)
    const ReplayResult r = test::replayScript(dir.path(), recording.str(), played["frame"].get<int64_t>());
    ASSERT_EQ(r.status, 0) << r.stopMessage;
    EXPECT_EQ(r.state["selectedShip"], played["selectedShip"]);
    EXPECT_TRUE(r.state == played) << "the replay's state differs from the game's";
}

}  // namespace
}  // namespace vx
