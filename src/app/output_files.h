// The files the game's command line names for it to write (--record, --state),
// looked at before the window opens, so that an output can never take the place
// of a file the game reads nor hold the game up.
#pragma once

#include <string>
#include <vector>

#include "data/start_up_files.h"

namespace vx {

// Where an output goes: a file of its own, or the standard output or error
// stream when the name leads there (/dev/stdout, or the very file the shell
// opened as the program's output).
struct OutputFile {
    enum class Kind { File, StandardOutput, StandardError };
    Kind kind = Kind::File;
    std::string path;  // the file written
};

// The files start-up reads from the data set in the working folder (the game's
// data folder), as listed, and the loaded-files log it writes there, as
// absolute paths: each as found without regard to letter case, or as named when
// missing. A set that would stop the game gives the files read up to the stop.
std::vector<std::string> filesOfTheGame(const StartUpFiles& files);

// True when a and b are one file, or one place where a file would be made.
bool samePlace(const std::string& a, const std::string& b);

// Looks at the output path (absolute) before anything is written. replaced: it
// is written through a temporary file and a rename, which replaces an existing
// file whose name differs only in letter case and follows a link to a file.
// Refused, with the reason in error: a folder; a FIFO, a device or a socket
// other than the standard streams; one of gameFiles, or a name that differs
// from one only in letter case.
bool checkOutput(const std::string& path, bool replaced, const std::vector<std::string>& gameFiles,
                 OutputFile& out, std::string& error);

}  // namespace vx
