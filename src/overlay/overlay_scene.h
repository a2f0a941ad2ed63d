// A read-only look at the game for the overlay: where each ship stands on the
// screen, or which way the view must turn to bring it in.
#pragma once

#include <cstdint>
#include <vector>

namespace vx {

struct Game;

struct ShipMark {
    int16_t ship = 0;
    int16_t side = 0;      // 0 the player's, 1 the enemy's
    bool inView = false;   // in front of the camera with its centre on the screen
    int32_t x = 0, y = 0;  // inView: the centre as the ship renderer projects it
    // Not in view: the way to turn, in screen axes (x right, y down), from the
    // screen centre toward the ship.
    double dirX = 0, dirY = 0;

    bool operator==(const ShipMark&) const = default;
};

struct OverlayScene {
    std::vector<ShipMark> ships;  // the ships not destroyed, in table order
    int alive[2] = {0, 0};        // ships not destroyed, per side
    bool placingMove = false;     // the move box is being placed

    bool operator==(const OverlayScene&) const = default;
};

// The scene the ship renderer draws from the game state as it is now (the next
// frame draws exactly this: nothing moves a ship or the camera in between).
OverlayScene sceneOf(const Game& g);

}  // namespace vx
