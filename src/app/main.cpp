// vantorix: the game in a window. See --help.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/battle_play.h"
#include "app/data_folder.h"
#include "app/output_files.h"
#include "app/settings_apply.h"
#include "app/state_json.h"
#include "core/game.h"
#include "platform/files.h"
#include "platform/orderly_exit.h"
#include "platform/recording_host.h"
#include "platform/tick_timer.h"
#include "platform/window_host.h"
#include "check.h"
#include "shell/overlay_look.h"
#include "shell/screenshot.h"
#include "shell/session.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// Given to CLI::App below, so --help prints it, and it comes again after the message of a bad
// option. Its defaults, file names and exit statuses are plain text: a change to main has to be
// carried over by hand.
constexpr const char* kDescription = R"(Vantorix: a real-time 3-D space strategy game.

The data set is the --data folder, else the folder the game is started in when
it holds one, else the set installed with the game. The list of loaded files
and screenshots typed with a plain name go into the data folder, or into
$XDG_STATE_HOME/vantorix (default ~/.local/state/vantorix) when the data folder
is read-only.

Without --new, --continue or --watch the game opens on its main menu; --record
and --state play one game straight away. --watch FILE plays a recording in the
window (Enter pauses, Left and Right seek, Up and Down or PgUp and PgDn change
the speed, Esc opens the menu with Take over). Every other game is recorded into
$XDG_STATE_HOME/vantorix/games; --continue goes on with the newest one.

--record FILE writes everything the player does, frame by frame, as a script
for vantorix-replay: `vantorix-replay --script FILE` plays the same game again.
--state FILE is written whole at the end (a temporary file, then a rename).
Neither may name a file of the data set, a folder, a FIFO or a device other
than the standard output or error stream. SIGTERM, SIGHUP and SIGINT end the
game as closing its window does: both files are finished.

Preferences are kept in $XDG_CONFIG_HOME/vantorix/settings.toml (default
~/.config/vantorix), each under its option's name (scale = 2, fullscreen =
true, no-focus-pause = true, data = "folder", window = "800x600", mute = true,
volume = 50), beside
mouse-sensitivity, text-size and tag-colours. An option given here wins over
the file for this run and is not saved.

Exit status: 0 after a quit; 1 on a stop with a message or without a data set;
2 on bad options or an output file that cannot be written (also when the
recording fails during the game, which goes on without it).)";

// Says why an output named on the command line is refused.
int refuse(const char* what, const std::string& path, const std::string& why) {
    // The message and the status go together, so that main and the recorder hook can both end with
    // return refuse(...); 2 is also what a bad option gives.
    std::cerr << "vantorix: the " << what << " " << path << " cannot be written: " << why << '\n';
    return 2;
}

// The state at the end: into its stream, or whole into its file.
bool writeState(const vx::OutputFile& out, const std::string& bytes, std::string& why) {
    // Only an output of kind File has a path to replace; the two streams are written directly.
    if (out.kind == vx::OutputFile::Kind::File) return vx::replaceFile(out.path, bytes, why);
    std::ostream& stream = out.kind == vx::OutputFile::Kind::StandardOutput ? std::cout : std::cerr;
    // A stream need not set errno when it fails, so a value left by an earlier call must not pass
    // for the reason.
    errno = 0;
    stream << bytes;
    // Without the flush the bytes could still sit in the buffer and a full disk would show only
    // after success was reported.
    stream.flush();
    if (stream) return true;
    why = errno != 0 ? std::strerror(errno) : "write failed";
    return false;
}

}  // namespace

// Goes through options, settings, data folder, outputs, window, shell and session in that order. A
// stage that fails returns at once, so the window opens only after a data set was found and the
// named outputs were accepted.
int main(int argc, char** argv) {
    // A file-size limit then fails a write like a full disk; the signals to end
    // are noted and read as a closed window (before SDL would take two of them).
    vx::ignoreFileSizeSignal();
    vx::endInOrderOnSignals();
    CLI::App app{kDescription, "vantorix"};
    // Empty means not given for all five: the code below tests the strings themselves, not how
    // often the option was typed.
    std::string data, record, state, windowSize, watch;
    bool fullscreen = false, noFocusPause = false, mute = false, newGame = false, continueGame = false;
    // This value and those of fullscreen, noFocusPause and mute count only when their option was
    // typed; otherwise the settings file decides.
    int volume = 100;
    // 0 means not given. The range check on the option keeps a typed 0 from being taken for it.
    int scale = 0;
    app.set_version_flag("--version", "vantorix " VX_VERSION);
    app.add_option("--data", data, "Folder of the data set")->check(CLI::ExistingDirectory);
    // The name after the exclamation mark sets the flag to false but still raises its count, so
    // --no-fullscreen can overrule fullscreen = true in the settings file.
    auto* fullscreenOpt = app.add_flag("--fullscreen,!--no-fullscreen", fullscreen,
                                       "Start in full screen (Alt+Enter toggles it), or not");
    auto* scaleOpt = app.add_option("--scale", scale, "Window of N times 320x240 (default 3: 960x720)")
                         ->check(CLI::Range(1, 16));
    auto* windowOpt = app.add_option("--window", windowSize, "Window of W x H pixels, as WxH")
                          ->check([](const std::string& v) {
                              // The sides found here are thrown away: this only accepts or refuses
                              // the text, an empty answer being acceptance. The text is parsed
                              // again when the window options are filled.
                              int w = 0, h = 0;
                              return vx::parseWindowSize(v, w, h) ? std::string()
                                                                  : "not WxH with sides 1 to 16384: " + v;
                          });
    // Together they are a parse error, so at most one of the two is set when they replace the
    // saved size.
    scaleOpt->excludes(windowOpt);
    auto* recordOpt = app.add_option("--record", record, "Record the game as a vantorix-replay script into FILE");
    auto* focusOpt = app.add_flag("--no-focus-pause,!--focus-pause", noFocusPause,
                                  "Keep playing while the window has lost the focus, or pause then");
    app.add_option("--state", state, "Write the game state as JSON into FILE at the end");
    auto* muteOpt = app.add_flag("--mute,!--no-mute", mute, "Start with the sound off (M turns it on and off), or on");
    auto* volumeOpt = app.add_option("--volume", volume, "Sound volume N from 0 to 100 (default 100; - and = change it)")
        ->check(CLI::Range(0, 100));
    auto* newOpt = app.add_flag("--new", newGame, "Start a new game at once, without the main menu");
    auto* continueOpt = app.add_flag("--continue", continueGame, "Continue the latest game at once");
    newOpt->excludes(continueOpt);
    bool reload = false;
    app.add_flag("--reload", reload, "Start again when a file of the data set changes, with the checker's findings");
    auto* watchOpt = app.add_option("--watch", watch, "Watch the recording FILE (Esc: take over, seek, speeds)");
    watchOpt->excludes(newOpt)->excludes(continueOpt)->excludes(recordOpt);

    try {
        // CLI11 throws for --help and --version too, and both types derive from ParseError. They
        // have to be caught first, or asking for help would end with 2 instead of 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // app.exit would return CLI11's own error codes here; scripts are promised 2.
        std::cerr << "vantorix: " << e.what() << "\n\n" << app.help();
        return 2;
    }

    // The settings file, with the options given here over it for this run.
    vx::SettingsFile settingsFile = vx::loadSettings(vx::settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
    // A fault in the settings file does not end the program: it is told here, and again on the
    // picture once the shell exists.
    for (const vx::SettingsFault& f : settingsFile.faults) std::cerr << "vantorix: settings: " << f.text << '\n';
    // A copy: the options are laid over it while settingsFile keeps what was read, and the
    // settings panel is given both.
    vx::Settings settings = settingsFile.settings;
    if (!data.empty()) settings.data = data;
    if (fullscreenOpt->count() > 0) settings.fullscreen = fullscreen;
    if (focusOpt->count() > 0) settings.noFocusPause = noFocusPause;
    if (muteOpt->count() > 0) settings.mute = mute;
    if (volumeOpt->count() > 0) settings.volume = volume;
    // Either option replaces both saved values. With window = "800x600" in the file, --scale 2
    // sets scale to 2 and window to empty, which gives 640x480; if the old window text stayed, it
    // would win below.
    if (scale > 0 || !windowSize.empty()) {
        settings.scale = scale;
        settings.window = windowSize;
    }
    vx::WindowOptions options;
    options.fullscreen = settings.fullscreen;
    options.focusPause = !settings.noFocusPause;
    // With scale 0 the size WindowOptions starts with is left alone.
    if (settings.scale > 0) {
        options.width = 320 * settings.scale;
        options.height = 240 * settings.scale;
    }
    // Comes after the scale, so a window size wins when the settings file holds both.
    if (!settings.window.empty()) vx::parseWindowSize(settings.window, options.width, options.height);
    options.sound = {settings.mute, settings.volume};
    options.mouseSensitivity = settings.mouseSensitivity;
    options.picture = {settings.integerScaling, settings.filter};
    options.keys = settings.keys;

    // Has to be read before the working folder changes below, since relative output names are
    // resolved against it.
    const fs::path start = fs::current_path();
    // A program can be started without even its own name in argv, hence the test of argc.
    const auto search = vx::findDataFolder(
        settings.data, start, vx::bundledDataFolders(vx::runningExecutable(argc > 0 ? argv[0] : nullptr),
                                            {VX_DATA_FROM_INSTALL, VX_DATA_FROM_BUILD}));
    if (search.found.empty()) {
        std::cerr << vx::noDataSetMessage(search) << '\n';
        return 1;
    }
    // Output files are named from where the game was started.
    const std::string recordPath = record.empty() ? "" : (start / record).lexically_normal().string();
    const std::string statePath = state.empty() ? "" : (start / state).lexically_normal().string();
    const std::string watchPath = watch.empty() ? "" : (start / watch).lexically_normal().string();
    // The game reads and writes its files in its data folder.
    std::error_code ec;
    // From here on a relative name means a place in the data folder. The list of start-up files
    // and the data checker below both depend on this.
    fs::current_path(search.found, ec);
    if (ec) {
        std::cerr << "vantorix: cannot enter the data folder " << search.found.string() << ": " << ec.message()
                  << '\n';
        return 1;
    }
    // Outputs are refused before the window opens when they cannot be written or
    // would take the place of a file the game reads. Nothing is truncated yet.
    vx::OutputFile recordOut, stateOut;
    std::string why;
    std::optional<vx::StartUpFiles> startUpFiles;  // listed once, for the outputs and the digest
    if (!record.empty() || !state.empty()) {
        startUpFiles = vx::listStartUpFiles();
        const std::vector<std::string> gameFiles = vx::filesOfTheGame(*startUpFiles);
        // The recording is written straight into its file (false), the state through a rename
        // (true), so only the state path is first led to the file it would replace.
        if (!record.empty() && !vx::checkOutput(recordPath, false, gameFiles, recordOut, why))
            return refuse("recording", recordPath, why);
        if (!state.empty() && !vx::checkOutput(statePath, true, gameFiles, stateOut, why))
            return refuse("state file", statePath, why);
        // Two spellings of one file are caught as well, since samePlace compares the places and
        // not the names.
        if (!record.empty() && !state.empty() && recordOut.kind == vx::OutputFile::Kind::File &&
            stateOut.kind == vx::OutputFile::Kind::File && vx::samePlace(recordOut.path, stateOut.path))
            return refuse("state file", statePath, "it is the recording too");
        // Tried now, so that a folder that cannot take the file is known before a game is played.
        // The test of state is needed because stateOut is of kind File even when no state was
        // asked for.
        if (stateOut.kind == vx::OutputFile::Kind::File && !state.empty() && !vx::canReplaceFile(stateOut.path, why))
            return refuse("state file", statePath, why);
    }
    // recordFile owns the file, if there is one; recordStream only points to it or to a standard
    // stream, and null means no recording.
    std::unique_ptr<std::ofstream> recordFile;
    std::ostream* recordStream = nullptr;
    if (!record.empty()) {
        if (recordOut.kind == vx::OutputFile::Kind::File) {
            // The first point where an existing file loses its contents, after all the checks on
            // both outputs have passed.
            recordFile = std::make_unique<std::ofstream>(recordOut.path, std::ios::binary | std::ios::trunc);
            if (!*recordFile) return refuse("recording", recordPath, std::strerror(errno));
            recordStream = recordFile.get();
        } else {
            recordStream = recordOut.kind == vx::OutputFile::Kind::StandardOutput ? &std::cout : &std::cerr;
        }
    }

    vx::WindowHost window(options);
    // The shell (with the overlay under it) only reads the games; the window
    // draws it over each picture it shows. One recorded game or a game whose
    // state is asked for is played alone, without the menu.
    // A watched recording is a session of games (each seek starts one) that
    // ends with the state of the last.
    const bool single = recordStream || (!state.empty() && watch.empty());
    // A game played alone gets neither new games nor saves from the shell, and no autosave below.
    // --state by itself makes single true; --state with --watch does not.
    vx::Shell shell(vx::steadyClock(), {.newGames = !single, .saves = !single});
    shell.setOverlayLook(vx::overlayLook(settings));
    window.setPresentHook(&shell);
    const std::string stateFolder = vx::userStateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    shell.setScreenshotFolder(vx::screenshotFolder(std::getenv("XDG_PICTURES_DIR"), stateFolder));
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    // A relative folder is passed over like an unset one: it would be resolved against the data
    // folder, which is the working folder by now.
    shell.setDocumentsFolder(documents && fs::path(documents).is_absolute() ? fs::path(documents) : fs::path(stateFolder));
    if (const std::string notice = vx::faultNotice(settingsFile); !notice.empty()) shell.tell(notice);
    // The settings panel of both menus: each change applies to the window at
    // once and goes into the settings file.
    const auto settingsPanel = vx::useSettingsPanel(
        shell, settingsFile, settings,
        {.windowSize = [&](int w, int h) { window.setWindowSize(w, h); },
         .fullscreen = [&](bool on) { window.setFullscreen(on); },
         .picture = [&](const vx::PictureOptions& p) { window.setPicture(p); },
         .sound = [&](const vx::SoundSettings& s) { window.setSound(s); },
         .mouseSensitivity = [&](double s) { window.setMouseSensitivity(s); },
         .keys = [&](const vx::KeyBindings& k) { window.setKeyBindings(k); },
         .fullscreenNow = [&] { return window.fullscreen(); },
         .soundNow = [&] { return window.soundSettings(); }});
    vx::SessionSetup setup;
    setup.play = vx::playWithBattleSounds;
    setup.record = recordStream;
    // Empty when no output was named, as the files were not listed then. The local must not be
    // read after this move.
    setup.startUpFiles = std::move(startUpFiles);
    setup.version = VX_VERSION;
    setup.games = vx::GamesFolder::forUser();
    setup.autosave = !single;
    // Set by the two hooks below, which run inside session.run, and read after it returns.
    int failed = 0;
    setup.recorder = [&](vx::RecordingHost& recorder, const vx::Game& game) {
        recorder.comment("Vantorix " VX_VERSION " recording. Replay it with");
        recorder.comment("vantorix-replay --data " + search.found.string() + " --script " + recordPath);
        // An output that cannot take even these two lines is refused like one that could not be
        // opened.
        if (recorder.writeFailed()) return refuse("recording", recordPath, recorder.writeFailure());
        // A recording that fails later is cut back to its last whole frame, which
        // replays; the game goes on without it.
        recorder.onWriteFailed = [&] {
            // recorder and game are held by reference, so this hook is valid only while both
            // exist.
            std::cerr << "vantorix: the recording " << recordPath << " could not be written on ("
                      << recorder.writeFailure() << "): it ends at frame " << game.frame
                      << ", the game goes on unrecorded\n";
            shell.tell("Recording stopped: its file cannot be written");
            // A recording that goes to a standard stream has no file to cut.
            if (recordFile) {
                // Closed before the cut, or bytes still buffered could be written after it and
                // make the file longer again.
                recordFile->close();
                std::error_code cut;
                fs::resize_file(recordOut.path, static_cast<uintmax_t>(recorder.wholeBytes()), cut);
            }
            failed = 2;
        };
        return 0;
    };
    // Without --state the hook stays unset. With a file, a later call replaces what an earlier one
    // wrote.
    if (!state.empty())
        setup.ended = [&](const vx::Game& g) {
            if (!writeState(stateOut, vx::stateJson(g).dump(1) + "\n", why)) {
                std::cerr << "vantorix: the state file " << statePath << " could not be written: " << why << '\n';
                failed = 2;
            }
        };
    if (reload) {
        setup.reload = true;
        // An exception from the checker becomes a line of its findings, so a half-written data
        // file does not end the session.
        setup.checkData = [] {
            std::vector<std::string> lines;
            try {
                const vx::check::Report r = vx::check::checkDataSet(fs::current_path().string());
                if (!r.gameStop.empty()) lines.push_back("the game stops: " + r.gameStop);
                if (!r.playStop.empty()) lines.push_back("the game stops in play: " + r.playStop);
                for (const vx::check::Finding& f : r.findings) lines.push_back(vx::check::formatFinding(f));
            } catch (const std::exception& e) {
                lines.push_back(std::string("the checker could not run: ") + e.what());
            }
            return lines;
        };
    }
    // Declared last and so destroyed first: the hooks moved into it refer to locals above, such as
    // failed, stateOut and recordFile.
    vx::Session session(window, shell, std::move(setup));
    // The order decides when several apply: --continue with --state makes single true as well, yet
    // the game continues; --state alone starts a new one.
    const vx::Next first = !watch.empty() ? vx::Next::Watch
                           : continueGame ? vx::Next::Continue
                           : single || newGame ? vx::Next::New
                                               : vx::Next::Menu;
    const int status = session.run(vx::Request{first, 0, watchPath});
    // A failed output outranks the session's own status: a normal quit after a failed state write
    // gives 2, not 0.
    return failed ? failed : status;
}
