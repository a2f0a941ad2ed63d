#include "shell/session.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "core/game.h"
#include "platform/files.h"
#include "platform/recording_host.h"
#include "platform/replay_script.h"
#include "shell/recording_header.h"
#include "shell/shell_host.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// A game's summary is written when its fleets change and every 5 seconds.
constexpr int64_t kSummaryFrames = 91;

std::string readWhole(const fs::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ok = static_cast<bool>(in) || in.eof();
    return text;
}

int64_t scriptFrames(const std::vector<ScriptCommand>& script) {
    int64_t n = 0;
    for (const ScriptCommand& c : script)
        if (c.kind == ScriptCommand::Kind::Frames) n += c.a;
    return n;
}

}  // namespace

// The recording of one game in the games folder. A game fed from an earlier
// recording is written under a name that Continue does not take until it is
// handed over; then it takes the earlier one's place.
struct Session::Recording {
    fs::path path;      // where it ends up
    fs::path writing;   // where it is written now
    fs::path replaces;  // the recording it replaces at the hand-over
    std::ofstream out;

    // replace: the earlier recording goes at the hand-over (a watched one stays).
    bool open(const GamesFolder& games, const fs::path& earlier, bool replace) {
        path = games.newName();
        replaces = replace ? earlier : fs::path();
        writing = earlier.empty() ? path : fs::path(path.string() + ".part");
        out.open(writing, std::ios::binary | std::ios::trunc);
        return static_cast<bool>(out);
    }
    void handedOver() {
        if (writing == path) return;
        std::error_code ec;
        fs::rename(writing, path, ec);
        writing = path;
        if (!ec && !replaces.empty()) GamesFolder::remove(replaces);
    }
    // A game left before its hand-over leaves the earlier recording as it was.
    void close() {
        out.close();
        std::error_code ec;
        if (writing != path) fs::remove(writing, ec);
    }
};

Session::Session(Host& host, Shell& shell, SessionSetup setup)
    : host_(host), shell_(shell), setup_(std::move(setup)), files_(std::move(setup_.startUpFiles)) {}

int Session::run(Request first) {
    Request next = std::move(first);
    for (;;) {
        if (next.next == Next::Menu) next = mainMenu();
        if (next.next == Next::Quit) {
            end();
            return 0;
        }
        if (const std::optional<int> status = playGame(next, next)) return *status;
    }
}

void Session::end() {
    if (!platform_.up) return;
    host_.textMode();
    host_.shutdown();
    platform_ = {};
}

// Keys typed for a game that ended (F10's own keystroke among them) must not
// pass the next game's start-up waits. A closed window gives Esc for ever: the
// buffer's 15 keys are enough.
void Session::dropKeys() {
    if (!platform_.up) return;
    for (int n = 0; n < 16; ++n)
        if (host_.readKey().empty()) return;
}

const StartUpFiles& Session::startUpFiles() {
    if (!files_) files_ = listStartUpFiles();
    return *files_;
}

const std::string& Session::digest() {
    if (!digest_) digest_ = dataSetDigest(startUpFiles());
    return *digest_;
}

ContinueInfo Session::continueInfo() {
    ContinueInfo info;
    const auto newest = setup_.games.newest();
    const auto all = setup_.games.recordings();
    for (auto r = all.rbegin(); r != all.rend(); ++r) {
        RecordingEntry e{r->string(), r->stem().string(), ""};
        if (const auto s = GamesFolder::readSummary(*r))
            e.detail = playedClock(s->frames) + " played, ships " + std::to_string(s->ships[0]) + " : " +
                       std::to_string(s->ships[1]);
        info.recordings.push_back(std::move(e));
    }
    if (!newest) return info;
    info.available = true;
    if (const auto s = GamesFolder::readSummary(*newest))
        info.detail = playedClock(s->frames) + " played, ships " + std::to_string(s->ships[0]) + " : " +
                      std::to_string(s->ships[1]);
    else
        info.detail = "the last game";
    return info;
}

bool Session::dataChanged() {
    if (!setup_.reload) return false;
    if (!watch_) watch_.emplace(fs::path(), foundPaths(startUpFiles()));
    if (!watch_->changed()) return false;
    // Another set: another digest, and the files it reads now.
    files_.reset();
    digest_.reset();
    watch_.emplace(fs::path(), foundPaths(startUpFiles()));
    const std::vector<std::string> found = setup_.checkData ? setup_.checkData() : std::vector<std::string>{};
    for (const std::string& line : found) std::cerr << "vantorix: " << line << '\n';
    shell_.tellNextGame(found.empty() ? std::string("Data set changed: started again; the checker finds nothing")
                              : "Data set changed: " + std::to_string(found.size()) + " found (stderr): " + found[0]);
    return true;
}

bool Session::refuse(const std::string& title, const std::string& why) {
    message_ = {title, why};
    return false;
}

Request Session::mainMenu() {
    if (!platform_.up) {
        // Without a platform there is no menu to show: the game's own start-up
        // then reports the error as it always does.
        if (platform_.error != 0 || (platform_.error = host_.init(3)) != 0) return {Next::New};
        platform_.up = true;
    }
    host_.show(*backdrop_);
    host_.graphicsMode();
    dropKeys();
    shell_.openMainMenu(continueInfo());
    if (message_) {
        shell_.openMessage(message_->first, {message_->second});
        message_.reset();
    }
    for (;;) {
        host_.waitRetrace();
        if (const auto next = shell_.takeRequest()) return *next;
        if (dataChanged()) shell_.openMainMenu(continueInfo());
        // While the menu takes the keys, only a closed window gives one.
        if (host_.readKey() == kKeyEsc) return {Next::Quit};
    }
}

std::optional<int> Session::playGame(Request how, Request& next) {
    dropKeys();
    next = {Next::Menu};
    const bool saves = setup_.autosave && !setup_.record && !setup_.games.path().empty();

    // A game that goes on from a recording: Continue takes the newest one,
    // quick load the game's own up to its quick save; a watched one is the
    // player's to watch from how.frame on.
    Feed feed;
    fs::path from;
    std::vector<int64_t> bookmarks;
    const bool watch = how.next == Next::Watch;
    if (how.next == Next::Continue || how.next == Next::QuickLoad || watch) {
        if (watch) {
            from = how.file;
        } else if (how.next == Next::Continue) {
            const auto newest = setup_.games.newest();
            if (!newest) return refuse("Nothing to continue", "No game has been played yet."), std::nullopt;
            from = *newest;
        } else {
            from = current_;
        }
        const std::string cannot = watch ? "Cannot watch" : "Cannot continue";
        bool ok = false;
        const std::string text = readWhole(from, ok);
        if (!ok) return refuse(cannot, from.string() + " cannot be read."), std::nullopt;
        const RecordingHeader header = readHeader(text);
        if (const std::string why = refusal(header, setup_.version, digest()); !why.empty())
            return refuse("This game cannot go on here", "Not replayed: " + why + "."), std::nullopt;
        ScriptError error;
        if (!parseScript(text, feed.script, error))
            return refuse(cannot, from.filename().string() + ", line " + std::to_string(error.line) +
                                                 ": " + error.message),
                   std::nullopt;
        feed.frames = how.next == Next::QuickLoad ? how.frame : scriptFrames(feed.script);
        feed.handOverAt = how.next == Next::QuickLoad ? how.frame : -1;
        feed.watch = watch;
        if (watch) feed.fastFrames = std::max<int64_t>(how.frame, 0);
        for (int64_t b : header.bookmarks)
            if (how.next == Next::Continue || (!watch && b <= how.frame)) bookmarks.push_back(b);
    }

    auto game = std::make_unique<Game>();
    ShellHost host(host_, shell_, platform_, setup_.realTime, setup_.clock);
    Recording recording;
    std::ostream* out = setup_.record;
    if (saves) {
        std::string why;
        if (setup_.games.ready(why) && recording.open(setup_.games, from, !watch)) {
            recording.out << headerLines(setup_.version, digest());
            for (int64_t b : bookmarks) recording.out << bookmarkLine(b);
            recording.out.flush();
            out = &recording.out;
            current_ = recording.path;
            setup_.games.prune();
        }
    }
    std::unique_ptr<RecordingHost> recorder;
    if (out) recorder = std::make_unique<RecordingHost>(host, *out);
    // A recording of the command line states the version and data set too,
    // so that it can be watched.
    if (recorder && out == setup_.record) recorder->comment(statesComment(setup_.version, digest()));
    if (recorder && out == setup_.record && setup_.recorder)
        if (const int status = setup_.recorder(*recorder, *game); status != 0) {
            end();
            return status;
        }
    game->host = recorder ? static_cast<Host*>(recorder.get()) : &host;
    shell_.attach(*game);
    shell_.setQuickSaves(bookmarks);
    if (watch) shell_.watch(from.string(), feed.frames);

    GameSummary summary;
    auto writeSummary = [&](bool always) {
        if (!out || out != &recording.out) return;
        const Outcome& o = shell_.outcome();
        const GameSummary now{game->frame, {o.side[0].alive, o.side[1].alive}};
        if (!always && now.ships[0] == summary.ships[0] && now.ships[1] == summary.ships[1] &&
            now.frames < summary.frames + kSummaryFrames)
            return;
        summary = now;
        GamesFolder::writeSummary(recording.path, summary);
    };
    host.onHandOver = [&] {
        recording.handedOver();
        shell_.handedOver();
        writeSummary(true);
    };
    host.onFrame = [&] {
        if (host.fed()) return;
        writeSummary(false);
        if (dataChanged()) throw GameSwitch{Next::New};
    };
    shell_.onQuickSave = [&](int64_t frame) {
        if (out != &recording.out) return;
        recording.out << bookmarkLine(frame);
        recording.out.flush();
    };
    // Save recording as...: the recording so far (flushed at every frame end;
    // the game stands still behind the menu), written whole.
    if (out && out == &recording.out)
        shell_.onSaveRecording = [&](const fs::path& file) {
            recording.out.flush();
            bool ok = false;
            const std::string bytes = readWhole(recording.writing, ok);
            std::string why = ok ? "" : recording.writing.string() + " cannot be read";
            std::error_code ec;
            fs::create_directories(file.parent_path(), ec);
            if (ok && replaceFile(file.string(), bytes, why)) return "Recording saved as " + file.string();
            return "Recording not saved: " + why;
        };
    if (how.next != Next::New) host.feed(std::move(feed));

    std::optional<int> status;
    try {
        status = setup_.play(*game);
    } catch (const GameSwitch& s) {
        next = {s.next, s.frame, s.file};
    }
    if (recorder) recorder->finish();
    if (!host.fed()) writeSummary(true);
    shell_.onQuickSave = nullptr;
    shell_.onSaveRecording = nullptr;
    recording.close();
    // A game left from the menu by Quit ends the program as the game's own quit does.
    if (!status && next.next == Next::Quit) status = 0;
    if (status && setup_.ended) setup_.ended(*game);
    if (status) end();
    host_.show(*backdrop_);
    shell_.detach();
    return status;
}

}  // namespace vx
