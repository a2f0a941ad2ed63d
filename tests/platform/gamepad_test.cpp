// The gamepad's mapping onto the game's input, without SDL: what each button
// gives, the pointer's acceleration and the edge hold of the right stick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gamepad.h"

namespace vx {
namespace {

// Keys, host keys and zoom notches are events, added to the GamepadActions passed in. The mouse
// buttons are state kept in the pad, so left() and right() stay true from the press until the
// release.
TEST(Gamepad, EachButtonGivesTheGamesOwnInput) {
    struct Case {
        PadButton button;
        std::vector<std::string> keys;
        std::vector<HostKey> hostKeys;
        int zoom;
        bool left, right;
    };
    const Case cases[] = {
        {PadButton::A, {}, {}, 0, true, false},
        {PadButton::B, {}, {}, 0, false, true},
        {PadButton::X, {"F"}, {}, 0, false, false},
        {PadButton::DpadLeft, {"4"}, {}, 0, false, false},
        {PadButton::DpadRight, {"6"}, {}, 0, false, false},
        {PadButton::DpadUp, {"A"}, {}, 0, false, false},
        {PadButton::DpadDown, {"Z"}, {}, 0, false, false},
        {PadButton::RightShoulder, {}, {}, 1, false, false},
        {PadButton::LeftShoulder, {}, {}, -1, false, false},
        {PadButton::Start, {}, {HostKey::Menu}, 0, false, false},
        {PadButton::Back, {}, {HostKey::Help}, 0, false, false},
        {PadButton::Y, {}, {HostKey::HelpPage}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        Gamepad pad;
        GamepadActions a;
        // Both presses go into the same actions, so a second press that counted again would show:
        // X would give {"F", "F"} and the right shoulder 2 notches.
        pad.button(c.button, true, a);
        pad.button(c.button, true, a);  // no change: nothing more
        EXPECT_EQ(a.keys, c.keys);
        EXPECT_EQ(a.hostKeys, c.hostKeys);
        EXPECT_EQ(a.zoomNotches, c.zoom);
        // A and Start alone answer a wait for any key.
        EXPECT_EQ(a.anyKey, c.button == PadButton::A || c.button == PadButton::Start);
        EXPECT_EQ(pad.left(), c.left);
        EXPECT_EQ(pad.right(), c.right);
        // The release gets actions of its own, so what the press left in a is not mistaken for
        // something the release added.
        GamepadActions up;
        pad.button(c.button, false, up);
        EXPECT_TRUE(up.keys.empty() && up.hostKeys.empty() && up.zoomNotches == 0);
        EXPECT_FALSE(pad.left() || pad.right());
    }
}

// While a menu takes the input the pad moves in it, and holds nothing for the game.
TEST(Gamepad, InAPanelTheDpadMovesAChoosesAndBGoesBack) {
    struct Case {
        PadButton button;
        std::vector<PanelKey> panelKeys;
        std::vector<HostKey> hostKeys;
    };
    // Start still gives its host key in a panel, while X and the right shoulder, which give F and
    // a zoom notch in play, give nothing.
    const Case cases[] = {
        {PadButton::DpadUp, {PanelKey::Up}, {}},       {PadButton::DpadDown, {PanelKey::Down}, {}},
        {PadButton::DpadLeft, {PanelKey::Left}, {}},   {PadButton::DpadRight, {PanelKey::Right}, {}},
        {PadButton::A, {PanelKey::Enter}, {}},         {PadButton::B, {PanelKey::Back}, {}},
        {PadButton::Start, {}, {HostKey::Menu}},       {PadButton::X, {}, {}},
        {PadButton::RightShoulder, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        Gamepad pad;
        GamepadActions a;
        pad.button(c.button, true, a, true);
        EXPECT_EQ(a.panelKeys, c.panelKeys);
        EXPECT_EQ(a.hostKeys, c.hostKeys);
        EXPECT_TRUE(a.keys.empty());
        EXPECT_EQ(a.zoomNotches, 0);
        EXPECT_FALSE(pad.left() || pad.right());
        int x = 50, y = 50;
        GamepadActions later;
        // The button is still down while these frames pass. A held button first repeats on frame
        // kPadRepeatDelay, so running two frames more would reveal a D-pad or shoulder press that
        // the panel had let into the game's repeats.
        for (int f = 0; f < kPadRepeatDelay + 2; ++f) pad.frameCompleted(x, y, later);
        EXPECT_TRUE(later.repeats.empty() && later.zoomNotches == 0);
    }
    // B held in play, then a menu opens and B is let go there: the right button is up.
    Gamepad pad;
    GamepadActions a;
    pad.button(PadButton::B, true, a);
    ASSERT_TRUE(pad.right());
    // Ignoring this release because a panel has the input would leave the right button held once
    // play resumes.
    pad.button(PadButton::B, false, a, true);
    EXPECT_FALSE(pad.right());
}

TEST(Gamepad, AHeldDpadRepeatsAfterADelayAndAShoulderEveryOtherFrame) {
    Gamepad pad;
    GamepadActions a;
    pad.button(PadButton::DpadLeft, true, a);
    pad.button(PadButton::RightShoulder, true, a);
    std::vector<int> keyFrames, zoomFrames;
    int x = 100, y = 100;
    // f counts the frames completed since the press, starting at 1, so the first repeat falls on
    // the very frame that completes the delay.
    for (int f = 1; f <= kPadRepeatDelay + 4; ++f) {
        GamepadActions step;
        pad.frameCompleted(x, y, step);
        EXPECT_TRUE(step.keys.empty());
        if (!step.repeats.empty()) keyFrames.push_back(f);
        // One entry per notch: a frame that gave two would be listed twice and fail the comparison
        // below.
        for (int i = 0; i < step.zoomNotches; ++i) zoomFrames.push_back(f);
    }
    const int d = kPadRepeatDelay;
    EXPECT_EQ(keyFrames, (std::vector<int>{d, d + 1, d + 2, d + 3, d + 4}));
    EXPECT_EQ(zoomFrames, (std::vector<int>{d, d + 2, d + 4}));
    // No button is let go here, so released() alone must end the holds. The next frame is d + 5,
    // on which the held key would otherwise repeat again.
    pad.released();
    GamepadActions after;
    pad.frameCompleted(x, y, after);
    EXPECT_TRUE(after.repeats.empty() && after.zoomNotches == 0);
}

TEST(Gamepad, TheLeftStickMovesThePointerFasterTheLongerItIsHeld) {
    Gamepad pad;
    // Starting near the left side leaves room to run right. If the pointer reached x 319 during
    // the ramp, its last steps would shrink and the speed checks would fail.
    int x = 10, y = 100;
    pad.axis(PadAxis::LeftX, 1.0);
    std::vector<int> steps;
    // Two frames more than the ramp, so that the last step is taken at full speed.
    for (int f = 0; f < kPointerRampFrames + 2; ++f) {
        const int before = x;
        GamepadActions a;
        pad.frameCompleted(x, y, a);
        steps.push_back(x - before);
    }
    EXPECT_EQ(steps.front(), static_cast<int>(kPointerSlowStep));
    EXPECT_EQ(steps.back(), static_cast<int>(kPointerFastStep));
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i], steps[i - 1]);
    EXPECT_EQ(y, 100);
    // Inside the dead zone the stick is at rest; at the screen's side the pointer stops.
    pad.axis(PadAxis::LeftX, kStickDeadZone * 0.9);
    // frameCompleted moves the coordinates it is given, so it gets a copy and x keeps the old
    // position to compare with.
    int rx = x;
    GamepadActions a;
    pad.frameCompleted(rx, y, a);
    EXPECT_EQ(rx, x);
    pad.axis(PadAxis::LeftX, -1.0);
    for (int f = 0; f < 100; ++f) pad.frameCompleted(x, y, a);
    EXPECT_EQ(x, 0);
}

TEST(Gamepad, TheRightStickHoldsThePointerAtTheEdgeAndGivesItBack) {
    struct Case {
        double rx, ry;
        int x, y;
    };
    // The axes are judged separately: (-1, 0) puts x at 0 and leaves y at 120, while (0.7, -0.7)
    // sets both. At 0.3 neither reaches an edge, and the left stick's first step takes x from 80
    // to 83.
    const Case cases[] = {
        {-1, 0, 0, 120}, {1, 0, 319, 120}, {0, -1, 80, 0}, {0, 1, 80, 199}, {0.7, -0.7, 319, 0}, {0.3, 0.3, 83, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rx) + " " + std::to_string(c.ry));
        Gamepad pad;
        pad.axis(PadAxis::LeftX, 1.0);  // ignored while the pointer is held at the edge
        pad.axis(PadAxis::RightX, c.rx);
        pad.axis(PadAxis::RightY, c.ry);
        int x = 80, y = 120;
        GamepadActions a;
        pad.frameCompleted(x, y, a);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        if (c.x == 83) continue;  // not far enough for the edge: the left stick moved it
        // This frame starts with the pointer already at the edge. Saving the position again here
        // would lose 80, 120, the place that must come back below.
        pad.frameCompleted(x, y, a);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        // The left stick is centred as well, or it could move the pointer on from the place given
        // back.
        pad.axis(PadAxis::LeftX, 0);
        pad.axis(PadAxis::RightX, 0);
        pad.axis(PadAxis::RightY, 0);
        pad.frameCompleted(x, y, a);
        EXPECT_EQ(x, 80);
        EXPECT_EQ(y, 120);
    }
}

}  // namespace
}  // namespace vx
