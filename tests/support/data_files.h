// Test helpers for data files: a temporary working directory, stop capture,
// and small writers for the files the loaders read.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace vx::test {

// Creates a fresh directory, makes it the working directory, and on destruction
// restores the previous working directory and removes it.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    void remove(const std::string& name) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// Runs f; returns the message of the stop it raised, or "" when it ran through.
std::string stopMessageOf(const std::function<void()>& f);

// Items joined by commas, one line.
std::string joinItems(const std::vector<std::string>& items);
// Numbers first, first + 1, ... as comma-separated items.
std::vector<std::string> numberItems(int count, int first);

// An 8-bit uncompressed BMP of w x h pixels, pixel (x, y) = colour(x, y),
// with the given palette (6-bit values widened).
std::string bmpBytes(int w, int h, const std::function<int(int, int)>& colour,
                     const Palette& palette = Palette{});

}  // namespace vx::test
