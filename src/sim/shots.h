// Shots in flight: expiry, the hit test and the flight step. Drawing them is
// the view's work; the pass records where each shot was before its flight.
#pragma once

#include <cstdint>

namespace vx {

struct Game;

// Moves one shot, or ends it when it is too old. A shot that moves (a hit
// included) is appended to g.shotsToDraw with where it was before the move.
void updateShot(Game& g, int16_t i, int16_t m, int16_t b);
// The frame's shot loop: updateShot for every active shot of ships 1..shipCount
// (destroyed ones included), mounts 1..min(4, mountCount), barrels 1..min(2, barrelCount).
// g.shotsToDraw is emptied first; it ends with this frame's shots in loop order.
void updateShotsInFlight(Game& g);

}  // namespace vx
