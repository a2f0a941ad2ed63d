/*
 * Creates file-system entries that are awkward to open, and runs checks in forked children. A
 * child reports back through its exit status alone, so changes it makes to memory or to its user
 * id never reach the test process.
 */
#include "support/file_shapes.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace vx::test {

namespace fs = std::filesystem;

const char* shapeName(Shape s) {
    switch (s) {
        case Shape::Folder: return "folder";
        case Shape::LinkToFile: return "link to a file";
        case Shape::LinkLoop: return "link loop";
        case Shape::Fifo: return "FIFO";
        case Shape::NoAccess: return "mode 000";
        case Shape::SparseHuge: return "sparse 3 GiB file";
    }
    return "?";
}

void makeShape(const fs::path& dir, const std::string& name, Shape s) {
    const fs::path p = dir / name;
    switch (s) {
        case Shape::Folder: fs::create_directory(p); break;
        case Shape::LinkToFile:
            std::ofstream(dir / "target.txt", std::ios::binary) << "target";
            fs::create_symlink("target.txt", p);
            break;
        // The relative target is the link's own name, so resolving it never ends and opening
        // fails.
        case Shape::LinkLoop: fs::create_symlink(name, p); break;
        case Shape::Fifo: ::mkfifo(p.c_str(), 0644); break;
        case Shape::NoAccess:
            std::ofstream(p, std::ios::binary) << "secret";
            fs::permissions(p, fs::perms::none);
            break;
        case Shape::SparseHuge: {
            std::ofstream(p, std::ios::binary).close();
            // Growing the file sets its length to 3221225472 bytes, beyond a signed 32-bit offset,
            // without writing data.
            fs::resize_file(p, std::uintmax_t{3} << 30);
            break;
        }
    }
}

bool runningAsRoot() { return ::geteuid() == 0; }

namespace {

// Reserved exit status: a check that itself returns 125 is also reported as -1.
constexpr int kCannotDrop = 125;

int statusOf(pid_t child) {
    int status = 0;
    // A child killed by a signal has no exit status and gives -1. Statuses keep only eight bits,
    // so a check returning 256 reads as 0.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == kCannotDrop ? -1 : WEXITSTATUS(status);
}

}  // namespace

int runInChild(const std::function<int()>& check) {
    const pid_t child = ::fork();
    // _exit skips exit handlers and stream flushing, so the child neither repeats the parent's
    // buffered output nor runs on into the remaining tests.
    if (child == 0) ::_exit(check());
    return statusOf(child);
}

int runUnprivileged(const std::function<int()>& check) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0) {
            const gid_t nobodyGroup = 65534;
            const uid_t nobody = 65534;
            // The user id goes last: once it is dropped, the process may no longer change its
            // groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(nobody) != 0)
                ::_exit(kCannotDrop);
        }
        ::_exit(check());
    }
    return statusOf(child);
}

}  // namespace vx::test
