// Screenshots of the window (F12): the game's picture as the window shows it,
// at the window's resolution, without anything drawn over it, as a PNG file
// named by the date and time, in the user's pictures folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/picture_file.h"
#include "platform/screen.h"

namespace vx {

// Layer 0 through the palette, each window pixel the game pixel under its
// centre (as the window host samples it).
RgbaPicture windowPicture(const Screen& screen, int width, int height);

// xdgPictures/vantorix when that is an absolute path, else the state folder.
std::filesystem::path screenshotFolder(const char* xdgPictures, const std::string& stateFolder);

// vantorix-YYYYMMDD-HHMMSS.png in folder (with -2, -3... after it when taken).
std::filesystem::path screenshotName(const std::filesystem::path& folder, std::time_t now);

// Writes the picture into folder (made when missing); the file written, or ""
// with why.
std::filesystem::path saveScreenshot(const Screen& screen, int width, int height, const std::filesystem::path& folder,
                                     std::string& why);

}  // namespace vx
