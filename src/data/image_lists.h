// The icon, button and texture lists and their images.
#pragma once

namespace vx {

struct Game;

void loadImageLists(Game& g);

}  // namespace vx
