/*
 * Keeps a snapshot of each file's stamps and compares it with a fresh one on request. The
 * constructor takes the first, so changes count from construction on.
 */
#include "shell/data_watch.h"

#include <system_error>
#include <utility>

namespace vx {

namespace fs = std::filesystem;

DataWatch::DataWatch(fs::path folder, std::vector<std::string> files)
    : folder_(std::move(folder)), files_(std::move(files)), seen_(look()) {}

std::vector<DataWatch::Seen> DataWatch::look() const {
    std::vector<Seen> all;
    all.reserve(files_.size());
    for (const std::string& name : files_) {
        std::error_code ec;
        Seen s;
        const fs::path p = folder_ / name;
        s.time = fs::last_write_time(p, ec);
        s.exists = !ec;
        // A file that is not there keeps size 0, so two looks at it compare equal.
        if (s.exists) s.size = fs::file_size(p, ec);
        all.push_back(s);
    }
    return all;
}

bool DataWatch::changed() {
    std::vector<Seen> now = look();
    if (now == seen_) return false;
    seen_ = std::move(now);
    return true;
}

}  // namespace vx
