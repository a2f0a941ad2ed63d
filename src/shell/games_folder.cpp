/*
 * Keeps the recordings as plain files in one folder, which is listed afresh whenever they are
 * needed. An empty folder path stands for having none: ready() refuses it and recordings() returns
 * an empty list. Age is taken from the sorted order of the paths, so newest() picks the last and
 * prune() removes from the front. The functions for removing and for summaries need only a
 * recording's path and find its companion file through summaryOf().
 */
#include "shell/games_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace vx {

namespace fs = std::filesystem;

GamesFolder::GamesFolder(fs::path folder) : folder_(std::move(folder)) {}

GamesFolder GamesFolder::forUser() {
    const std::string state = userStateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    return GamesFolder(state.empty() ? fs::path() : fs::path(state) / "games");
}

// Each missing level is made private to the user. The folder itself must be a
// real folder (not a link), the user's own, that nobody else may write: the
// game replays what it finds there.
bool GamesFolder::ready(std::string& why) const {
    if (folder_.empty()) {
        why = "no state folder (neither XDG_STATE_HOME nor HOME is an absolute path)";
        return false;
    }
    fs::path at;
    for (const fs::path& part : folder_) {
        at /= part;
        // The root is there (the browser's file system refuses to be asked).
        if (at == at.root_path()) continue;
        // A level that already exists is fine here, whatever it is; the last one is examined
        // below.
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) {
            why = at.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    // lstat looks at a link itself instead of following it, so a link in the folder's place fails
    // the S_ISDIR test.
    if (::lstat(folder_.c_str(), &st) != 0) {
        why = folder_.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) {
        why = folder_.string() + " is not a folder of your own that only you may write";
        return false;
    }
    return true;
}

std::vector<fs::path> GamesFolder::recordings() const {
    std::vector<fs::path> found;
    std::error_code ec;
    if (folder_.empty()) return found;
    // With ec given, a folder that cannot be opened yields an empty loop, not an exception.
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
        if (e.path().extension() == kRecordingExtension && e.is_regular_file(ec)) found.push_back(e.path());
    }
    // Directory order is unspecified, and newest() and prune() both rely on this sort.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> GamesFolder::newest() const {
    const auto all = recordings();
    if (all.empty()) return std::nullopt;
    return all.back();
}

fs::path GamesFolder::newName() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const auto all = recordings();
    // Later than every name there, even within one second or after the clock went back.
    std::string name = std::string(stamp) + kRecordingExtension;
    for (int n = 1; !all.empty() && name <= all.back().filename().string(); ++n) {
        char count[16];
        std::snprintf(count, sizeof count, "-%03d", n);
        name = std::string(stamp) + count + kRecordingExtension;
        if (n > 999) {
            name = all.back().stem().string() + "-1" + kRecordingExtension;
            break;
        }
    }
    return folder_ / name;
}

void GamesFolder::remove(const fs::path& recording) {
    std::error_code ec;
    // Errors are dropped, and a recording without a summary is no error to fs::remove.
    fs::remove(recording, ec);
    fs::remove(summaryOf(recording), ec);
}

void GamesFolder::prune() const {
    const auto all = recordings();
    // Adding on the left avoids an unsigned wrap when there are fewer than kGamesKept. With 23
    // recordings, i = 0, 1 and 2 pass (2 + 20 < 23) and the newest 20 stay.
    for (size_t i = 0; i + kGamesKept < all.size(); ++i) remove(all[i]);
}

fs::path GamesFolder::summaryOf(const fs::path& recording) {
    fs::path p = recording;
    p.replace_extension(".summary");
    return p;
}

bool GamesFolder::writeSummary(const fs::path& recording, const GameSummary& s) {
    std::ostringstream out;
    // readSummary() expects just this order and these two words, as in "frames 5400 ships 3 0";
    // change both together.
    out << "frames " << s.frames << " ships " << s.ships[0] << ' ' << s.ships[1] << '\n';
    std::string why;
    return replaceFile(summaryOf(recording).string(), out.str(), why);
}

std::optional<GameSummary> GamesFolder::readSummary(const fs::path& recording) {
    std::ifstream in(summaryOf(recording));
    std::string a, b;
    GameSummary s;
    // All five items must be read and both words must match, so a missing or cut-off summary gives
    // nullopt, not half-filled counts.
    if (!(in >> a >> s.frames >> b >> s.ships[0] >> s.ships[1]) || a != "frames" || b != "ships") return std::nullopt;
    return s;
}

}  // namespace vx
