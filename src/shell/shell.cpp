/*
 * Decides what stands over the game and turns keys, clicks and finished frames into requests for
 * the host. mode_ says which panel is up and how input is read; activate carries out the buttons,
 * either at once or by leaving a Request for takeRequest. A game is bound by attach, its keys for
 * saving, speed and menu work from mainLoopEntered on, and frameCompleted then follows saves and
 * the outcome. drawOver clears dirty_ and records the canvas size, which the pointer code relies
 * on, so a picture must have been drawn before clicks mean anything.
 */
#include "shell/shell.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "core/game.h"
#include "overlay/canvas_drawing.h"
#include "shell/games_folder.h"
#include "shell/screenshot.h"
#include "shell/settings_panel_view.h"
#include "shell/shell_colours.h"

#include <algorithm>

namespace vx {

namespace fs = std::filesystem;

namespace {

// Buttons are known by these numbers. kFirstRecording must stay last, since the recordings listed
// take the numbers from it upwards.
enum Button { kResume, kRestart, kSaveAs, kSettings, kMainMenu, kQuit, kNewGame, kContinue, kWatch, kWatchOn, kBack,
              kTakeOver, kPickRecording, kFirstRecording };

// The recordings the Watch list offers, newest first.
constexpr size_t kRecordingsListed = 8;
// Left and Right seek a watched game by ten seconds of play.
constexpr int64_t kSeekFrames = 182;
// The longest name Save recording as... takes.
constexpr size_t kNameLength = 100;


// The command line's options, until a settings panel of its own exists.
const std::vector<std::string> kOptionLines = {
    "Start the game with these options to change them:",
    "",
    "--fullscreen       start in full screen (Alt+Enter toggles it)",
    "--scale N          a window of N x 320x240 pixels",
    "--window WxH       a window of W x H pixels",
    "--no-focus-pause   play on while another window has the focus",
    "--data DIR         play on the data set in DIR",
    "",
    "or keep them in $XDG_CONFIG_HOME/vantorix/settings.toml",
    "(~/.config/vantorix/settings.toml; see the README).",
};

}  // namespace

// Whole seconds, with the fraction cut off: 125.9 seconds give "2:05". Hours are not split off, so
// 3725 seconds give "62:05".
std::string playedClock(int64_t frames) {
    const auto s = static_cast<int64_t>(playedSeconds(frames));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    return text;
}

std::vector<std::string> outcomeLines(const Outcome& o) {
    // The names are passed with equal width so that the figures of both sides begin in the same
    // column.
    auto side = [](const char* who, const SideTally& t) {
        return std::string(who) + ": " + std::to_string(t.alive) + " left, " + std::to_string(t.lost) + " lost, " +
               std::to_string(t.built) + " built, " + std::to_string(t.shotsFired) + " shots, " +
               std::to_string(t.hits) + " hits";
    };
    return {"Played " + playedClock(o.frames) + "   ore spent " + std::to_string(o.oreSpent), side("You  ", o.side[0]),
            side("Enemy", o.side[1])};
}

Shell::Shell(NanoClock clock, ShellFeatures features) : clock_(std::move(clock)), features_(features) {}

// Clears what belonged to the game before, while the look, the host status, the speed and the
// continue information carry over. The game is kept by pointer, so it must live until detach or
// the next attach.
void Shell::attach(const Game& game) {
    game_ = &game;
    overlay_ = std::make_unique<Overlay>(game, clock_);
    overlay_->setLook(look_);
    overlay_->statusChanged(status_);
    // A message told while there was no overlay has waited for this one.
    if (!told_.empty()) overlay_->tell(told_);
    told_.clear();
    inMainLoop_ = false;
    resultShown_ = false;
    saveWanted_ = false;
    saves_.clear();
    outcome_ = OutcomeWatch{};
    watching_ = watchPaused_ = takeOver_ = false;
    close();
}

// Leaves no pointer to the game behind; the methods that use game_ or overlay_ test them first, so
// the menus work without a game.
void Shell::detach() {
    game_ = nullptr;
    overlay_.reset();
    inMainLoop_ = false;
    watching_ = watchPaused_ = takeOver_ = false;
    close();
}

void Shell::open(Mode mode, Panel panel) {
    mode_ = mode;
    panel_ = std::move(panel);
    dirty_ = true;
}

// Goes to the mode rest() gives and not to a fixed one, and drops the old panel's buttons with it.
void Shell::close() {
    mode_ = rest();
    panel_ = Panel{};
    dirty_ = true;
}

void Shell::openMainMenu(const ContinueInfo& info) {
    // Kept because Back opens this menu again from it, and because the numbers of listed
    // recordings are indexes into it. On Back, info is continue_ itself.
    continue_ = info;
    std::vector<PanelButton> b = {
        {kNewGame, "New game"},
        {kContinue, "Continue", info.available, info.available ? info.detail : "no game saved"},
        {kWatch, "Watch a recording", !info.recordings.empty() || onPickRecording,
         info.recordings.empty() && !onPickRecording ? "no game recorded yet" : ""},
        {kSettings, "Settings"},
        {kQuit, "Quit"},
    };
    open(Mode::MainMenu, Panel("Main menu", {}, std::move(b), false, kQuit));
    // With a saved game, Enter goes on with it straight away; this must follow open, which puts
    // the new panel in place.
    if (info.available) panel_.select(kContinue);
}

void Shell::openPauseMenu() {
    // Restart and Main menu both need a host that can start another game; where it cannot, they
    // are passed as not available.
    const bool again = features_.newGames;
    std::vector<PanelButton> b = {
        {kResume, "Resume"},
        {kRestart, "Restart", again},
        {kSaveAs, "Save recording as...", static_cast<bool>(onSaveRecording)},
        {kSettings, "Settings"},
        {kMainMenu, "Main menu", again},
        {kQuit, "Quit"},
    };
    open(Mode::PauseMenu, Panel("Paused", {}, std::move(b), false, kResume));
}

void Shell::openResult() {
    const Outcome& o = outcome_.outcome();
    // Any result other than victory or defeat takes the last title, so this is meant to be called
    // once the outcome is decided.
    const char* title = o.result == BattleResult::Victory ? "Victory"
                        : o.result == BattleResult::Defeat ? "Defeat"
                                                           : "Both fleets destroyed";
    std::vector<PanelButton> b = {{kWatchOn, "Watch on"}, {kRestart, "Restart", features_.newGames},
                                  {kMainMenu, "Main menu", features_.newGames}};
    open(Mode::Result, Panel(title, outcomeLines(o), std::move(b), true, kWatchOn));
}

void Shell::openRecordings() {
    std::vector<PanelButton> b;
    if (onPickRecording) b.emplace_back(kPickRecording, "A file...", true, "a recording from elsewhere");
    // The button's number is kFirstRecording plus the index, which activate turns back into the
    // entry. At most kRecordingsListed entries are offered, however many there are.
    for (size_t i = 0; i < continue_.recordings.size() && i < kRecordingsListed; ++i)
        b.emplace_back(kFirstRecording + static_cast<int>(i), continue_.recordings[i].label, true,
                       continue_.recordings[i].detail);
    b.emplace_back(kBack, "Back");
    open(Mode::Recordings, Panel("Watch a recording", {}, std::move(b), false, kBack));
}

// A name typed on the panel, by default one of the date and time.
void Shell::openSaveAs() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp is 15 characters for a four-digit year, well within the buffer.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    typed_ = std::string("vantorix-") + stamp + kRecordingExtension;
    open(Mode::SaveAs, Panel("Save recording as", {"", "in " + documents_.string(), "(type a name; Backspace erases)"},
                             {{kSaveAs, "Save"}, {kBack, "Cancel"}}, true, kBack));
    panel_.setLine(0, typed_ + "_");
}

// A plain name goes into the documents folder, with the recordings' extension
// when it has none; a file there already is left as it is.
void Shell::saveRecording() {
    fs::path file(typed_);
    // With no name the panel simply stays open for typing.
    if (typed_.empty() || !onSaveRecording) return;
    // Whatever follows a last dot counts as an extension: "duel" gets the recordings' one,
    // "duel.2" stays as typed.
    if (!file.has_extension()) file += kRecordingExtension;
    // An absolute path is used as it is.
    if (file.is_relative()) file = documents_ / file;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone also counts as there
    // and is not written through.
    const std::string said = fs::exists(fs::symlink_status(file, ec)) ? "Not saved: " + file.string() + " is there already"
                                                                        : onSaveRecording(file);
    close();
    notice(said);
}

// Characters outside the range, such as the bytes of accented letters, are dropped one by one, and
// so is all that goes past kNameLength.
void Shell::panelText(const std::string& text) {
    if (mode_ != Mode::SaveAs) return;
    // Printable ASCII only; a '/' makes the name a path of the player's own.
    for (char c : text)
        if (c >= 32 && c <= 126 && typed_.size() < kNameLength) typed_ += c;
    panel_.setLine(0, typed_ + "_");
    dirty_ = true;
}

void Shell::openWatchMenu() {
    std::vector<PanelButton> b = {{kWatchOn, "Watch on"},
                                  {kTakeOver, "Take over", true, "the recording is cut, you play on"},
                                  {kMainMenu, "Main menu", features_.newGames},
                                  {kQuit, "Quit"}};
    open(Mode::WatchMenu, Panel("Watching", {}, std::move(b), false, kWatchOn));
}

bool Shell::watchPicked(const std::string& file) {
    // A file picker may answer late; once another mode is up, its answer is refused and the caller
    // learns of it by the false.
    if (mode_ != Mode::MainMenu && mode_ != Mode::Recordings) return false;
    request_ = {Next::Watch, 0, file};
    return true;
}

void Shell::watch(const std::string& file, int64_t frames) {
    watching_ = true;
    watchFile_ = file;
    watchFrames_ = frames;
    // Only an empty screen turns into the watching view; a panel that is already up stays.
    if (mode_ == Mode::None) mode_ = Mode::Watch;
    dirty_ = true;
}

// Reading the wish clears it, so one press of the button is acted on once.
bool Shell::takeOverWanted() {
    const bool wanted = takeOver_;
    takeOver_ = false;
    return wanted;
}

int64_t Shell::watchedFrame() const { return game_ ? game_->frame : 0; }

// A seek plays the recording again from its start, at full speed up to frame.
void Shell::seek(int64_t frame) {
    // Seeking back from frame 100 by 182 gives 0 and not -82. watchFrames_ must not be negative,
    // as std::clamp needs its lower bound to be no greater than the upper.
    request_ = {Next::Watch, std::clamp<int64_t>(frame, 0, watchFrames_), watchFile_};
}

void Shell::useSettingsPanel(SettingsPanel& panel, std::function<Settings()> live) {
    // Only the pointer is kept, so the panel must live as long as the shell uses it.
    settings_ = &panel;
    liveSettings_ = std::move(live);
}

void Shell::openSettings() {
    // Must be noted before open changes mode_, as Back uses it to return to where the settings
    // were opened from.
    settingsFrom_ = mode_;
    if (settings_) {
        // Without a source of live values the panel starts again from those it holds.
        settings_->opened(liveSettings_ ? liveSettings_() : settings_->settings());
        open(Mode::Settings, Panel{});
        return;
    }
    open(Mode::Settings, Panel("Settings", kOptionLines, {{kBack, "Back"}}, false, kBack));
}

// Only one request is held, so a later one replaces an earlier one not yet taken; taking it leaves
// none.
std::optional<Request> Shell::takeRequest() {
    std::optional<Request> r = request_;
    request_.reset();
    return r;
}

// Without an overlay the text is kept for the next attach, and only the last one survives. notice,
// in contrast, drops its text then.
void Shell::tell(const std::string& text) {
    if (overlay_) overlay_->tell(text);
    else told_ = text;
}

void Shell::notice(const std::string& text) {
    if (overlay_) overlay_->tell(text);
}

// The game's picture at the size the window shows it (the window's default
// before anything was drawn), without the overlay or the shell's panels.
void Shell::screenshot() {
    if (!game_) return;
    const bool drawn = canvasW_ > 0 && canvasH_ > 0;
    std::string why;
    // An empty path means the picture was not saved, and why then holds the reason.
    const auto saved = saveScreenshot(game_->screen, drawn ? canvasW_ : 960, drawn ? canvasH_ : 720, pictures_, why);
    notice(saved.empty() ? "Screenshot not saved: " + why : "Screenshot saved as " + saved.string());
    dirty_ = true;
}

void Shell::activate(int button) {
    switch (button) {
        case kResume:
        case kWatchOn: close(); break;
        // The panel is left up; what happens next is up to whoever takes the request.
        case kRestart: request_ = {Next::New}; break;
        case kNewGame: request_ = {Next::New}; break;
        case kContinue: request_ = {Next::Continue}; break;
        case kMainMenu: request_ = {Next::Menu}; break;
        case kQuit: request_ = {Next::Quit}; break;
        case kSettings: openSettings(); break;
        case kWatch: openRecordings(); break;
        case kPickRecording:
            if (onPickRecording) onPickRecording();
            break;
        case kSaveAs:
            // The same number stands for the pause menu's button and for Save on the name panel,
            // so the mode tells them apart.
            if (mode_ == Mode::SaveAs) saveRecording();
            else openSaveAs();
            break;
        case kTakeOver:
            // Only notes the wish for takeOverWanted; watching_ stays set until handedOver. The
            // pause has to end so that the clock is not held by it.
            takeOver_ = true;
            watchPaused_ = false;
            close();
            break;
        case kBack:
            if (mode_ == Mode::Message || mode_ == Mode::Recordings || settingsFrom_ == Mode::MainMenu)
                openMainMenu(continue_);
            else if (mode_ == Mode::SaveAs) openPauseMenu();
            else if (settingsFrom_ == Mode::PauseMenu) openPauseMenu();
            else close();
            break;
        default:
            // The index is checked against the list, so an unknown number does nothing.
            if (button >= kFirstRecording && static_cast<size_t>(button - kFirstRecording) < continue_.recordings.size())
                request_ = {Next::Watch, 0, continue_.recordings[static_cast<size_t>(button - kFirstRecording)].file};
            break;
    }
    dirty_ = true;
}

void Shell::openMessage(const std::string& title, const std::vector<std::string>& lines) {
    open(Mode::Message, Panel(title, lines, {{kBack, "Back"}}, false, kBack));
}

void Shell::progress(int64_t frames, int64_t of) {
    // The panel is made on the first call alone. Its one empty line is the place drawProgress
    // fills with the bar.
    if (mode_ != Mode::Progress) open(Mode::Progress, Panel("Going on with the game", {""}, {}, false, kNoButton));
    // Repeated calls with the same figures ask for no new picture.
    if (frames != progressAt_ || of != progressOf_) dirty_ = true;
    progressAt_ = frames;
    progressOf_ = of;
}

void Shell::handedOver() {
    if (watching_) {
        // Take over: the player has the game from here.
        watching_ = watchPaused_ = false;
        notice("You play on from frame " + std::to_string(watchedFrame()));
    }
    // Other panels stay open, as this ends only the two modes that the playing back itself set up.
    if (mode_ == Mode::Progress || mode_ == Mode::Watch) close();
}

void Shell::caughtUp() {
    if (mode_ == Mode::Progress) close();
}

void Shell::setOverlayLook(const OverlayLook& look) {
    // Kept as well as passed on, so that an overlay made by a later attach starts with it.
    look_ = look;
    if (overlay_) overlay_->setLook(look);
    dirty_ = true;
}

// The order matters: quick load goes to the last entry, so the newest save must stand at the end.
void Shell::setQuickSaves(std::vector<int64_t> frames) { saves_ = std::move(frames); }

void Shell::keyPressed(HostKey key) {
    switch (key) {
        case HostKey::QuickSave:
            if (!inMainLoop_ || mode_ != Mode::None) return;
            if (!features_.saves) return notice("No quick save in a game recorded with --record or --state");
            // Only a wish at this point; frameCompleted does the saving once the frame is whole.
            saveWanted_ = true;
            return;
        case HostKey::QuickLoad:
            // Allowed over the result panel too, so a lost battle can be taken back to its last
            // save.
            if (!inMainLoop_ || (mode_ != Mode::None && mode_ != Mode::Result)) return;
            if (!features_.saves) return notice("No quick load in a game recorded with --record or --state");
            if (saves_.empty()) return notice("No quick save in this game yet: F5 saves");
            request_ = {Next::QuickLoad, saves_.back()};
            return;
        case HostKey::Menu:
            // Outside the main loop there is no game to pause, and the main menu and the progress
            // panel are not to be covered.
            if (!inMainLoop_ || keyWait_ || mode_ == Mode::MainMenu || mode_ == Mode::Progress) return;
            // While watching, the key brings the menu for recordings; in an in-game menu it closes
            // that menu again.
            if (mode_ == Mode::Watch) openWatchMenu();
            else if (mode_ == Mode::PauseMenu || mode_ == Mode::WatchMenu || mode_ == Mode::Settings) close();
            else openPauseMenu();
            dirty_ = true;
            return;
        case HostKey::Screenshot: return screenshot();
        case HostKey::Faster:
        case HostKey::Slower:
            // Both keys share this branch; in the pause and watch menus they are ignored.
            if (!inMainLoop_ || mode_ == Mode::PauseMenu || mode_ == Mode::WatchMenu) return;
            key == HostKey::Faster ? speed_.faster() : speed_.slower();
            notice("Speed " + speed_.name());
            dirty_ = true;
            return;
        default:
            // The overlay's keys act on the game's picture, not on the shell's panels.
            if (overlay_ && (mode_ == Mode::None || mode_ == Mode::Result || mode_ == Mode::Watch))
                overlay_->keyPressed(key);
            return;
    }
}

void Shell::statusChanged(const HostStatus& status) {
    // Remembered for an overlay that does not exist yet.
    status_ = status;
    if (overlay_) overlay_->statusChanged(status);
}

void Shell::mainLoopEntered() {
    // From here on the keys for saving, loading, menu and speed are accepted. The outcome starts
    // from the game's state at this moment.
    inMainLoop_ = true;
    if (overlay_) overlay_->mainLoopEntered();
    if (game_) outcome_.start(*game_);
}

void Shell::frameCompleted() {
    if (overlay_) overlay_->frameCompleted();
    if (!game_) return;
    // A quick save keeps the frame just completed, a boundary between frames.
    if (saveWanted_) {
        // Cleared before the callback runs, so one key press makes one save.
        saveWanted_ = false;
        // Added at the end, where quick load looks for it.
        saves_.push_back(game_->frame);
        if (onQuickSave) onQuickSave(game_->frame);
        notice("Quick save at " + playedClock(game_->frame) + " (F9 goes back to it)");
    }
    outcome_.frame(*game_);
    if (watching_) dirty_ = true;  // the frame counter and the seek bar
    // Once per game, over the game that runs on; not over the in-game menu.
    if (outcome_.decided() && !resultShown_ && mode_ == Mode::None) {
        // Marked as shown when it opens, so closing it does not bring it back. If another mode is
        // up when the battle is decided, it comes with the first frame completed after that mode
        // has ended.
        resultShown_ = true;
        openResult();
    }
}

// The result panel is not among these modes: the game runs on behind it unless the overlay holds
// the clock itself.
bool Shell::holdsClock() const {
    return mode_ == Mode::PauseMenu || mode_ == Mode::Settings || mode_ == Mode::WatchMenu || mode_ == Mode::SaveAs ||
           (mode_ == Mode::Watch && watchPaused_) || (overlay_ && overlay_->holdsClock());
}

void Shell::panelKey(PanelKey key) {
    if (mode_ == Mode::Watch) {
        // Enter pauses, Left and Right seek, Up and Down change the speed, Esc opens the menu.
        switch (key) {
            case PanelKey::Enter: watchPaused_ = !watchPaused_; break;
            // Each seek starts from the frame shown now, and the ends are taken care of in seek.
            case PanelKey::Left: seek(watchedFrame() - kSeekFrames); break;
            case PanelKey::Right: seek(watchedFrame() + kSeekFrames); break;
            case PanelKey::Up: keyPressed(HostKey::Faster); break;
            case PanelKey::Down: keyPressed(HostKey::Slower); break;
            case PanelKey::Back: openWatchMenu(); break;
            case PanelKey::Erase: break;
        }
        dirty_ = true;
        return;
    }
    if (mode_ == Mode::SaveAs && key == PanelKey::Erase) {
        // One byte is one character here, since panelText lets only ASCII in.
        if (!typed_.empty()) typed_.pop_back();
        panel_.setLine(0, typed_ + "_");
        dirty_ = true;
        return;
    }
    if (mode_ == Mode::Settings && settings_) {
        dirty_ = true;
        // The panel reports that it was left, and the way back is then the same as for a Back
        // button.
        if (settings_->key(key)) activate(kBack);
        return;
    }
    const int b = panel_.key(key);
    dirty_ = true;
    if (b != kNoButton) activate(b);
}

bool Shell::panelBindableKey(BindableKey key) {
    // False leaves the key to its usual meaning. The tests run in this order so that the panel is
    // asked only when it is up.
    if (mode_ != Mode::Settings || !settings_ || !settings_->boundKey(key)) return false;
    dirty_ = true;
    return true;
}

void Shell::panelPointer(int x, int y, bool click) {
    if (mode_ == Mode::Watch) {
        // A click on the seek bar seeks there; anywhere else it pauses or goes on.
        if (!click) return;
        // Worked out from the last drawn size, so it is the bar the player sees.
        const PanelRect bar = watchBar(canvasW_, canvasH_);
        // On a very narrow window the bar has no width, and the division would be by zero or less.
        // In a 960 wide window the bar runs from 16 to 944: a click at 480 in a recording of 1000
        // frames seeks to 1000 * 464 / 928 = 500. Multiplying first matters, as 464 / 928 alone
        // would be 0.
        if (bar.contains(x, y) && bar.x1 > bar.x0)
            seek(watchFrames_ * (x - bar.x0) / (bar.x1 - bar.x0));
        else
            watchPaused_ = !watchPaused_;
        dirty_ = true;
        return;
    }
    if (mode_ == Mode::Settings && settings_) {
        const int before = settings_->selected();
        const bool back = settings_->pointer(canvasW_, canvasH_, x, y, click);
        // Moving the mouse within one row asks for no new picture; a click always does.
        if (click || settings_->selected() != before) dirty_ = true;
        if (back) activate(kBack);
        return;
    }
    const int before = panel_.selectedId();
    const int b = panel_.pointer(canvasW_, canvasH_, x, y, click);
    if (panel_.selectedId() != before) dirty_ = true;
    if (b != kNoButton) activate(b);
}

bool Shell::redrawWanted() {
    // Asked before the test of dirty_, so the overlay is asked on every call and not skipped when
    // the shell wants a redraw anyway.
    const bool overlay = overlay_ && overlay_->redrawWanted();
    return dirty_ || overlay;
}

void Shell::drawOver(WindowCanvas& c) {
    dirty_ = false;
    // Recorded even when the size is zero, which makes screenshot fall back on its default.
    canvasW_ = c.width;
    canvasH_ = c.height;
    if (c.width <= 0 || c.height <= 0) return;
    // Menus without a game to show get the backdrop, and so do the settings when no overlay
    // exists; over a game they stand on its picture.
    const bool onBackdrop = mode_ == Mode::MainMenu || mode_ == Mode::Message || mode_ == Mode::Progress ||
                            mode_ == Mode::Recordings || (!overlay_ && mode_ == Mode::Settings);
    if (onBackdrop) drawBackdrop(c);
    else if (overlay_) overlay_->drawOver(c);
    // Normal speed is not mentioned. While watching, the speed is part of the text above the seek
    // bar instead.
    if (overlay_ && !speed_.normal() && mode_ == Mode::None) {
        const int k = std::max(1, c.width / 480);
        drawCanvasText(c, 4 * k, windowY(c, 190), speed_.name(), k, kPausedColour);
    }
    // Drawn before the panel, so that the watch menu lies over the bar where they meet.
    if (mode_ == Mode::Watch || mode_ == Mode::WatchMenu) drawWatchBar(c);
    if (mode_ == Mode::Settings && settings_) drawSettingsPanel(c, *settings_);
    else if (mode_ != Mode::None && mode_ != Mode::Watch) panel_.draw(c);
    if (mode_ == Mode::Progress) drawProgress(c);
}

// The seek bar of a watched game, along the picture's bottom.
PanelRect Shell::watchBar(int width, int height) const {
    // The scale is one unit for each 480 pixels across, at least one: 960x720 gives 2 and a bar
    // from (16, 696) to (944, 710).
    const int k = std::max(1, width / 480);
    return {8 * k, height - 12 * k, width - 8 * k, height - 5 * k};
}

// Over the bottom of the watched game: the frame counter, the speed, and the
// seek bar with the part played filled.
void Shell::drawWatchBar(WindowCanvas& c) const {
    WindowCanvas over = c;
    over.keepGameAreas = false;
    const int k = std::max(1, c.width / 480);
    const PanelRect bar = watchBar(c.width, c.height);
    // The dark strip starts above the bar to take in the line of text, and runs to the window's
    // bottom edge.
    blendRect(over, 0, bar.y0 - 12 * k, c.width - 1, c.height - 1, kSkyColour, 200);
    const int64_t at = watchedFrame();
    std::string text = "frame " + std::to_string(at) + " / " + std::to_string(watchFrames_) + "   " + speed_.name();
    if (watchPaused_) text += "   paused";
    drawCanvasText(over, bar.x0, bar.y0 - 10 * k, text, k, kPausedColour);
    const std::string keys = "Enter pause  Left/Right seek  Up/Down speed  Esc menu";
    // Set by its own width to end at the bar's right end, with the counter starting at the left.
    drawCanvasText(over, bar.x1 - textWidth(keys, k), bar.y0 - 10 * k, keys, k, kDisabledColour);
    outlineRect(over, bar.x0, bar.y0, bar.x1, bar.y1, k, kFrameColour);
    // Held at 1 in case the game runs past the recorded length; with no length given the bar
    // counts as full, which also avoids a division by zero.
    const double part = watchFrames_ > 0 ? std::min(1.0, static_cast<double>(at) / watchFrames_) : 1.0;
    // The filling stays inside an outline k thick: with k 2, a bar from 16 to 944 and half played,
    // it is 18 + 462 = 480.
    const int fill = bar.x0 + k + static_cast<int>(part * (bar.x1 - bar.x0 - 2 * k));
    // At the very start there is no part to fill, so not even a sliver is drawn.
    if (fill > bar.x0 + k) fillRect(over, bar.x0 + k, bar.y0 + k, fill, bar.y1 - k, kBarColour);
}

// The bar on the progress panel's empty line.
void Shell::drawProgress(WindowCanvas& c) const {
    WindowCanvas over = c;
    over.keepGameAreas = false;
    // The same layout the panel was just drawn with, so the bar lands on its line.
    const PanelLayout l = panel_.layout(c.width, c.height);
    if (l.lineY.empty()) return;
    const int k = l.scale, x0 = l.frame.x0 + 8 * k, x1 = l.frame.x1 - 8 * k, y = l.lineY[0];
    outlineRect(over, x0, y, x1, y + 8 * k, k, kFrameColour);
    // An unknown total leaves this bar empty, unlike the seek bar, as nothing is known to be done
    // yet.
    const double part = progressOf_ > 0 ? std::min(1.0, static_cast<double>(progressAt_) / progressOf_) : 0.0;
    const int fill = x0 + k + static_cast<int>(part * (x1 - x0 - 2 * k));
    if (fill > x0 + k) fillRect(over, x0 + k, y + k, fill, y + 7 * k, kBarColour);
}

}  // namespace vx
