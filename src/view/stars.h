// The star sky, drawn into the back layer.
#pragma once

namespace vx {

struct Game;

void drawStars(Game& g);

}  // namespace vx
