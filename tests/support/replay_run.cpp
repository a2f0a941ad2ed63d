/*
 * Runs replay scripts for tests in two ways: inside the test process through runReplay, or as a
 * spawned binary whose stdout and stderr go to temporary files that are read back and deleted. A
 * script that does not parse, a binary that does not start or a JSON file that cannot be opened is
 * recorded as a test failure, yet a value is still returned.
 */
#include "support/replay_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

extern char** environ;

namespace vx::test {

namespace fs = std::filesystem;

ReplayResult replayScript(const fs::path& dataDir, const std::string& script, std::optional<int64_t> frames,
                          bool noMouse) {
    ReplayOptions o;
    o.dataDir = dataDir.string();
    o.frames = frames;
    o.noMouse = noMouse;
    o.keepTranscript = true;
    ScriptError err;
    if (!parseScript(script, o.script, err)) {
        ADD_FAILURE() << "script line " << err.line << ": " << err.message;
        ReplayResult r;
        r.status = 2;
        return r;
    }
    return runReplay(o);
}

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ToolRun runReplayTool(const std::vector<std::string>& args) {
    // The process id keeps parallel test processes apart, and the atomic counter keeps calls
    // within one process apart.
    static std::atomic<int> serial{0};
    const fs::path base = fs::temp_directory_path() /
                          ("vx-replay-run-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    const fs::path outFile = base.string() + ".out", errFile = base.string() + ".err";

    std::vector<std::string> argv{VX_REPLAY_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers aim into argv's strings, so argv must stay unchanged until the spawn.
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ToolRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ) == 0) {
        int status = 0;
        // A child killed by a signal leaves status at -1.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    } else {
        ADD_FAILURE() << "cannot start " << cargv[0];
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    std::error_code ec;
    fs::remove(outFile, ec);
    fs::remove(errFile, ec);
    return run;
}

nlohmann::json readJsonFile(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "no file " << path;
        return nlohmann::json();
    }
    // With exceptions off, malformed text gives a discarded value and records no failure here.
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace vx::test
