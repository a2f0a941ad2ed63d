// What keeps the screenshot off the game's own data files.
#pragma once

#include <string>

namespace vx {

struct Game;

// True when saving a screenshot under name would replace a file that start-up
// read (any data file or image it opened, under any spelling or path).
bool replacesFileRead(const Game& g, const std::string& name);

}  // namespace vx
