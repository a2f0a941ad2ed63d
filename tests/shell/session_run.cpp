/*
 * Plays whole sessions for the tests without a window or real-time pacing. The constructor hooks
 * the shell to the host and supplies a key whenever the host runs out of them. run copies the
 * folder, recording and reload fields into the session's setup, so a test sets them beforehand;
 * each game then passes through setup.play, which lets the frame callback hand the current game to
 * onFrame.
 */
#include "session_run.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "app/state_json.h"
#include "core/game.h"

namespace vx::test {

namespace fs = std::filesystem;

BundledCopy::BundledCopy() {
    for (const auto& entry : fs::directory_iterator(fs::path(VX_SOURCE_DIR) / "data"))
        fs::copy_file(entry.path(), dir.path() / entry.path().filename());
}

SessionRun::SessionRun(ShellFeatures features) : shell([] { return int64_t{0}; }, features) {
    host.hook = &shell;
    host.onKeyStarved = [this] {
        host.queueKey("x");
        return true;
    };
}

int SessionRun::run(Request first) {
    SessionSetup setup;
    setup.realTime = false;
    setup.version = "1.0.2";
    setup.games = GamesFolder(gamesFolder);
    setup.autosave = true;
    setup.record = record;
    setup.reload = reload;
    setup.checkData = checkData;
    const Game* current = nullptr;
    setup.play = [&](Game& g) {
        ++games;
        current = &g;
        return runProgram(g);
    };
    setup.ended = [&](const Game& g) { ended.push_back(stateJson(g)); };
    host.onFrameCompleted = [&] {
        if (onFrame && current) onFrame(games, *current);
    };
    Session session(host, shell, std::move(setup));
    return session.run(first);
}

void SessionRun::choose(const std::string& label) {
    const auto& buttons = shell.panel().buttons();
    // With three buttons it looks four times, moving the selection between looks, before it
    // reports a failure.
    for (size_t tries = 0; tries <= buttons.size(); ++tries) {
        for (const PanelButton& b : buttons)
            if (b.id == shell.panel().selectedId() && b.label == label) {
                shell.panelKey(PanelKey::Enter);
                // Leaves at once, since Enter may change the panel whose buttons are being walked.
                return;
            }
        shell.panelKey(shell.mode() == Shell::Mode::Result ? PanelKey::Right : PanelKey::Down);
    }
    ADD_FAILURE() << "no button " << label;
}

}  // namespace vx::test
