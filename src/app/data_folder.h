// Where the data set is: the folder asked for, else the working folder when it
// holds a set, else the set that comes with the program (beside it in an
// install, in the source tree next to a build).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vx {

struct DataFolderSearch {
    std::filesystem::path found;                // empty when no folder holds a set
    std::vector<std::filesystem::path> looked;  // every folder looked in, in order
};

// A folder holds a data set when it has the model list "shpmdl.lst" (any case).
bool holdsDataSet(const std::filesystem::path& folder);

// asked: the --data folder ("" when none; then it is the only one looked in).
// bundled: the folders of the set that comes with the program, in order.
DataFolderSearch findDataFolder(const std::string& asked, const std::filesystem::path& workingFolder,
                                const std::vector<std::filesystem::path>& bundled);

// The bundled set's folders for a program at executable: each relative path
// (compiled in by the build, one for the install tree, one for the build tree)
// taken from the program's own folder.
std::vector<std::filesystem::path> bundledDataFolders(const std::filesystem::path& executable,
                                                      const std::vector<std::string>& relative);

// The running program's own file (/proc/self/exe), else argv0 made absolute.
std::filesystem::path runningExecutable(const char* argv0);

// What to say when no folder holds a set: the folders looked in and the option.
std::string noDataSetMessage(const DataFolderSearch& search);

}  // namespace vx
