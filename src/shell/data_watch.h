// Watches the files of the data set for a change (--reload): their sizes and
// modification times, looked at whenever asked (each frame the player plays,
// each retrace of the main menu), so an edit shows within a frame or so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vx {

class DataWatch {
public:
    // files: the data set's names, in folder.
    DataWatch(std::filesystem::path folder, std::vector<std::string> files);
    // True once for every change since the last call (or the watch's start): a
    // file written, made, removed or renamed.
    bool changed();

private:
    struct Seen {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> look() const;

    std::filesystem::path folder_;
    std::vector<std::string> files_;
    std::vector<Seen> seen_;
};

}  // namespace vx
