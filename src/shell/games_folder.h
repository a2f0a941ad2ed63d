// The recordings of the games played, kept in the user's state folder
// ($XDG_STATE_HOME/vantorix/games): every game is recorded there as it is
// played, the newest 20 are kept, and the newest one is the game Continue goes
// on with. Beside each recording a one-line summary says how far it got.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vx {

inline constexpr int kGamesKept = 20;
inline constexpr const char* kRecordingExtension = ".script";

struct GameSummary {
    int64_t frames = 0;
    int ships[2] = {0, 0};  // left on each side
};

class GamesFolder {
public:
    // The folder under a state folder (userStateFolder); empty: no folder.
    explicit GamesFolder(std::filesystem::path folder);
    // The folder for this user: $XDG_STATE_HOME/vantorix/games or ~/.local/state/vantorix/games.
    static GamesFolder forUser();

    // Makes the folder (private to the user) if missing. False, with why, when
    // it cannot be made or is not a folder of the user's own that only the user
    // may write.
    bool ready(std::string& why) const;
    const std::filesystem::path& path() const { return folder_; }

    // The recordings, oldest first (their names are their starting times).
    std::vector<std::filesystem::path> recordings() const;
    std::optional<std::filesystem::path> newest() const;
    // A name for a recording started now, after every one there.
    std::filesystem::path newName() const;
    // Removes the oldest recordings beyond kGamesKept, with their summaries.
    void prune() const;
    static void remove(const std::filesystem::path& recording);

    static std::filesystem::path summaryOf(const std::filesystem::path& recording);
    static bool writeSummary(const std::filesystem::path& recording, const GameSummary& s);
    static std::optional<GameSummary> readSummary(const std::filesystem::path& recording);

private:
    std::filesystem::path folder_;
};

}  // namespace vx
