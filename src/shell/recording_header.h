// What a recording of the shell states about itself, in comment lines a
// replay skips: the program version and a digest of the data set it was made
// on, and the frames of its quick saves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/start_up_files.h"

namespace vx {

struct RecordingHeader {
    std::string version;  // "" when the recording does not say
    std::string data;     // the data set's digest, "" when it does not say
    std::vector<int64_t> bookmarks;
};

// The first lines of a recording made now.
std::string headerLines(const std::string& version, const std::string& digest);
std::string bookmarkLine(int64_t frame);
// The comment (without its "# ") that states the version and the data set.
std::string statesComment(const std::string& version, const std::string& digest);
RecordingHeader readHeader(const std::string& text);

// Why a recording cannot be replayed by this program on this data set, "" when
// it can. Versions that share their first two numbers play the same game.
std::string refusal(const RecordingHeader& h, const std::string& version, const std::string& digest);

// A digest of the data set in the working folder: of every file the game's
// start-up reads, in the order it reads them. "" when the start-up stops.
std::string dataSetDigest(const StartUpFiles& files);

}  // namespace vx
