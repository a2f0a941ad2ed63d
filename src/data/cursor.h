// The pointer sprite.
#pragma once

namespace vx {

struct Game;

void makeCursorSprite(Game& g);

}  // namespace vx
