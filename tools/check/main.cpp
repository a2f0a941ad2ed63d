// vantorix-check DIR: tells a modder whether the game loads the data set in DIR
// and what in it the game would trip over. Exit 0 when it loads, 1 when it
// would stop the game, 2 on a bad argument.
#include <filesystem>
#include <iostream>
#include <string>

#include "check.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cerr << "usage: vantorix-check DIR\n"
                     "Loads the data set in DIR with the game's own loaders and lists every problem\n"
                     "by file, item number and what was expected. Exit 0: the set loads; 1: it would\n"
                     "stop the game.\n";
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cerr << "vantorix-check: no such folder: " << dir << '\n';
        return 2;
    }
    const vx::check::Report report = vx::check::checkDataSet(dir);
    for (const auto& f : report.findings) std::cout << vx::check::formatFinding(f) << '\n';
    const int errors = report.errorCount(), warnings = report.warningCount();
    const std::string counts = std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
                               std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    if (report.loads()) {
        std::cout << dir << ": the game loads this set (" << counts << ")\n";
        return 0;
    }
    std::cout << dir << ": the game stops with \"" << report.gameStop << "\" (" << counts << ")\n";
    return 1;
}
