// vantorix: the game in a window. See --help.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/data_folder.h"
#include "app/startup.h"
#include "app/state_json.h"
#include "core/game.h"
#include "platform/tick_timer.h"
#include "platform/window_host.h"
#include "shell/session.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDescription = R"(Vantorix: a real-time 3-D space strategy game.

The data set is the --data folder, else the folder the game is started in when
it holds one, else the set installed with the game. The list of loaded files
and screenshots typed with a plain name go into the data folder, or into
$XDG_STATE_HOME/vantorix (default ~/.local/state/vantorix) when the data folder
is read-only.

Without --new or --continue the game opens on its main menu; --record and
--state play one game straight away. Every other game is recorded into
$XDG_STATE_HOME/vantorix/games; --continue goes on with the newest one.

--record FILE writes everything the player does, frame by frame, as a script
for vantorix-replay: `vantorix-replay --script FILE` plays the same game again.

Exit status: 0 after a quit; 1 on a stop with a message or without a data set;
2 on bad options or an output file that cannot be written.)";

// "WxH" with both sides at least 1.
bool parseWindowSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        const std::string a = text.substr(0, x), b = text.substr(x + 1);
        if (a.empty() || b.empty() || a[0] == '+' || b[0] == '+') return false;
        w = std::stoi(a, &used);
        if (used != a.size()) return false;
        h = std::stoi(b, &used);
        if (used != b.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    return w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

// Opens an output file named on the command line, before anything starts.
std::unique_ptr<std::ofstream> openOutput(const fs::path& path, const char* what) {
    auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*out) {
        std::cerr << "vantorix: the " << what << " " << path.string() << " cannot be written: " << std::strerror(errno)
                  << '\n';
        return nullptr;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{kDescription, "vantorix"};
    std::string data, record, state, windowSize;
    bool fullscreen = false, noFocusPause = false, newGame = false, continueGame = false;
    int scale = 0;
    app.set_version_flag("--version", "vantorix " VX_VERSION);
    app.add_option("--data", data, "Folder of the data set")->check(CLI::ExistingDirectory);
    app.add_flag("--fullscreen", fullscreen, "Start in full screen (Alt+Enter toggles it)");
    auto* scaleOpt = app.add_option("--scale", scale, "Window of N times 320x240 (default 3: 960x720)")
                         ->check(CLI::Range(1, 16));
    auto* windowOpt = app.add_option("--window", windowSize, "Window of W x H pixels, as WxH")
                          ->check([](const std::string& v) {
                              int w = 0, h = 0;
                              return parseWindowSize(v, w, h) ? std::string() : "not WxH with sides 1 to 16384: " + v;
                          });
    scaleOpt->excludes(windowOpt);
    app.add_option("--record", record, "Record the game as a vantorix-replay script into FILE");
    app.add_flag("--no-focus-pause", noFocusPause, "Keep playing while the window has lost the focus");
    app.add_option("--state", state, "Write the game state as JSON into FILE at the end");
    auto* newOpt = app.add_flag("--new", newGame, "Start a new game at once, without the main menu");
    auto* continueOpt = app.add_flag("--continue", continueGame, "Continue the latest game at once");
    newOpt->excludes(continueOpt);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "vantorix: " << e.what() << "\n\n" << app.help();
        return 2;
    }

    vx::WindowOptions options;
    options.fullscreen = fullscreen;
    options.focusPause = !noFocusPause;
    if (scale > 0) {
        options.width = 320 * scale;
        options.height = 240 * scale;
    }
    if (!windowSize.empty()) parseWindowSize(windowSize, options.width, options.height);

    const fs::path start = fs::current_path();
    const auto search = vx::findDataFolder(
        data, start, vx::bundledDataFolders(vx::runningExecutable(argc > 0 ? argv[0] : nullptr),
                                            {VX_DATA_FROM_INSTALL, VX_DATA_FROM_BUILD}));
    if (search.found.empty()) {
        std::cerr << vx::noDataSetMessage(search) << '\n';
        return 1;
    }
    // Output files are named from where the game was started, and refused
    // before the window opens when they cannot be written.
    std::unique_ptr<std::ofstream> recordOut, stateOut;
    if (!record.empty() && !(recordOut = openOutput(start / record, "recording"))) return 2;
    if (!state.empty() && !(stateOut = openOutput(start / state, "state file"))) return 2;
    // The game reads and writes its files in its data folder.
    std::error_code ec;
    fs::current_path(search.found, ec);
    if (ec) {
        std::cerr << "vantorix: cannot enter the data folder " << search.found.string() << ": " << ec.message()
                  << '\n';
        return 1;
    }
    if (recordOut) {
        *recordOut << "# Vantorix " VX_VERSION " recording. Replay it with\n# vantorix-replay --data "
                   << search.found.string() << " --script " << (start / record).lexically_normal().string()
                   << '\n';
        recordOut->flush();
    }

    vx::WindowHost window(options);
    // The shell (with the overlay under it) only reads the games; the window
    // draws it over each picture it shows. One recorded game or a game whose
    // state is asked for is played alone, without the menu.
    const bool single = recordOut || stateOut;
    vx::Shell shell(vx::steadyClock(), {.newGames = !single, .saves = !single});
    window.setPresentHook(&shell);
    vx::SessionSetup setup;
    setup.play = [](vx::Game& g) { return vx::runProgram(g); };
    setup.record = recordOut.get();
    setup.version = VX_VERSION;
    setup.games = vx::GamesFolder::forUser();
    setup.autosave = !single;
    if (stateOut) setup.ended = [&](const vx::Game& g) { *stateOut << vx::stateJson(g).dump(1) << '\n'; };
    vx::Session session(window, shell, std::move(setup));
    const vx::Next first = continueGame ? vx::Next::Continue : single || newGame ? vx::Next::New : vx::Next::Menu;
    return session.run(first);
}
