// The four-step explosion of a destroyed ship and the clock that runs it.
#pragma once

namespace vx {

struct Game;
struct Ship;

// Draws the ship's current explosion step (ship.explosionFrame 1..4) around it,
// then advances the clock.
void drawExplosion(Game& g, Ship& ship);
// Each of the steps 1..4 is held for three frames, then the explosion is over
// (explosionFrame 0). The clock runs whether or not a texture was drawn.
void advanceExplosionClock(Ship& ship);

}  // namespace vx
