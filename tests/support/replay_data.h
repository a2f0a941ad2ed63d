// A small complete data set for start-up and headless runs: two ship classes
// (one face, no mounts each), the ten tactics, two icons, three buttons, eight
// textures and a scenario of two ships. No image file is written: a missing
// image is not reported and its sprite keeps what layer 1 holds. Start-up with
// it records 26 names in "tqfiles.lst".
#pragma once

#include <filesystem>

namespace vx::test {

// Writes the data files into dir (which must exist).
void writeSmallDataSet(const std::filesystem::path& dir);

}  // namespace vx::test
