// vantorix-replay: runs the game headless from a script. See --help.
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/data_folder.h"
#include "base/control_text.h"
#include "data/reader.h"
#include "platform/files.h"
#include "replay.h"

namespace {

constexpr const char* kDescription = R"(Runs the real start-up and frame loop of Vantorix on the headless host:
a virtual clock on which every tick and retrace comes at once, no window.

Script: one command per line; blank lines and # comments are ignored.
  key C               queue a keystroke: one printable character, or Esc, Enter,
                      Backspace, Tab; a key that types no character by its name (Up,
                      Down, Left, Right, Home, End, PgUp, PgDn, Insert, Delete, F1..F12)
                      or as scan N (character 0 and the PC scan code N, 0..255)
  text STRING         queue each character of STRING
  mouse X Y           put the pointer at X Y (clamped to 0..319, 0..199)
  move DX DY          move the pointer by DX DY
  press left|right    hold a button down
  release left|right  let it go
  frames N            let N main-loop frames pass before the next command
The three start-up waits take queued keys in order; a wait that finds no key
runs the script on (a `frames` barrier met there passes at once). A wait that
finds no key with the script finished ends the run. Without --frames the run
ends once the script is finished and every queued key has been taken.

Input before the start-up keys are taken acts during start-up, which puts the
pointer back to (160, 100) at its end; input after them acts from the first frame.

Screens (--screens DIR): startup1.bmp, startup2.bmp, startup3.bmp at the three
start-up waits (instructions, title, loading log), then frameNNNNN.bmp after
every K-th main-loop frame (--every K, default 1): layer 0 in the screen palette.
The first picture that cannot be written is named on stderr, no further one is
tried, and the run ends with status 2 (the state and the text are still written).

State (--state FILE), written at the end (also after a stop): every global under
its own name, `frame`, `randomState`; `ships` (ships 1..shipCount, every field;
routeX/Y/Z hold steps 1..5), `selectedFlags` and `screenPos` (ships 1..shipCount),
`loadedFiles`, `shipClasses`, `mounts` (per class, mounts 1..5), `modelFaceCount`,
`modelExtent`, `tactics` (1..10, steps 1..5), `stars` ([x, y, z, colour]) and
`shots` (the active ones, with ship, mount and barrel). Arrays start at entry 1.
Texts (class names, loadedFiles, lastKey) are the game's bytes: each byte above
127 is written as the character of that number (Latin-1), so "\u00e9" is byte
233. The state and the text are written whole (a temporary file, then a rename).

Sounds (--sounds FILE), written at the end: the headless host plays nothing and
records every sound started, the game's own and the battle's, one a line:
"FRAME SOUND VOICE PAN GAIN NAME" (the main-loop frame it started in, the sound
slot, the voice, pan -100 left to 100 right, gain 0 to 100, and the file name
of the slot, "-" for none), whether or not the data set holds that file.

Exit status: 0 after the last frame or a quit in the game; 1 on a stop (its
message alone on stderr) or without a mouse; 2 on bad arguments, a bad script
or an output that cannot be written; 3 when --frames N was asked and the run
ended sooner at a wait for a key that the script does not give (said on stderr).)";

}  // namespace

// Goes through arguments, data folder, options and script before it starts the run. A failure in
// these steps is told on stderr and returns 2 before the game has started, so no output has been
// touched by then. After that the run's own status is returned, unless an exception turns it into
// 2.
int main(int argc, char** argv) {
    // A file-size limit fails a write like a full disk, instead of ending the
    // program and leaving its temporary file behind.
    vx::ignoreFileSizeSignal();
    CLI::App app{kDescription, "vantorix-replay"};
    // An empty string means that the option was not given: an empty data starts the search for a
    // folder, and an empty output name leaves that output unwritten.
    std::string data, scriptFile, state, text, screens, sounds;
    // -1 stands for no --frames, because 0 is a real count that ends the run on entering the main
    // loop. The check on the option keeps negative numbers from being given.
    long long frames = -1;
    int every = 1;
    bool noMouse = false;
    app.add_option("--data", data,
                   "Data folder: the working directory of the run (default: the working folder when it "
                   "holds a data set, else the set installed with the tool)")
        ->check(CLI::ExistingDirectory);
    // This check turns down a missing path or a directory while parsing; a device or a FIFO gets
    // past it and is refused when the script is read.
    app.add_option("--script", scriptFile, "Input script")->check(CLI::ExistingFile);
    app.add_option("--frames", frames, "Stop after N main-loop frames (0: on entering the main loop)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--state", state, "Write the game state as JSON at the end");
    app.add_option("--text", text, "Write everything printed on the text screen");
    auto* screensOpt = app.add_option("--screens", screens, "Write screenshots (BMP) into DIR");
    // The run divides the frame number by this value to pick its pictures, so 0 must not get
    // through. With --every 5, frames 5, 10, 15 and so on are saved. Without --screens the option
    // would have no effect, so that is an error.
    app.add_option("--every", every, "A screenshot after every K-th frame")
        ->check(CLI::PositiveNumber)
        ->needs(screensOpt);
    app.add_flag("--no-mouse", noMouse, "Make mouse detection fail");
    app.add_option("--sounds", sounds, "Write every sound started, one a line, at the end");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // The request for help is itself a kind of ParseError, so it has to be caught first, or
        // --help would end with status 2. Here exit prints the help and returns 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called only to print the message: the code it returns is CLI11's own and is dropped, so
        // that bad arguments give the 2 that the help text promises.
        app.exit(e);
        return 2;
    }

    // A --data folder is taken as it is, so that a run on an incomplete set
    // shows the game's own stop; without one the tool looks for a set.
    if (data.empty()) {
        // An empty argument list has no program name in argv[0], hence the test on argc before it
        // is used to find the executable.
        const auto search = vx::findDataFolder(
            "", std::filesystem::current_path(),
            vx::bundledDataFolders(vx::runningExecutable(argc > 0 ? argv[0] : nullptr),
                                   {VX_DATA_FROM_INSTALL, VX_DATA_FROM_BUILD}));
        if (search.found.empty()) {
            std::cerr << vx::noDataSetMessage(search) << '\n';
            return 2;
        }
        data = search.found.string();
    }

    // The run keeps a reference to these options instead of a copy, so they must stay alive and
    // unchanged until runReplay returns.
    vx::ReplayOptions o;
    o.dataDir = data;
    // Left unset without --frames, and the run then ends when the script is finished and its keys
    // are taken; a 0 must be passed on as a count.
    if (frames >= 0) o.frames = frames;
    // Relative output names may be passed as they are: the run makes them absolute before it
    // enters the data folder, so they count from the folder the tool was started in.
    o.stateFile = state;
    o.textFile = text;
    o.screensDir = screens;
    o.soundsFile = sounds;
    o.every = every;
    o.noMouse = noMouse;
    if (!scriptFile.empty()) {
        // As a data file is read: a regular file only (a device or a FIFO could
        // feed it without end or hold the tool up), and at most 16 MiB.
        const std::string shownScript = vx::escapeControls(scriptFile);
        std::string script;
        const vx::FileFault fault = vx::readFileNoCase(scriptFile, vx::kMaxTextFileBytes, script);
        if (fault == vx::FileFault::TooLarge) {
            // The shift turns bytes into MiB: 16777216 >> 20 is 16.
            std::cerr << shownScript << ": is larger than the " << (vx::kMaxTextFileBytes >> 20)
                      << " MiB a script may hold\n";
            return 2;
        }
        if (fault != vx::FileFault::None) {
            std::cerr << shownScript << ": " << vx::faultText(fault) << '\n';
            return 2;
        }
        vx::ScriptError err;
        // The whole script is parsed before the run, so a mistake in its last line is told as
        // FILE:LINE: MESSAGE before any frame has passed.
        if (!vx::parseScript(script, o.script, err)) {
            std::cerr << shownScript << ":" << err.line << ": " << err.message << '\n';
            return 2;
        }
    }
    try {
        return vx::runReplay(o).status;
    } catch (const std::exception& e) {
        // An output that cannot be written, a data folder that cannot be entered.
        std::cerr << "vantorix-replay: " << e.what() << '\n';
        // Outputs are written after the run, so this can replace the status of a run that went
        // through. They are written in the order state, text, sounds: if the text fails, the state
        // file is already in place and the sounds are not tried.
        return 2;
    }
}
