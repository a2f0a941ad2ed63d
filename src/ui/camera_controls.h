// Camera controls by mouse: the right-button zoom, the pointer re-centring while
// zooming, and the turning at the screen edges.
#pragma once

namespace vx {

struct Game;

void zoom(Game& g);
void zoomRecentre(Game& g);
void edgeTurning(Game& g);        // runs the ship-click handler inside

}  // namespace vx
