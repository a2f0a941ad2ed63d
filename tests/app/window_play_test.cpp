// The window's own input in a real game: start-up and frames on the window host
// (SDL's dummy video driver), recorded, fed with SDL events. A virtual game
// controller passes the start-up's waits; plugged in once the game runs it
// steers the pointer onto a player ship, clicks it and zooms; the mouse wheel zooms as the right-button drag of
// the same amount does. Each recording replays to the game's state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

// A virtual pad with every button and axis of a game controller; update, when
// given, is called each time SDL reads the pad's state.
int attachPad(void (*update)(void*) = nullptr, void* user = nullptr) {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "virtual pad";
    d.Update = update;
    d.userdata = user;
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

// The bundled game on the window host, recorded, up to its main loop.
class WindowGame : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy driver's window may never have the focus.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        for (const auto& entry : fs::directory_iterator(fs::path(VX_SOURCE_DIR) / "data"))
            fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        inData = std::make_unique<CurrentFolder>(dir.path());
        // The three start-up waits take one key each; they wait in SDL's queue
        // through the host's start.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        for (const char* k : {"a", "b", "c"}) pushText(k);
        rec = std::make_unique<RecordingHost>(window, recording);
        g.host = rec.get();
        startUp(g);
        if (!window.mouseDetect()) GTEST_SKIP() << "SDL's dummy video driver is not available";
        rec->mainLoopEntered();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runFrame(g);
    }
    // Ends the game and its recording; the game's state at the end.
    nlohmann::json finish() {
        rec->finish();
        rec.reset();
        const nlohmann::json played = stateJson(g);
        window.shutdown();
        return played;
    }
    // A replay on the headless host for as many frames as the game ran (a
    // recording ends at its last input; the frames after it are let run).
    ReplayResult replay(const std::string& script) {
        return test::replayScript(dir.path(), script, g.frame);
    }

    test::TempDataDir dir;
    std::unique_ptr<CurrentFolder> inData;
    std::ostringstream recording;
    Game g;
    WindowHost window;
    std::unique_ptr<RecordingHost> rec;
};

TEST_F(WindowGame, AGamepadsStickAndASelectAShipAndItsShouldersZoomAsRecorded) {
    ASSERT_GE(attachPad(), 0) << SDL_GetError();
    // Plugged in while the game runs: the host opens it at its next look.
    frames(3);
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(0));
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    {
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
    }
    const nlohmann::json played = finish();
    const ReplayResult r = replay(recording.str());
    ASSERT_EQ(r.status, 0) << r.stopMessage;
    EXPECT_EQ(r.state["selectedShip"], played["selectedShip"]);
    EXPECT_TRUE(r.state == played) << "the replay's state differs from the game's";
}

// A player with only a pad passes the start-up's screens (instructions, title,
// loading log) with A or with Start, each press a key press the recording
// holds as Enter; a replay of the recording starts play in the same state.
TEST(WindowStartUp, APadsAOrStartPassesEachOfTheStartUpWaits) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    // The button goes down and up at every other look SDL takes at the pad.
    struct Presser {
        SDL_GameControllerButton button;
        bool on = true;
        int looks = 0;
        SDL_Joystick* pad = nullptr;
    };
    for (const SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START}) {
        SCOPED_TRACE(button);
        test::TempDataDir dir;
        for (const auto& entry : fs::directory_iterator(fs::path(VX_SOURCE_DIR) / "data"))
            fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        CurrentFolder inData(dir.path());
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        Presser presser{button};
        const int index = attachPad(
            [](void* user) {
                auto& p = *static_cast<Presser*>(user);
                if (!p.pad) p.pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(0));
                if (p.pad) SDL_JoystickSetVirtualButton(p.pad, p.button, p.on && ++p.looks % 2 == 1);
            },
            &presser);
        ASSERT_GE(index, 0) << SDL_GetError();
        // Should no press pass a wait, a closed window ends each one with Esc.
        const SDL_TimerID guard = SDL_AddTimer(
            60000,
            [](Uint32, void*) -> Uint32 {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                return 0;
            },
            nullptr);
        std::ostringstream recording;
        Game g;
        WindowHost window;
        RecordingHost rec(window, recording);
        g.host = &rec;
        startUp(g);
        presser.on = false;
        SDL_RemoveTimer(guard);
        if (!window.mouseDetect()) GTEST_SKIP() << "SDL's dummy video driver is not available";
        rec.mainLoopEntered();
        const nlohmann::json played = stateJson(g);
        rec.finish();
        window.shutdown();
        SDL_JoystickDetachVirtual(index);

        std::istringstream lines(recording.str());
        int enters = 0, others = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line == "key Enter") ++enters;
            else if (line.rfind("key ", 0) == 0) ++others;
        }
        EXPECT_EQ(enters, 3) << recording.str();
        EXPECT_EQ(others, 0) << recording.str();
        const ReplayResult r = test::replayScript(dir.path(), recording.str(), 0);
        ASSERT_EQ(r.status, 0) << r.stopMessage;
        EXPECT_TRUE(r.state == played) << "the replay's state differs from the game's";
    }
}

void pushMouse(Uint32 type, int value) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEWHEEL) {
        e.wheel.y = value;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Two notches toward the screen, and by hand the drag they stand for: the
// right button pressed (the game centres the pointer), the mouse moved up by
// two notches' worth the next frame, held one frame more, let go.
TEST_F(WindowGame, TheWheelZoomsExactlyAsTheRightButtonDragOfTheSameAmount) {
    const int16_t start = g.zoomDistance;
    pushMouse(SDL_MOUSEBUTTONDOWN, 0);  // captures the mouse: the click is not the game's
    pushMouse(SDL_MOUSEBUTTONUP, 0);
    frames(3);
    pushMouse(SDL_MOUSEWHEEL, 2);
    frames(8);
    EXPECT_EQ(g.zoomDistance, start - 2 * kWheelDragPixels * 10);
    const nlohmann::json played = finish();

    const ReplayResult r = replay(recording.str());
    ASSERT_EQ(r.status, 0) << r.stopMessage;
    EXPECT_TRUE(r.state == played) << "the replay's state differs from the game's";
    const std::string drag = "text abc\nframes 3\npress right\nframes 1\nmove 0 -" +
                             std::to_string(2 * kWheelDragPixels) + "\nframes 2\nrelease right\n";
    const ReplayResult byHand = replay(drag);
    ASSERT_EQ(byHand.status, 0) << byHand.stopMessage;
    EXPECT_EQ(byHand.state["zoomDistance"], played["zoomDistance"]);
    EXPECT_EQ(byHand.state["zoomDistance"], start - 2 * kWheelDragPixels * 10);
}

}  // namespace
}  // namespace vx
