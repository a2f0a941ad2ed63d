// The bundled sounds: the game's own four and the battle's event sounds,
// synthesized here (22,050 Hz, 16-bit, mono).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxa {

struct Sound {
    std::string name;  // the file name the game loads it from
    std::vector<int16_t> samples;
};

// Every bundled sound: the game's own names first, then the event sounds in their order.
std::vector<Sound> makeSounds();

}  // namespace vxa
