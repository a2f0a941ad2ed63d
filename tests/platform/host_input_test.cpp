// The input both person-facing hosts share: the key buffer, the PC key table,
// the capture click and the pointer's fractional motion.
#include <gtest/gtest.h>

#include <string>

#include "platform/host_input.h"

namespace vx {
namespace {

TEST(HostInput, TheKeyBufferHoldsFifteenKeystrokesAndRepeatsWaitForAnEmptyOne) {
    KeyBuffer keys;
    EXPECT_FALSE(keys.dropsRepeat());
    for (int i = 0; i < 20; ++i) keys.push(std::string(1, static_cast<char>('a' + i)));
    EXPECT_TRUE(keys.dropsRepeat());
    EXPECT_EQ(keys.peek(), "a");
    std::string taken;
    for (std::string k = keys.take(); !k.empty(); k = keys.take()) taken += k;
    EXPECT_EQ(taken, "abcdefghijklmno");
    EXPECT_EQ(keys.peek(), "");
    EXPECT_FALSE(keys.dropsRepeat());
}

// One table, looked up by both hosts' names for a key: SDL's scan code (the USB
// usage) and the browser's KeyboardEvent.code.
TEST(HostInput, BothHostsNamesForAKeyFindItsPcScanCode) {
    struct Case {
        int usage;
        const char* domCode;
        int scanCode;  // 0: no keystroke of its own
        bool characterless;
    } cases[] = {
        {4, "KeyA", 0x1E, false},          {29, "KeyZ", 0x2C, false},
        {30, "Digit1", 0x02, false},       {39, "Digit0", 0x0B, false},
        {44, "Space", 0x39, false},        {100, "IntlBackslash", 0x56, false},
        {49, "Backslash", 0x2B, false},    {53, "Backquote", 0x29, false},
        {58, "F1", 0x3B, true},            {67, "F10", 0x44, true},
        {68, "F11", 0x85, true},           {69, "F12", 0x86, true},
        {82, "ArrowUp", 0x48, true},       {81, "ArrowDown", 0x50, true},
        {80, "ArrowLeft", 0x4B, true},     {79, "ArrowRight", 0x4D, true},
        {74, "Home", 0x47, true},          {77, "End", 0x4F, true},
        {75, "PageUp", 0x49, true},        {78, "PageDown", 0x51, true},
        {73, "Insert", 0x52, true},        {76, "Delete", 0x53, true},
        // Modifiers and locks alone give nothing, as on the PC.
        {225, "ShiftLeft", 0, false},      {224, "ControlLeft", 0, false},
        {226, "AltLeft", 0, false},        {57, "CapsLock", 0, false},
        {83, "NumLock", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domCode);
        const PcKey* byUsage = pcKeyByUsage(c.usage);
        const PcKey* byCode = pcKeyByDomCode(c.domCode);
        if (c.scanCode == 0) {
            EXPECT_EQ(byUsage, nullptr);
            EXPECT_EQ(byCode, nullptr);
            continue;
        }
        ASSERT_NE(byUsage, nullptr);
        ASSERT_NE(byCode, nullptr);
        EXPECT_EQ(byUsage->scanCode, c.scanCode);
        EXPECT_EQ(byCode->scanCode, c.scanCode);
        EXPECT_EQ(byUsage->characterless, c.characterless);
        EXPECT_EQ(scanCodeKeystroke(*byUsage), std::string(1, '\0') + static_cast<char>(c.scanCode));
    }
}

TEST(HostInput, TheCapturingClickAndItsReleaseNeverReachTheGame) {
    MouseButtons mouse;
    // Free: a press asks for the capture and is not a press for the game.
    EXPECT_TRUE(mouse.button(MouseButtons::Left, true));
    EXPECT_FALSE(mouse.left());
    mouse.setCaptured(true);
    EXPECT_FALSE(mouse.button(MouseButtons::Left, false));  // its release
    EXPECT_FALSE(mouse.left());
    EXPECT_FALSE(mouse.button(MouseButtons::Right, true));
    EXPECT_TRUE(mouse.right());
    EXPECT_FALSE(mouse.button(MouseButtons::Left, true));
    EXPECT_TRUE(mouse.left());
    // Released (Ctrl+F10, focus loss): the buttons go up and stay up.
    mouse.setCaptured(false);
    EXPECT_FALSE(mouse.left());
    EXPECT_FALSE(mouse.right());
    EXPECT_FALSE(mouse.button(MouseButtons::Right, false));
    EXPECT_FALSE(mouse.right());
    // A capture asked for but not granted (a browser refusing the lock) passes
    // nothing on, and the next press asks again.
    EXPECT_TRUE(mouse.button(MouseButtons::Left, true));
    EXPECT_FALSE(mouse.button(MouseButtons::Left, false));
    EXPECT_TRUE(mouse.button(MouseButtons::Left, true));
    EXPECT_FALSE(mouse.left());
}

// Motion comes in game pixels, as each host scales its own (a third of a game
// pixel across and a quarter down per count, for one): whole pixels move the
// pointer, fractions add up, and the screen's edges hold it.
TEST(HostInput, PointerMotionKeepsItsFractionsAndStopsAtTheScreenEdges) {
    struct Case {
        const char* what;
        int startX, startY;
        double dx, dy;
        int moves;  // the same motion, repeated
        int x, y;
    } cases[] = {
        {"fractions are not yet a game pixel", 160, 100, 0.5, 0.75, 1, 160, 100},
        {"whole pixels move it", 160, 100, 1, 2, 1, 161, 102},
        {"half pixels add up over motions", 160, 100, 0.5, 0.25, 9, 164, 102},
        {"leftward and upward, toward zero", 160, 100, -1.5, -0.5, 3, 156, 99},
        {"held at the right and bottom edges", 300, 190, 400, 400, 1, 319, 199},
        {"held at the left and top edges", 5, 5, -400, -400, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pointer p;
        p.set(c.startX, c.startY);
        for (int i = 0; i < c.moves; ++i) p.move(c.dx, c.dy);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
    // Setting the pointer drops what was waiting, and holds it on the screen.
    Pointer p;
    p.move(0.75, 0);
    p.set(10, 10);
    p.move(0.75, 0);
    EXPECT_EQ(p.x, 10);
    p.set(-5, 400);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 199);
}

}  // namespace
}  // namespace vx
