// File names are matched without regard to letter case, the way the game's data
// sets were written for a case-blind file system. Reads open regular files only
// (a FIFO would block the game for good, a device could feed it without end);
// writes go through a temporary file and a rename.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page keeps its folders in the browser's storage; a file replaced there
// is written into it soon (web/page.js).
EM_JS(void, vx_js_file_replaced, (), {
    if (Module.vx && Module.vx.fileReplaced) Module.vx.fileReplaced();
});
#endif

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

// Whether p names a directory entry of any kind (a dangling or looping link too).
bool entryExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The entry of folder whose name matches part: the exact name first, else the
// first case-blind match in name order (so the answer does not depend on the
// order the file system lists entries in); empty when none.
std::string findEntry(const fs::path& folder, const std::string& part, bool anyKind) {
    if (anyKind ? entryExists(folder / part) : pathExists(folder / part)) return part;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) return "";
    std::vector<std::string> matches;
    // Stepped with an error code: a folder that cannot be listed gives no match, not a throw.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (sameNoCase(n, part)) matches.push_back(n);
    }
    if (matches.empty()) return "";
    return *std::min_element(matches.begin(), matches.end());
}

std::string withoutTrailingBlanks(const std::string& name) {
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

// The matching path of trimmed, folder by folder; the last part may be an entry of
// any kind when anyKind is set, else it must exist (links followed). Empty when none.
std::string matchPath(const std::string& trimmed, bool anyKind) {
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
        std::string entry = findEntry(found, p, anyKind);
        if (entry.empty()) return "";
        found /= entry;
    }
    return found.string();
}

std::string errnoText(int e) { return std::strerror(e); }

// Closes a descriptor when the scope ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

FileFault faultOfErrno(int e) {
    if (e == ENOENT || e == ENOTDIR) return FileFault::Missing;
    if (e == ELOOP) return FileFault::LinkLoop;
    if (e == EACCES || e == EPERM) return FileFault::NoAccess;
    if (e == EISDIR) return FileFault::Folder;
    return FileFault::ReadFailed;
}

FileFault faultOfMode(mode_t mode) {
    if (S_ISDIR(mode)) return FileFault::Folder;
    if (!S_ISREG(mode)) return FileFault::NotRegular;
    return FileFault::None;
}

}  // namespace

// Names are opened without trailing blanks (they often come from blank-filled
// fields). Each folder of the path is matched the same way as the file name.
std::string findFileNoCase(const std::string& name) {
    const std::string trimmed = withoutTrailingBlanks(name);
    if (trimmed.empty()) return "";
    std::error_code dirError;
    if (pathExists(trimmed) && !fs::is_directory(trimmed, dirError)) return trimmed;
    const std::string found = matchPath(trimmed, false);
    std::error_code ec;
    if (found.empty() || !pathExists(found) || fs::is_directory(found, ec)) return "";
    return found;
}

bool staysInFolder(const std::string& name) {
    const std::string trimmed = withoutTrailingBlanks(name);
    if (trimmed.find('\0') != std::string::npos) return false;
    const fs::path p(trimmed);
    if (p.has_root_path()) return false;
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

std::string faultText(FileFault fault) {
    switch (fault) {
        case FileFault::None: return "can be read";
        case FileFault::Missing: return "no such file";
        case FileFault::OutsideFolder:
            return "names a file outside the data folder (an absolute name or a \"..\" part)";
        case FileFault::Folder: return "is a folder, not a file";
        case FileFault::LinkLoop: return "is a symbolic link that loops";
        case FileFault::NotRegular: return "is not a regular file (a FIFO, a device or a socket)";
        case FileFault::NoAccess: return "cannot be read (permission denied)";
        case FileFault::TooLarge: return "is too large";
        case FileFault::ReadFailed: return "could not be read";
    }
    return "could not be read";
}

FileFault probeFileNoCase(const std::string& name) {
    const std::string trimmed = withoutTrailingBlanks(name);
    if (trimmed.empty()) return FileFault::Missing;
    std::string path = findFileNoCase(trimmed);
    if (path.empty()) path = matchPath(trimmed, true);
    if (path.empty()) return FileFault::Missing;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return faultOfErrno(errno);
    if (const FileFault f = faultOfMode(st.st_mode); f != FileFault::None) return f;
    if (::access(path.c_str(), R_OK) != 0) return faultOfErrno(errno);
    return FileFault::None;
}

FileFault readFileNoCase(const std::string& name, std::size_t limit, std::string& bytes) {
    bytes.clear();
    const std::string path = findFileNoCase(name);
    if (path.empty()) {
        const FileFault why = probeFileNoCase(name);
        return why == FileFault::None ? FileFault::Missing : why;
    }
    // Looked at before opening: opening a device can have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return faultOfErrno(errno);
    if (const FileFault f = faultOfMode(st.st_mode); f != FileFault::None) return f;
    // O_NONBLOCK: should the name have become a FIFO meanwhile, the open does not wait.
    Descriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (d.fd < 0) return faultOfErrno(errno);
    if (::fstat(d.fd, &st) != 0) return FileFault::ReadFailed;
    if (const FileFault f = faultOfMode(st.st_mode); f != FileFault::None) return f;
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > limit) return FileFault::TooLarge;
    std::string data(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            // The file may have grown since fstat: read on, up to the limit.
            if (data.size() > limit) return FileFault::TooLarge;
            data.resize(std::min(limit + 1, std::max<std::size_t>(data.size() * 2, 4096)));
        }
        const ssize_t n = ::read(d.fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileFault::ReadFailed;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) return FileFault::TooLarge;
    data.resize(got);
    bytes = std::move(data);
    return FileFault::None;
}

// An earlier file whose name differs only in letter case is the one replaced.
std::string replaceTarget(const std::string& name) {
    if (name.empty() || entryExists(name)) return name;
    const std::string other = matchPath(withoutTrailingBlanks(name), true);
    return other.empty() ? name : other;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

namespace {

// Whether what target names may be replaced: nothing, a regular file, or a link
// that leads to a regular file or nowhere (a link such as /dev/stdout is not ours
// to replace). Sets exists when there is an entry.
bool replaceable(const std::string& target, bool& exists, std::string& error) {
    struct stat st {};
    exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        struct stat to {};
        if (::stat(target.c_str(), &to) == 0 && !S_ISREG(to.st_mode)) {
            error = target + ": leads to a file that " + faultText(faultOfMode(to.st_mode));
            return false;
        }
    } else if (exists && !S_ISREG(st.st_mode)) {
        error = target + ": " + faultText(faultOfMode(st.st_mode));
        return false;
    }
    return true;
}

// A new temporary file beside target, its name in temp; -1 (errno set) when none can be made.
int makeTempBeside(const std::string& target, std::string& temp) {
    const fs::path folder = fs::path(target).parent_path();
    temp = ((folder.empty() ? fs::path(".") : folder) / ".vantorix-XXXXXX").string();
    return ::mkstemp(temp.data());
}

}  // namespace

bool canReplaceFile(const std::string& name, std::string& error) {
    if (name.empty()) {
        error = "empty name";
        return false;
    }
    const std::string target = replaceTarget(name);
    bool exists = false;
    if (!replaceable(target, exists, error)) return false;
    // A file the user may not write is not replaced behind its back.
    if (exists && ::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
        error = target + ": " + errnoText(errno);
        return false;
    }
    std::string temp;
    Descriptor d{makeTempBeside(target, temp)};
    if (d.fd < 0) {
        error = target + ": " + errnoText(errno);
        return false;
    }
    ::unlink(temp.c_str());
    return true;
}

void ignoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool replaceFile(const std::string& name, const std::string& bytes, std::string& error) {
    if (name.empty()) {
        error = "empty name";
        return false;
    }
    const std::string target = replaceTarget(name);
    bool exists = false;
    if (!replaceable(target, exists, error)) return false;
    std::string temp;
    Descriptor d{makeTempBeside(target, temp)};
    if (d.fd < 0) {
        error = target + ": " + errnoText(errno);
        return false;
    }
    auto fail = [&](int e) {
        ::unlink(temp.c_str());
        error = target + ": " + errnoText(e);
        return false;
    };
    // mkstemp makes the file private; give it the mode a new file normally gets.
#ifdef __EMSCRIPTEN__
    // Emscripten's files take no umask (open makes 0666), yet umask() reports 0777.
    const mode_t mask = 0;
#else
    const mode_t mask = ::umask(0);
    ::umask(mask);
#endif
    if (::fchmod(d.fd, 0666 & ~mask) != 0) return fail(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(d.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
#ifndef __EMSCRIPTEN__
    if (::fsync(d.fd) != 0) return fail(errno);
#endif
    const int fd = d.fd;
    d.fd = -1;
    if (::close(fd) != 0) return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
#ifdef __EMSCRIPTEN__
    // In the browser the files live in memory, and fsync on a folder kept in
    // the browser's storage copies the whole folder there as an asynchronous
    // sleep of the game. Called from a page event (a settings panel's change,
    // while the game is itself asleep) that sleep would take the place of the
    // game's and the game would wake into a broken stack. The page copies the
    // folder instead, outside the game.
    vx_js_file_replaced();
#endif
    return true;
}

std::string userStateFolder(const char* xdgStateHome, const char* home) {
    if (xdgStateHome && fs::path(xdgStateHome).is_absolute()) return (fs::path(xdgStateHome) / "vantorix").string();
    if (home && fs::path(home).is_absolute()) return (fs::path(home) / ".local" / "state" / "vantorix").string();
    return "";
}

namespace {

// Makes every missing folder of path, private to the user (mode 0700), as far
// as it can; stateFolderFault then says whether the last one is fit for use.
void makeFolders(const fs::path& path) {
    fs::path made;
    for (const auto& part : path) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

}  // namespace

std::string stateFolderFault(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return "cannot be made (" + errnoText(errno) + ")";
    if (S_ISLNK(st.st_mode)) return "is a symbolic link, not a folder";
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (st.st_uid != ::geteuid()) return "belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "can be written by other users";
    return "";
}

std::string placeToWrite(const std::string& name) {
#ifdef __EMSCRIPTEN__
    // In a browser the files are in memory and the page offers what the game
    // writes from the data folder: everything stays there.
    return name;
#endif
    if (name.empty() || name.find('/') != std::string::npos) return name;
    if (::access(".", W_OK) == 0) return name;
    const std::string folder = userStateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    if (folder.empty()) return name;
    makeFolders(folder);
    // A folder that cannot be made is no place to write, and the write that
    // then fails says so itself.
    if (!entryExists(folder)) return name;
    if (const std::string fault = stateFolderFault(folder); !fault.empty()) {
        // Said once however many files the game goes on to write: the folder
        // does not change while it runs.
        static bool warned = false;
        if (!warned) std::cerr << "The state folder " << folder << " is not used: it " << fault << '\n';
        warned = true;
        return name;
    }
    return (fs::path(folder) / name).string();
}

}  // namespace vx
