// The overlay: comforts drawn above the game's picture at window resolution from
// a read-only look at the game after each frame (help, pause, notices, the move
// placement hint, friend-or-foe tags, off-screen arrows). It never writes the
// game's records or layers; its keys reach the game as keystrokes all the same.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "overlay/overlay_colours.h"
#include "overlay/overlay_scene.h"
#include "platform/present_hook.h"
#include "platform/tick_timer.h"

namespace vx {

struct Game;

// How long a notice stays on the bottom line.
inline constexpr int64_t kNoticeNanoseconds = 2'000'000'000;

// How the overlay looks, as the player set it.
struct OverlayLook {
    // Each font pixel of the help and the notices is textSize window pixels
    // at a 960x720 window (text 8 x textSize pixels tall), more in a larger one.
    int textSize = 2;
    TagPair tags = kBlueOrange;
};

class Overlay : public PresentHook {
public:
    Overlay(const Game& game, NanoClock clock);
    void setLook(const OverlayLook& look);

    void keyPressed(HostKey key) override;
    void statusChanged(const HostStatus& status) override;
    void mainLoopEntered() override;
    void frameCompleted() override;
    bool holdsClock() const override { return help_ || paused_; }
    bool redrawWanted() override;
    void drawOver(WindowCanvas& canvas) override;

    // Puts text on the bottom line for a while (a fault the game goes on with).
    void tell(std::string text) { note(std::move(text)); }

    // What the overlay shows now.
    bool helpShown() const { return help_; }
    // The help's page shown (from 0), and how many it had when last drawn.
    int helpPage() const { return page_; }
    int helpPages() const { return pages_; }
    bool tagsOn() const { return tags_; }
    bool pointersOn() const { return pointers_; }
    std::string notice() const;        // the bottom line, "" for none
    std::string hint() const;          // the move placement line, "" for none
    std::string pausedReason() const;  // why the game is held, "" while it runs
    // The ships of the picture on the screen now (the frame just shown).
    const OverlayScene& shownScene() const { return shown_; }

private:
    void note(std::string text);
    void drawMarks(WindowCanvas& c) const;
    void drawArrow(WindowCanvas& c, const ShipMark& m) const;
    void drawLine(WindowCanvas& c, const std::string& text, int gameTop, int gameBottom, Rgb colour) const;
    void drawPaused(WindowCanvas& c) const;
    void drawHelp(WindowCanvas& c) const;
    void drawTag(WindowCanvas& c, const ShipMark& m, Rgb colour) const;
    int textScale(const WindowCanvas& c) const;

    const Game& game_;
    NanoClock clock_;
    OverlayLook look_;
    bool help_ = false, paused_ = false, tags_ = true, pointers_ = true;
    int page_ = 0;
    mutable int pages_ = 1;
    HostStatus status_;
    bool everCaptured_ = false;
    std::string notice_;
    int64_t noticeUntil_ = 0;
    bool inMainLoop_ = false;
    OverlayScene shown_, next_;
    int alive_[2] = {0, 0};
    bool placingMove_ = false;
    int64_t screenshotsSeen_ = 0;
    bool dirty_ = true;
    std::string drawnNotice_;
};

}  // namespace vx
