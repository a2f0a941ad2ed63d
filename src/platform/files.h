// File names are matched without regard to letter case.
#pragma once

#include <string>

namespace vx {

// The path of an existing file whose name matches name without regard to letter
// case (exact match preferred), relative to the working directory; empty when none.
std::string findFileNoCase(const std::string& name);

}  // namespace vx
