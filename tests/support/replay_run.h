// Headless runs for tests.
//
// In-process (fast, same harness as the tool):
//     TempDataDir dir; writeSmallDataSet(dir.path());
//     ReplayResult r = replayScript(dir.path(), "text abc\nframes 10\n");
//     EXPECT_EQ(r.state["frame"], 10);
// r.status is the tool's exit status, r.state the JSON of --state, r.transcript
// the text screen. The keys "abc" pass the three start-up waits.
//
// The real binary (end to end), arguments as on the command line:
//     ToolRun t = runReplayTool({"--data", dir, "--script", file, "--state", out});
//     EXPECT_EQ(t.status, 0); nlohmann::json s = readJsonFile(out);
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "replay.h"

namespace vx::test {

// Parses script (see vantorix-replay --help) and runs it on dataDir. A script
// that does not parse fails the calling test and gives status 2.
ReplayResult replayScript(const std::filesystem::path& dataDir, const std::string& script,
                          std::optional<int64_t> frames = std::nullopt, bool noMouse = false);

struct ToolRun {
    int status = -1;  // exit status; -1 if it did not exit normally
    std::string out, err;
};
// Runs the built vantorix-replay with args; stdout and stderr captured.
ToolRun runReplayTool(const std::vector<std::string>& args);

nlohmann::json readJsonFile(const std::filesystem::path& path);

}  // namespace vx::test
