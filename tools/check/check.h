// vantorix-check: a data folder through the game's own loaders on the headless
// host, with every problem told by file, item number and what was expected.
#pragma once

#include <string>

#include "findings.h"

namespace vx::check {

// Checks the data set in folder dir (the working directory is restored after).
// report.gameStop is the message the game stops with, or "" when it loads.
Report checkDataSet(const std::string& dir);

}  // namespace vx::check
