/*
 * Finds the folder the game reads its data from. findDataFolder builds a list of candidates from
 * its arguments, tests them in order with holdsDataSet and stops at the first that passes;
 * noDataSetMessage turns the folders tried into the text for a failed search. Nothing is kept
 * between calls, and bundled folders are worked out beforehand from the program's own path.
 */
#include "app/data_folder.h"

#include <cctype>
#include <system_error>

namespace vx {

namespace fs = std::filesystem;

namespace {

bool sameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is defined only for EOF and unsigned char values, so bytes above 127 in a
        // file name are converted first.
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

}  // namespace

bool holdsDataSet(const fs::path& folder) {
    std::error_code ec;
    // With the error_code overloads, a missing or unreadable folder ends the loop instead of
    // throwing, and counts as holding no set.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (sameNoCase(it->path().filename().string(), "shpmdl.lst") && it->is_regular_file(ec)) return true;
    return false;
}

DataFolderSearch findDataFolder(const std::string& asked, const fs::path& workingFolder,
                                const std::vector<fs::path>& bundled) {
    DataFolderSearch s;
    std::vector<fs::path> candidates;
    if (!asked.empty()) {
        // Joining with an absolute asked yields asked alone, so the working folder matters only
        // for a relative one.
        candidates.push_back(fs::absolute(workingFolder / asked));
    } else {
        candidates.push_back(workingFolder);
        candidates.insert(candidates.end(), bundled.begin(), bundled.end());
    }
    for (const auto& c : candidates) {
        const fs::path folder = c.lexically_normal();
        s.looked.push_back(folder);
        if (holdsDataSet(folder)) {
            s.found = folder;
            break;
        }
    }
    return s;
}

std::vector<fs::path> bundledDataFolders(const fs::path& executable, const std::vector<std::string>& relative) {
    std::vector<fs::path> folders;
    for (const auto& r : relative)
        if (!r.empty()) folders.push_back((executable.parent_path() / r).lexically_normal());
    return folders;
}

fs::path runningExecutable(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    // A relative argv0 is resolved against the current folder, so this has to run before the
    // program changes folder.
    return fs::absolute(argv0 ? argv0 : "", ec);
}

std::string noDataSetMessage(const DataFolderSearch& search) {
    std::string m = "No data set (its model list shpmdl.lst) in ";
    m += search.looked.size() == 1 ? "the folder:" : "any of these folders:";
    for (const auto& f : search.looked) m += "\n  " + f.string();
    m += "\nName the folder of a data set with --data DIR.";
    return m;
}

}  // namespace vx
