// Drawing on the window picture: the overlay's few shapes and its text, in window
// pixels, kept off the places where the game draws its own texts and panels.
#pragma once

#include <cstdint>
#include <string_view>

#include "overlay/overlay_colours.h"
#include "platform/present_hook.h"

namespace vx {

// A rectangle of game pixels, corners included.
struct GameRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// What the game draws and the overlay must never cover: the text rows 1 and 2
// (follow flag, screenshot prompt) with "ORE:" in them, "LIFE:", "Build Status:",
// the build panel with its icons, and the MOVE and STOP buttons.
inline constexpr GameRect kGameOwnAreas[] = {
    {0, 0, 319, 15}, {0, 80, 95, 87}, {0, 144, 223, 151}, {255, 0, 319, 80}, {270, 100, 310, 140},
};

// The game pixel column or row that window pixel x or y shows (the window host
// samples the pixel centre the same way).
int gameColumn(const WindowCanvas& c, int x);
int gameRow(const WindowCanvas& c, int y);
// The window pixel at the middle of game column gx or row gy.
int windowX(const WindowCanvas& c, int gx);
int windowY(const WindowCanvas& c, int gy);
// The first window column that shows game column gx or one right of it (the
// width when there is none).
int firstWindowX(const WindowCanvas& c, int gx);
// True when window pixel (x, y) shows one of kGameOwnAreas.
bool inGameOwnArea(const WindowCanvas& c, int x, int y);
// True when the window rectangle (x0, y0)-(x1, y1) touches one of kGameOwnAreas.
bool touchesGameOwnArea(const WindowCanvas& c, int x0, int y0, int x1, int y1);

Rgb pixelAt(const WindowCanvas& c, int x, int y);

// Every shape is cut to the canvas and leaves kGameOwnAreas untouched, unless
// the canvas says keepGameAreas = false.
void putPixel(WindowCanvas& c, int x, int y, Rgb colour);
// Mixes colour into the rectangle: alpha of 256 paints it, 0 leaves the picture.
void blendRect(WindowCanvas& c, int x0, int y0, int x1, int y1, Rgb colour, int alpha);
void fillRect(WindowCanvas& c, int x0, int y0, int x1, int y1, Rgb colour);
// The outline of a rectangle, thickness t pixels inward.
void outlineRect(WindowCanvas& c, int x0, int y0, int x1, int y1, int t, Rgb colour);
// A ring around (cx, cy): a circle of radius r, or a diamond (a square standing
// on a corner) reaching r along the axes; thickness t pixels inward.
void outlineCircle(WindowCanvas& c, int cx, int cy, int r, int t, Rgb colour);
void outlineDiamond(WindowCanvas& c, int cx, int cy, int r, int t, Rgb colour);
void fillTriangle(WindowCanvas& c, double ax, double ay, double bx, double by, double cx, double cy, Rgb colour);

// Text in the game's 8x8 font, each font pixel scale x scale window pixels, six
// font columns a character. "·" (U+00B7) is drawn as a middle dot; other bytes
// outside printable ASCII as blanks.
int textWidth(std::string_view text, int scale);
void drawCanvasText(WindowCanvas& c, int x, int y, std::string_view text, int scale, Rgb colour);

}  // namespace vx
