// File names are matched without regard to letter case, the way the game's data
// sets were written for a case-blind file system.
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vx {

namespace fs = std::filesystem;

namespace {

bool sameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// The entry of folder whose name matches part: the exact name first, else the
// first case-blind match in name order (so the answer does not depend on the
// order the file system lists entries in); empty when none.
std::string findEntry(const fs::path& folder, const std::string& part) {
    if (pathExists(folder / part)) return part;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) return "";
    std::vector<std::string> matches;
    for (const auto& entry : it) {
        std::string n = entry.path().filename().string();
        if (sameNoCase(n, part)) matches.push_back(n);
    }
    if (matches.empty()) return "";
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

// Names are opened without trailing blanks (they often come from blank-filled
// fields). Each folder of the path is matched the same way as the file name.
std::string findFileNoCase(const std::string& name) {
    std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
    if (trimmed.empty()) return "";
    std::error_code dirError;
    if (pathExists(trimmed) && !fs::is_directory(trimmed, dirError)) return trimmed;
    fs::path wanted(trimmed);
    fs::path found;
    bool first = true;
    for (const auto& part : wanted) {
        std::string p = part.string();
        if (first && wanted.has_root_directory() && p == wanted.root_directory().string()) {
            found = part;
            first = false;
            continue;
        }
        first = false;
        if (p.empty() || p == "." || p == "..") {
            found /= part;
            continue;
        }
        std::string entry = findEntry(found, p);
        if (entry.empty()) return "";
        found /= entry;
    }
    std::error_code ec;
    if (!pathExists(found) || fs::is_directory(found, ec)) return "";
    return found.string();
}

}  // namespace vx
