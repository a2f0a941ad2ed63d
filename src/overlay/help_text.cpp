// The help panel's text. It follows the controls table of the README; keep the
// two in step.
#include "overlay/help_text.h"

namespace vx {

namespace {

// The spacing here steers the layout in drawHelp. A line with ten or more leading blanks is joined
// to the one before it, unless that is a heading: "a clicked enemy is attacked", 27 blanks in,
// goes on from "left click on a ship". The first run of two blanks marks where the description
// starts, and wrapped rows are indented to that column if it is at most half the row width: column
// 27 needs rows of 54 characters, and narrower ones fall back to two blanks. A stray double blank
// earlier in a line would therefore move its indent.
constexpr HelpLine kLines[] = {
    {"Mouse (click in the window to capture it, Ctrl+F10 lets it go)", true},
    {"left drag, right and down  select the ships inside the box"},
    {"left click on a ship       select it alone; with ships selected,"},
    {"                           a clicked enemy is attacked"},
    {"MOVE button (right edge)   place the move box: move the mouse,"},
    {"                           hold the right button to raise or lower"},
    {"                           it, left click to send the selected ships"},
    {"STOP button                the selected ships stop"},
    {"both buttons held          the selected ships self-destruct"},
    {"build panel (top right)    with a factory selected, press an icon:"},
    {"                           the factory builds a fighter"},
    {"right button held, up/down zoom;  the mouse wheel zooms too"},
    {"pointer at a screen edge   turn the view"},
    {"Gamepad", true},
    {"left stick  pointer      A / B  left / right button   shoulders  zoom"},
    {"right stick turn the view   D-pad  4 / 6, A / Z   X  F   Start  menu"},
    {"Back        this help       Y  its next page (Down arrow too)"},
    {"Keys", true},
    {"any key    passes the start-up screens (instructions, title, loading)"},
    {"F          follow the selected ship"},
    {"4 / 6      orbit around the selected ships"},
    {"A / Z      tilt around the selected ships;  D  tilts the view"},
    {"0          screenshot: type a file name, then Enter"},
    {"q, Q, Esc  quit"},
    {"Alt+Enter  full screen on or off"},
    {"Ctrl+F10   release the mouse"},
    {"F1         this help (the game waits while it is shown)"},
    {"Down       the help's next page, while it is shown"},
    {"F2         ship tags on or off     F3  off-screen arrows on or off"},
    {"Pause      pause the game or go on"},
    {"M          sound off or on      - / =  volume down / up"},
    {"F10        menu: resume, restart, main menu, quit (the game waits)"},
    {"F5 / F9    quick save / quick load (back to the quick save's frame)"},
    {"PgUp/PgDn  game speed 1/2x, 1x, 2x, 4x, 8x (the same game, faster)"},
    {"F12        a picture of the window (PNG; the notice says where)"},
    {"On the screen", true},
    {"ORE:       the stock of ore that every build spends"},
    {"LIFE:      the life of the selected ship"},
    {"Build Status: progress / build time of the selected factory"},
    {"squares    selected ships, and where the move box sends them"},
    {"0 or 1     at the top left: follow mode off or on"},
    {"tags       a ring on your ships, a diamond on the enemy's (F2)"},
    {"arrows     ships out of view: turn the view that way (screen edge)"},
    {"Settings: ~/.config/vantorix/settings.toml (see the README)"},
    {"F1 closes this panel; keys pressed meanwhile act when the game goes on."},
};

}  // namespace

// The span points at the constant table, and its texts at string literals, so both stay valid for
// the whole run and drawHelp can copy lines without copying their text. Rows and pages follow the
// table's order.
std::span<const HelpLine> helpLines() { return kLines; }

}  // namespace vx
