// The overlay only looks: a scripted run of the bundled battle gives the same
// game state and the same layer 0 after every frame whether the overlay is there
// or not, with its keys pressed (they reach the game as keystrokes either way),
// its pause and its help holding the clock, and its picture drawn after every
// frame and every held tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/game.h"
#include "overlay/overlay.h"
#include "platform/headless_host.h"
#include "replay.h"
#include "support/data_files.h"
#include "support/overlay_canvas.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// The keystrokes of F1, F2 and F3 as the window host gives them to the game:
// character 0 and the PC scan code. Pause gives the game none.
std::string gameKeystroke(HostKey k) {
    switch (k) {
        case HostKey::Help: return std::string("\0;", 2);
        case HostKey::Tags: return std::string("\0<", 2);
        case HostKey::Pointers: return std::string("\0=", 2);
        case HostKey::Pause: return "";
        default: return "";
    }
    return "";
}

struct Input {
    enum Kind { Key, OverlayKey, Pointer, Left } kind;
    std::string key;
    HostKey overlayKey = HostKey::Help;
    int x = 0, y = 0;
    bool down = false;
};

// After frame N, the player does these.
const std::multimap<int64_t, Input> kScript = {
    {3, {Input::OverlayKey, "", HostKey::Tags}},
    {5, {Input::Pointer, "", {}, 60, 40}},
    {6, {Input::Left, "", {}, 0, 0, true}},
    {8, {Input::Pointer, "", {}, 230, 170}},
    {10, {Input::Left, "", {}, 0, 0, false}},
    {12, {Input::OverlayKey, "", HostKey::Pause}},
    {20, {Input::OverlayKey, "", HostKey::Help}},
    {24, {Input::Key, "f"}},
    {30, {Input::OverlayKey, "", HostKey::Pointers}},
    {35, {Input::Key, "6"}},
    {40, {Input::Pointer, "", {}, 319, 100}},
    {55, {Input::Pointer, "", {}, 160, 0}},
    {62, {Input::OverlayKey, "", HostKey::Tags}},
    {64, {Input::OverlayKey, "", HostKey::Pointers}},
    {66, {Input::OverlayKey, "", HostKey::Help}},
    {70, {Input::Pointer, "", {}, 160, 100}},
};
constexpr int64_t kFrames = 150;
constexpr int kHeldTicks = 20;  // tick queries the player waits before letting the game go on

struct RunEnd {};

class ScriptedHost : public HeadlessHost {
public:
    Game* game = nullptr;
    Overlay* overlay = nullptr;  // none: the overlay is off
    TestCanvas picture{640, 480};
    std::vector<Layer> screens;
    int heldQueries = 0, heldSince = 0, marksDrawn = 0, panelsDrawn = 0;
    std::vector<HostKey> toRelease;  // pressed again once the clock has been held a while

    void press(HostKey k) {
        if (overlay) overlay->keyPressed(k);
        if (const std::string s = gameKeystroke(k); !s.empty()) queueKey(s);
    }
    void drawOverlay() {
        if (!overlay) return;
        picture.clear();
        overlay->drawOver(picture.canvas);
        marksDrawn += picture.count(kFriendColour) > 0 && picture.count(kEnemyColour) > 0;
        panelsDrawn += picture.count(kFrameColour) > 0;
    }
    void mainLoopEntered() override {
        if (overlay) overlay->mainLoopEntered();
    }
    bool tickPending() override {
        if (overlay && overlay->holdsClock()) {
            if (heldSince++ == 0) frameAtHold_ = game->frame;
            EXPECT_EQ(game->frame, frameAtHold_) << "a frame ran while the clock was held";
            ++heldQueries;
            drawOverlay();
            if (heldSince < kHeldTicks) return false;
            heldSince = 0;
            for (HostKey k : toRelease) press(k);
            toRelease.clear();
            return false;
        }
        return HeadlessHost::tickPending();
    }
    void frameCompleted() override {
        screens.push_back(game->screen.visible);
        if (overlay) overlay->frameCompleted();
        drawOverlay();
        const auto [from, to] = kScript.equal_range(game->frame);
        for (auto it = from; it != to; ++it) {
            const Input& in = it->second;
            switch (in.kind) {
                case Input::Key: queueKey(in.key); break;
                case Input::Pointer: setPointer(in.x, in.y); break;
                case Input::Left: setLeft(in.down); break;
                case Input::OverlayKey:
                    press(in.overlayKey);
                    // Pause and help are let go again: at once without the
                    // overlay, after a held while with it.
                    if (in.overlayKey == HostKey::Pause || in.overlayKey == HostKey::Help) {
                        if (overlay) toRelease.push_back(in.overlayKey);
                        else press(in.overlayKey);
                    }
                    break;
            }
        }
        if (game->frame >= kFrames) throw RunEnd{};
    }

private:
    int64_t frameAtHold_ = 0;
};

struct PlayedRun {
    nlohmann::json state;
    std::vector<Layer> screens;
    int heldQueries = 0, marksDrawn = 0, panelsDrawn = 0;
};

PlayedRun play(bool withOverlay) {
    TempDataDir dir;
    fs::copy(fs::path(VX_SOURCE_DIR) / "tests/golden/set", dir.path(), fs::copy_options::recursive);
    Game g;
    ScriptedHost host;
    host.game = &g;
    g.host = &host;
    Overlay overlay(g, [] { return int64_t{0}; });
    if (withOverlay) host.overlay = &overlay;
    host.queueText("abc");  // the three start-up waits
    try {
        runProgram(g);
        ADD_FAILURE() << "the run ended before frame " << kFrames;
    } catch (const RunEnd&) {
    }
    return {stateJson(g), std::move(host.screens), host.heldQueries, host.marksDrawn, host.panelsDrawn};
}

TEST(OverlayIdentity, GameStateAndLayer0AreTheSameWithTheOverlayOnAndOff) {
    const PlayedRun off = play(false);
    const PlayedRun on = play(true);
    // The overlay was there and busy: the clock was held three times (Pause, F1,
    // F1 again), and it drew tags or arrows of both sides and the help panel.
    EXPECT_EQ(off.heldQueries, 0);
    EXPECT_EQ(on.heldQueries, 3 * kHeldTicks);
    EXPECT_GT(on.marksDrawn, 10);
    EXPECT_GT(on.panelsDrawn, 0);

    EXPECT_EQ(on.state["frame"], kFrames);
    EXPECT_EQ(on.state, off.state);
    ASSERT_EQ(on.screens.size(), off.screens.size());
    for (size_t i = 0; i < on.screens.size(); ++i) ASSERT_TRUE(on.screens[i] == off.screens[i]) << "frame " << i + 1;
    // The input did something: the drag box selected ships and the view turned.
    EXPECT_NE(off.state["cameraYaw"], 0);
}

}  // namespace
}  // namespace vx::test
