// A small game for the interface tests: tables sized as start-up sizes them,
// plain-coloured button, icon and cursor images, and ships placed by hand with
// their screen positions and pick-layer pixels written directly (no renderer).
#pragma once

#include <cstdint>

#include "support/game_fixture.h"

namespace vx::test {

// Colours of the stand-in images, so a test can tell what was drawn where.
constexpr int kMoveButtonColour = 9;
constexpr int kStopButtonColour = 10;
constexpr int kCursorColour = 12;
constexpr int kIconColour1 = 13;
constexpr int kIconColour2 = 14;

struct UiGame : TestGame {
    UiGame();
    // Adds ship shipCount + 1 at world (x, y, z), shown at screen (sx, sy).
    int addShip(int side, int x, int y, int z, int32_t sx = -1000, int32_t sy = -1000);
    // Writes ship into the pick layer over a 5x5 square centred at (x, y).
    void pick(int x, int y, int ship);
    void pointer(int x, int y) { host.setPointer(x, y); }
    void buttons(bool left, bool right) {
        host.setLeft(left);
        host.setRight(right);
    }
    void select(int ship) { g.selectedFlags(ship) = 1; }
    // mouseDX/mouseDY as the frame computes them before the move-box placement.
    void measureMouse();
    // The interface's steps of one frame in frame order, without renderer and
    // simulation: build panel, drag box, buttons, cursor, zoom, self-destruct,
    // zoom re-centring, edge turning, selection upkeep, build click, keys and
    // texts (lastKey read from the queue), mouse motion and move box. Layer 1 is
    // cleared first; the pick layer is left as the test wrote it.
    void frame();
};

}  // namespace vx::test
