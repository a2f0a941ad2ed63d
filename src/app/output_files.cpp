#include "app/output_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Whether the file st describes is the one open as descriptor fd.
bool isDescriptor(const struct stat& st, int fd) {
    struct stat open {};
    return ::fstat(fd, &open) == 0 && open.st_dev == st.st_dev && open.st_ino == st.st_ino;
}

std::string absolute(const std::string& name) {
    std::error_code ec;
    const fs::path p = fs::absolute(name, ec);
    return ec ? name : p.lexically_normal().string();
}

}  // namespace

std::vector<std::string> filesOfTheGame(const StartUpFiles& files) {
    std::vector<std::string> paths = foundPaths(files);
    paths.push_back(absolute(replaceTarget("tqfiles.lst")));
    return paths;
}

bool samePlace(const std::string& a, const std::string& b) {
    if (sameFile(a, b)) return true;
    std::error_code ea, eb;
    const fs::path pa = fs::weakly_canonical(a, ea), pb = fs::weakly_canonical(b, eb);
    return !ea && !eb && pa == pb;
}

bool checkOutput(const std::string& path, bool replaced, const std::vector<std::string>& gameFiles,
                 OutputFile& out, std::string& error) {
    out = {OutputFile::Kind::File, path};
    if (replaced) {
        out.path = replaceTarget(path);
        std::error_code ec;
        if (fs::is_symlink(out.path, ec) && fs::is_regular_file(out.path, ec)) {
            const fs::path to = fs::canonical(out.path, ec);
            if (!ec) out.path = to.string();
        }
    }
    struct stat st {};
    if (::stat(out.path.c_str(), &st) == 0) {
        if (isDescriptor(st, 1)) {
            out.kind = OutputFile::Kind::StandardOutput;
            return true;
        }
        if (isDescriptor(st, 2)) {
            out.kind = OutputFile::Kind::StandardError;
            return true;
        }
        // Opening a FIFO waits for a reader, and writing a device has effects of its own.
        if (S_ISDIR(st.st_mode)) {
            error = "it " + faultText(FileFault::Folder);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "it " + faultText(FileFault::NotRegular);
            return false;
        }
    }
    // A name that differs from a game file's only in letter case would be found
    // in its place by a later start's case-blind search: refused as well.
    const std::string caseBlind = replaceTarget(out.path);
    for (const std::string& f : gameFiles) {
        if (samePlace(out.path, f) || samePlace(caseBlind, f)) {
            error = "it is a file of the game (" + f + ")";
            return false;
        }
    }
    return true;
}

}  // namespace vx
