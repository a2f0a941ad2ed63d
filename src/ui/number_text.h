// Numbers shown on screen: decimal, a leading space for 0 and above, a minus
// sign for negatives, nothing else (" 0", " 99999", "-12").
#pragma once

#include <cstdint>
#include <string>

namespace vx {

inline std::string numberText(int64_t v) {
    return v < 0 ? std::to_string(v) : " " + std::to_string(v);
}

}  // namespace vx
