#include "shell/session.h"

#include "core/game.h"
#include "platform/recording_host.h"
#include "shell/shell_host.h"

namespace vx {

Session::Session(Host& host, Shell& shell, SessionSetup setup) : host_(host), shell_(shell), setup_(std::move(setup)) {}

int Session::run(Next first) {
    Next next = first;
    for (;;) {
        if (next == Next::Menu) next = mainMenu();
        if (next == Next::Quit) {
            end();
            return 0;
        }
        if (const std::optional<int> status = playGame(next, next)) return *status;
    }
}

void Session::end() {
    if (!initialised_) return;
    host_.textMode();
    host_.shutdown();
    initialised_ = false;
}

Next Session::mainMenu() {
    if (!initialised_) {
        // Without a platform there is no menu to show: the game's own start-up
        // then reports the error as it always does.
        if (host_.init(3) != 0) return Next::New;
        initialised_ = true;
    }
    host_.show(*backdrop_);
    host_.graphicsMode();
    dropKeys();
    shell_.openMainMenu({});
    for (;;) {
        host_.waitRetrace();
        if (const auto next = shell_.takeRequest()) return *next;
        // While the menu takes the keys, only a closed window gives one.
        if (host_.readKey() == kKeyEsc) return Next::Quit;
    }
}

// Keys typed for a game that ended (F10's own keystroke among them) must not
// pass the next game's start-up waits. A closed window gives Esc for ever: the
// buffer's 15 keys are enough.
void Session::dropKeys() {
    if (!initialised_) return;
    for (int n = 0; n < 16; ++n)
        if (host_.readKey().empty()) return;
}

std::optional<int> Session::playGame(Next /*how*/, Next& next) {
    dropKeys();
    auto game = std::make_unique<Game>();
    ShellHost host(host_, shell_, initialised_, setup_.realTime);
    std::unique_ptr<RecordingHost> recorder;
    if (setup_.record) recorder = std::make_unique<RecordingHost>(host, *setup_.record);
    game->host = recorder ? static_cast<Host*>(recorder.get()) : &host;
    shell_.attach(*game);
    std::optional<int> status;
    try {
        status = setup_.play(*game);
    } catch (const GameSwitch& s) {
        next = s.next;
    }
    if (recorder) recorder->finish();
    // A game left from the menu by Quit ends the program as the game's own quit does.
    if (!status && next == Next::Quit) status = 0;
    if (status && setup_.ended) setup_.ended(*game);
    if (status) end();
    host_.show(*backdrop_);
    shell_.detach();
    return status;
}

}  // namespace vx
