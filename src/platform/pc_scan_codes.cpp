// Scan code set 1, as the PC BIOS reported it in the high byte of a keystroke.
#include "platform/pc_scan_codes.h"

#include <SDL_scancode.h>

namespace vx {

namespace {

// One table row. The key is a position on the board, not the letter it types: on a French layout
// the key that types A is SDL_SCANCODE_Q and gives 0x10.
struct KeyCode {
    SDL_Scancode key;
    int code;
};

// Membership here is what makes isCharacterlessKey true, so moving a row to kTyping changes that
// answer but not pcScanCode's. F11 and F12 do not follow on from F10's 0x44, so the codes are
// listed rather than counted up from F1.
constexpr KeyCode kCharacterless[] = {
    {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F2, 0x3C},     {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},     {SDL_SCANCODE_F5, 0x3F},     {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},     {SDL_SCANCODE_F8, 0x42},     {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_F11, 0x85},    {SDL_SCANCODE_F12, 0x86},
    {SDL_SCANCODE_HOME, 0x47},   {SDL_SCANCODE_UP, 0x48},     {SDL_SCANCODE_PAGEUP, 0x49},
    {SDL_SCANCODE_LEFT, 0x4B},   {SDL_SCANCODE_RIGHT, 0x4D},  {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_DOWN, 0x50},   {SDL_SCANCODE_PAGEDOWN, 0x51}, {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_DELETE, 0x53},
};

// The typing keys, whose scan code a keystroke carries when the key gives no
// character the game knows (a letter outside ASCII, Ctrl with a letter).
constexpr KeyCode kTyping[] = {
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_F, 0x21}, {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_SPACE, 0x39},
};

}  // namespace

// The first match wins, but no key stands in both tables, so their order does not affect the
// result: SDL_SCANCODE_UP gives 0x48 from the first, SDL_SCANCODE_A falls through to the second
// and gives 0x1E.
int pcScanCode(int sdlScancode) {
    for (const KeyCode& k : kCharacterless)
        if (k.key == sdlScancode) return k.code;
    // BACKSLASH and NONUSHASH share 0x2B, so a code cannot be turned back into one key.
    for (const KeyCode& k : kTyping)
        if (k.key == sdlScancode) return k.code;
    // No row holds 0, so it cannot be mistaken for a code. Enter, Esc, Tab and Backspace have no
    // row and end here too.
    return 0;
}

// False covers keys in neither table as well, such as Shift, so it does not promise that the key
// types something.
bool isCharacterlessKey(int sdlScancode) {
    for (const KeyCode& k : kCharacterless)
        if (k.key == sdlScancode) return true;
    return false;
}

}  // namespace vx
