// The shell: the layer above the overlay that takes a player from start to
// finish (main menu, the in-game menu, the result panel, game speed). It reads
// the game and asks the session to start, stop or feed games; it never writes
// the game's records. The window host sees it as its present hook; it draws
// the current game's overlay under its own panels.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>
#include <optional>
#include <string>

#include "overlay/overlay.h"
#include "platform/present_hook.h"
#include "platform/tick_timer.h"
#include "shell/game_speed.h"
#include "shell/outcome.h"
#include "shell/panel.h"
#include "shell/settings_panel.h"

namespace vx {

struct Game;

// What the session does next.
enum class Next { Menu, New, Continue, Watch, QuickLoad, Quit };

// frame: the frame a quick load goes back to, or a watched game starts at;
// file: the recording watched.
struct Request {
    Next next = Next::Menu;
    int64_t frame = -1;
    std::string file{};
};

// What the shell offers in this session.
struct ShellFeatures {
    // Games can be ended and started again in the same process (not when the
    // command line records one game or writes its state).
    bool newGames = true;
    // Games are recorded into the state folder: quick save and load work.
    bool saves = true;
};

// A recording the main menu offers to watch.
struct RecordingEntry {
    std::string file{};
    std::string label, detail;
};

// What the main menu says about the autosave to continue, and the recordings
// it offers to watch (newest first).
struct ContinueInfo {
    bool available = false;
    std::string detail;  // how far that game got
    std::vector<RecordingEntry> recordings;
};

class Shell : public PresentHook {
public:
    enum class Mode { None, MainMenu, PauseMenu, Result, Settings, Progress, Message, Watch, WatchMenu, Recordings, SaveAs };

    Shell(NanoClock clock, ShellFeatures features);

    // A game starts on the host: a fresh overlay and outcome look for it.
    void attach(const Game& game);
    // How every game's overlay looks (text size, tag colours), from now on.
    void setOverlayLook(const OverlayLook& look);
    // The game is over; nothing of it is read any more.
    void detach();
    void openMainMenu(const ContinueInfo& info);
    // A notice on the bottom line of the game's picture (of the next game when
    // none is played now).
    void tell(const std::string& text);
    // A notice for the next game the session starts.
    void tellNextGame(const std::string& text) { told_ = text; }
    // A message over the main menu's backdrop; Back goes to the main menu.
    void openMessage(const std::string& title, const std::vector<std::string>& lines);
    // A game fed from a recording at full speed: how far it is.
    void progress(int64_t frames, int64_t of);
    // The fed game passed to the player, or the watched game runs on.
    void handedOver();
    // The game attached plays the recording file of frames main-loop frames
    // for the player to watch (after attach).
    void watch(const std::string& file, int64_t frames);
    bool watching() const { return watching_; }
    // A watched game fed at full speed to the frame sought runs on in real time.
    void caughtUp();
    // Take over was asked for: the watched game passes to the player at the
    // end of the frame in progress (the host asks, once).
    bool takeOverWanted();
    // Called at a quick save with the frame it keeps.
    std::function<void(int64_t frame)> onQuickSave;
    void setQuickSaves(std::vector<int64_t> frames);
    // Where Save recording as... puts a plain name, and what writes the game's
    // recording there (set while a game is recorded): a notice of how it went.
    void setDocumentsFolder(std::filesystem::path folder) { documents_ = std::move(folder); }
    std::function<std::string(const std::filesystem::path& file)> onSaveRecording;
    // Opens a way for the player to pick a recording to watch from outside the
    // games folder (the page's file dialog); when set, the Watch list offers it,
    // and the recording picked comes back through watchPicked.
    std::function<void()> onPickRecording;
    // Watches file, when the main menu or its Watch list is up (a file picked
    // there); false otherwise.
    bool watchPicked(const std::string& file);
    // Where F12 writes its screenshots (screenshotFolder).
    void setScreenshotFolder(std::filesystem::path folder) { pictures_ = std::move(folder); }
    // The Settings entry of both menus shows this panel (the command line's
    // options without one); live gives the settings as the host has them when
    // it opens. The panel must outlive the shell's use of it.
    void useSettingsPanel(SettingsPanel& panel, std::function<Settings()> live);
    // The game waits for a key: no menu opens meanwhile.
    void keyWait(bool on) { keyWait_ = on; }
    // The request made in a panel, once.
    std::optional<Request> takeRequest();
    bool requestPending() const { return request_.has_value(); }

    // PresentHook.
    void keyPressed(HostKey key) override;
    void statusChanged(const HostStatus& status) override;
    void mainLoopEntered() override;
    void frameCompleted() override;
    bool holdsClock() const override;
    ClockRate clockRate() const override { return speed_.rate(); }
    bool takesInput() const override { return mode_ != Mode::None; }
    void panelKey(PanelKey key) override;
    void panelPointer(int x, int y, bool click) override;
    void panelText(const std::string& text) override;
    bool panelBindableKey(BindableKey key) override;
    bool redrawWanted() override;
    void drawOver(WindowCanvas& canvas) override;

    // What the shell shows now.
    Mode mode() const { return mode_; }
    const Panel& panel() const { return panel_; }
    const GameSpeed& speed() const { return speed_; }
    const Outcome& outcome() const { return outcome_.outcome(); }
    const Overlay* overlay() const { return overlay_.get(); }

private:
    void open(Mode mode, Panel panel);
    void close();
    void activate(int button);
    void openPauseMenu();
    void openResult();
    void openSettings();
    void openRecordings();
    void openWatchMenu();
    void openSaveAs();
    void saveRecording();
    // The mode under the panels: watching or the game itself.
    Mode rest() const { return watching_ ? Mode::Watch : Mode::None; }
    void seek(int64_t frame);
    int64_t watchedFrame() const;
    void drawWatchBar(WindowCanvas& c) const;
    PanelRect watchBar(int width, int height) const;
    void notice(const std::string& text);
    void screenshot();
    void drawProgress(WindowCanvas& c) const;

    NanoClock clock_;
    ShellFeatures features_;
    std::unique_ptr<Overlay> overlay_;
    OverlayLook look_;
    const Game* game_ = nullptr;
    HostStatus status_;
    bool inMainLoop_ = false;
    Mode mode_ = Mode::None;
    Mode settingsFrom_ = Mode::None;
    Panel panel_;
    SettingsPanel* settings_ = nullptr;
    std::function<Settings()> liveSettings_;
    ContinueInfo continue_;
    GameSpeed speed_;
    OutcomeWatch outcome_;
    bool resultShown_ = false;
    std::optional<Request> request_;
    bool saveWanted_ = false;
    bool keyWait_ = false;
    std::string told_;  // a notice for the next game
    std::vector<int64_t> saves_;  // the frames of this game's quick saves
    int64_t progressAt_ = 0, progressOf_ = 0;
    bool watching_ = false, watchPaused_ = false, takeOver_ = false;
    std::string watchFile_;
    std::filesystem::path pictures_, documents_;
    std::string typed_;  // the name typed in Save recording as...
    int64_t watchFrames_ = 0;
    int canvasW_ = 0, canvasH_ = 0;
    bool dirty_ = true;
};

// Played time as minutes:seconds.
std::string playedClock(int64_t frames);

// The panel's lines for an outcome: played time, ships, ore and shots.
std::vector<std::string> outcomeLines(const Outcome& o);

}  // namespace vx
