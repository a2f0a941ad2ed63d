/*
 * Turns raw key, button and motion events into state the game can poll. One table of keys serves
 * both lookups, by USB usage and by browser code, and scanCodeKeystroke builds a keystroke from
 * the entry found, which KeyBuffer can then hold first in, first out. MouseButtons and Pointer
 * carry state from one call to the next, so their events must arrive in the order they happened.
 */
#include "platform/host_input.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// The USB usages are SDL's scan code numbers (SDL_SCANCODE_A is 4).
constexpr PcKey kPcKeys[] = {
    {58, "F1", 0x3B, true},       {59, "F2", 0x3C, true},         {60, "F3", 0x3D, true},
    {61, "F4", 0x3E, true},       {62, "F5", 0x3F, true},         {63, "F6", 0x40, true},
    {64, "F7", 0x41, true},       {65, "F8", 0x42, true},         {66, "F9", 0x43, true},
    {67, "F10", 0x44, true},      {68, "F11", 0x85, true},        {69, "F12", 0x86, true},
    {74, "Home", 0x47, true},     {82, "ArrowUp", 0x48, true},    {75, "PageUp", 0x49, true},
    {80, "ArrowLeft", 0x4B, true}, {79, "ArrowRight", 0x4D, true}, {77, "End", 0x4F, true},
    {81, "ArrowDown", 0x50, true}, {78, "PageDown", 0x51, true},  {73, "Insert", 0x52, true},
    {76, "Delete", 0x53, true},
    // The typing keys: their scan code stands for a character the game does not
    // know (a letter outside ASCII, Ctrl with a letter).
    {4, "KeyA", 0x1E, false},  {5, "KeyB", 0x30, false},  {6, "KeyC", 0x2E, false},  {7, "KeyD", 0x20, false},
    {8, "KeyE", 0x12, false},  {9, "KeyF", 0x21, false},  {10, "KeyG", 0x22, false}, {11, "KeyH", 0x23, false},
    {12, "KeyI", 0x17, false}, {13, "KeyJ", 0x24, false}, {14, "KeyK", 0x25, false}, {15, "KeyL", 0x26, false},
    {16, "KeyM", 0x32, false}, {17, "KeyN", 0x31, false}, {18, "KeyO", 0x18, false}, {19, "KeyP", 0x19, false},
    {20, "KeyQ", 0x10, false}, {21, "KeyR", 0x13, false}, {22, "KeyS", 0x1F, false}, {23, "KeyT", 0x14, false},
    {24, "KeyU", 0x16, false}, {25, "KeyV", 0x2F, false}, {26, "KeyW", 0x11, false}, {27, "KeyX", 0x2D, false},
    {28, "KeyY", 0x15, false}, {29, "KeyZ", 0x2C, false}, {30, "Digit1", 0x02, false}, {31, "Digit2", 0x03, false},
    {32, "Digit3", 0x04, false}, {33, "Digit4", 0x05, false}, {34, "Digit5", 0x06, false},
    {35, "Digit6", 0x07, false}, {36, "Digit7", 0x08, false}, {37, "Digit8", 0x09, false},
    {38, "Digit9", 0x0A, false}, {39, "Digit0", 0x0B, false}, {45, "Minus", 0x0C, false},
    {46, "Equal", 0x0D, false}, {47, "BracketLeft", 0x1A, false}, {48, "BracketRight", 0x1B, false},
    {49, "Backslash", 0x2B, false},
    // The key beside Enter on ISO keyboards; browsers name it "Backslash" too.
    {50, "Backslash", 0x2B, false},
    {51, "Semicolon", 0x27, false}, {52, "Quote", 0x28, false}, {53, "Backquote", 0x29, false},
    {54, "Comma", 0x33, false}, {55, "Period", 0x34, false}, {56, "Slash", 0x35, false},
    {100, "IntlBackslash", 0x56, false}, {44, "Space", 0x39, false},
};

}  // namespace

void KeyBuffer::push(std::string key) {
    // A full buffer keeps the oldest keystrokes: with 15 waiting, the 16th is lost.
    if (keys_.size() < kKeyBufferSize) keys_.push_back(std::move(key));
}

std::string KeyBuffer::take() {
    if (keys_.empty()) return "";
    // Moved out first, because pop_front destroys the element.
    std::string k = std::move(keys_.front());
    keys_.pop_front();
    return k;
}

// The result points into the static table: it stays valid for the whole run and must not be freed.
const PcKey* pcKeyByUsage(int usage) {
    for (const PcKey& k : kPcKeys)
        if (k.usage == usage) return &k;
    return nullptr;
}

// The first match wins: "Backslash" stands twice and gives the entry with usage 49, which has the
// same scan code as 50.
const PcKey* pcKeyByDomCode(std::string_view code) {
    for (const PcKey& k : kPcKeys)
        if (code == k.domCode) return &k;
    return nullptr;
}

std::string scanCodeKeystroke(const PcKey& key) {
    // The length is given because a plain "\0" literal would make an empty string. F1 gives two
    // characters, 0 and 0x3B.
    return std::string(1, '\0') + static_cast<char>(key.scanCode);
}

bool MouseButtons::button(Button b, bool down) {
    if (down && !captured_) {
        ignoreRelease_[b] = true;
        return true;
    }
    // Tested before captured_, since the capture is normally on by the time the capturing click is
    // let go. The flag is kept per button and cleared here, so just one release is swallowed.
    if (!down && ignoreRelease_[b]) {
        ignoreRelease_[b] = false;
        return false;
    }
    if (captured_) down_[b] = down;
    return false;
}

void MouseButtons::setCaptured(bool on) {
    captured_ = on;
    // Releases that come while the mouse is free are not recorded, so a button held at this moment
    // would otherwise stay down after the next capture.
    if (!on) down_[Left] = down_[Right] = false;
}

void Pointer::move(double dx, double dy) {
    restX += dx;
    restY += dy;
    // Truncation works alike in both directions: two moves of 0.6 give 0 and then 1 pixel with 0.2
    // left over, and two of -0.6 give 0 and then -1.
    const int wholeX = static_cast<int>(std::trunc(restX)), wholeY = static_cast<int>(std::trunc(restY));
    restX -= wholeX;
    restY -= wholeY;
    // Whole pixels past the edge are lost, so the pointer turns back at once: 318 plus 5 stops at
    // 319, and a move of -1 then gives 318.
    x = std::clamp(x + wholeX, 0, kScreenWidth - 1);
    y = std::clamp(y + wholeY, 0, kScreenHeight - 1);
}

void Pointer::set(int atX, int atY) {
    x = std::clamp(atX, 0, kScreenWidth - 1);
    y = std::clamp(atY, 0, kScreenHeight - 1);
    restX = restY = 0;
}

}  // namespace vx
