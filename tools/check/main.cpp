// vantorix-check DIR: tells a modder whether the game loads the data set in DIR
// and what in it the game would trip over. Exit 0 when it loads, 1 when it
// would stop the game, 2 on a bad argument, a folder that cannot be read or no
// folder for the trial run.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>

#include "base/control_text.h"
#include "check.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    // A file-size limit fails a write like a full disk, instead of ending the
    // program and leaving its temporary file behind.
    vx::ignoreFileSizeSignal();
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cerr << "usage: vantorix-check DIR\n"
                     "Loads the data set in DIR with the game's own loaders and lists every problem\n"
                     "by file, item number and what was expected, then starts the game on it headless\n"
                     "for its first 100 frames with no input. Exit 0: the set loads and plays; 1: it would\n"
                     "stop the game; 2: a bad argument, a folder that cannot be read, or no trial folder\n"
                     "for those frames in the temporary folder ($TMPDIR, else /tmp).\n";
        return 2;
    }
    const std::string dir = argv[1];
    const std::string shown = vx::escapeControls(dir);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cerr << "vantorix-check: no such folder: " << shown << '\n';
        return 2;
    }
    // The game must be able to enter the folder and list it.
    if (::access(dir.c_str(), R_OK | X_OK) != 0) {
        std::cerr << "vantorix-check: cannot read the folder " << shown << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    vx::check::Report report;
    try {
        report = vx::check::checkDataSet(dir);
    } catch (const vx::check::TrialFolderError& e) {
        std::cerr << "vantorix-check: " << e.what() << '\n';
        return 2;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "vantorix-check: cannot read the folder " << shown << ": " << e.code().message() << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        std::cerr << "vantorix-check: out of memory while checking " << shown << '\n';
        return 2;
    }
    for (const auto& f : report.findings) std::cout << vx::check::formatFinding(f) << '\n';
    const int errors = report.errorCount(), warnings = report.warningCount();
    const std::string counts = std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
                               std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    if (report.loads()) {
        std::cout << shown << ": the game loads this set (" << counts << ")\n";
        return 0;
    }
    const std::string& stop = report.gameStop.empty() ? report.playStop : report.gameStop;
    std::cout << shown << ": the game stops with \"" << stop << "\" (" << counts << ")\n";
    return 1;
}
