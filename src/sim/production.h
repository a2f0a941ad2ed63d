// Factories: a build in progress, paid from the shared ore.
#pragma once

#include <cstdint>

namespace vx {

struct Game;

void productionStep(Game& g, int16_t i);

}  // namespace vx
