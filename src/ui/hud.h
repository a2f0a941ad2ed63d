// The texts drawn over the scene: ore, the selected ship's life and a factory's
// build status.
#pragma once

namespace vx {

struct Game;

void drawHudTexts(Game& g);

}  // namespace vx
