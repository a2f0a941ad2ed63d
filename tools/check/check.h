// vantorix-check: a data folder through the game's own loaders on the headless
// host, with every problem told by file, item number and what was expected.
#pragma once

#include <stdexcept>
#include <string>

#include "findings.h"

namespace vx::check {

// Checks the data set in folder dir (the working directory is restored after).
// report.gameStop is the message the game's loaders stop with, or "" when they
// load it. With play, a set that loads then goes through the real start-up and
// its first kPlayFrames frames on the headless host with no input (in a folder of
// links to the set's files, so that nothing is written into dir); a stop there
// is report.playStop, an error. Throws TrialFolderError when the folder of links
// cannot be made.
Report checkDataSet(const std::string& dir, bool play = true);

// The trial run's folder could not be made in the temporary folder ($TMPDIR, else
// /tmp); what() names the folder and why.
struct TrialFolderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kPlayFrames = 100;

}  // namespace vx::check
