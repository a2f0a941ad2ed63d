// The overlay's state and drawing. Its picture of the ships lags the game state
// by one frame on purpose: the state at the end of a frame is what the next
// frame draws, and that frame's picture is the one on the screen after it.
#include "overlay/overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game.h"
#include "overlay/canvas_drawing.h"
#include "overlay/help_text.h"

namespace vx {

namespace {

constexpr const char* kCaptureHint = "Click to capture the mouse \xC2\xB7 Ctrl+F10 releases";
constexpr const char* kMoveHint = "Move box: mouse moves it \xC2\xB7 right button: up/down \xC2\xB7 click sends the ships";

// A typed name as the notice shows it: printable ASCII, at most 40 characters.
std::string shownName(const std::string& name) {
    std::string s;
    for (char ch : name) s += ch >= 32 && ch <= 126 ? ch : '?';
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Sizes grow with the window in whole steps, so text stays crisp.
int bigScale(const WindowCanvas& c) { return std::max(2, c.width / 240); }

// The largest scale up to want at which text fits across the canvas.
int fittingScale(const WindowCanvas& c, const std::string& text, int want) {
    int k = want;
    while (k > 1 && textWidth(text, k) > c.width - 8 * k) --k;
    return k;
}

// One help line cut into rows of at most width characters at its spaces; the
// rows after the first start under the line's description (after its first
// run of two blanks) when that leaves room, else two blanks in.
std::vector<std::string> wrapped(std::string_view line, size_t width) {
    std::vector<std::string> rows;
    const size_t gap = line.find("  ");
    size_t indent = 2;
    if (gap != std::string_view::npos) {
        const size_t text = line.find_first_not_of(' ', gap);
        if (text != std::string_view::npos && text <= width / 2) indent = text;
    }
    std::string rest(line);
    size_t room = std::max<size_t>(width, 1);
    while (rest.size() > room) {
        size_t cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut == 0 || rest.find_first_not_of(' ') >= cut) cut = room;
        rows.push_back(rest.substr(0, cut));
        const size_t next = rest.find_first_not_of(' ', cut);
        rest = std::string(std::min(indent, width - 1), ' ') + (next == std::string::npos ? "" : rest.substr(next));
        room = width;
        if (next == std::string::npos) {
            rest.clear();
            break;
        }
    }
    if (!rest.empty() || rows.empty()) rows.push_back(rest);
    return rows;
}

}  // namespace

Overlay::Overlay(const Game& game, NanoClock clock) : game_(game), clock_(std::move(clock)) {}

void Overlay::setLook(const OverlayLook& look) {
    look_ = look;
    look_.textSize = std::max(1, look_.textSize);
    dirty_ = true;
}

// The text size in whole steps of the window's width, so text stays crisp.
int Overlay::textScale(const WindowCanvas& c) const { return std::max(1, look_.textSize * c.width / 960); }

void Overlay::note(std::string text) {
    notice_ = std::move(text);
    noticeUntil_ = clock_() + kNoticeNanoseconds;
    dirty_ = true;
}

void Overlay::keyPressed(HostKey key) {
    switch (key) {
        case HostKey::Help:
            help_ = !help_;
            page_ = 0;
            break;
        case HostKey::HelpPage:
            if (help_) page_ = (page_ + 1) % std::max(1, pages_);
            break;
        case HostKey::Pause: paused_ = !paused_; break;
        case HostKey::Tags: tags_ = !tags_; break;
        case HostKey::Pointers: pointers_ = !pointers_; break;
        default: return;  // the keys of the layers above
    }
    dirty_ = true;
}

void Overlay::statusChanged(const HostStatus& status) {
    if (status_.captured && !status.captured) note("Mouse released");
    everCaptured_ = everCaptured_ || status.captured;
    status_ = status;
    dirty_ = true;
}

void Overlay::mainLoopEntered() {
    inMainLoop_ = true;
    // A notice told during start-up (a bad settings file) is seen for its full time.
    if (!notice_.empty()) noticeUntil_ = clock_() + kNoticeNanoseconds;
    next_ = sceneOf(game_);
    alive_[0] = next_.alive[0];
    alive_[1] = next_.alive[1];
    screenshotsSeen_ = game_.screenshotReport.count;
    dirty_ = true;
}

void Overlay::frameCompleted() {
    // Drawn again only when what it shows moved: the marks and the move hint.
    if (!(next_ == shown_)) dirty_ = true;
    shown_ = std::move(next_);
    next_ = sceneOf(game_);
    if (next_.placingMove != placingMove_) dirty_ = true;
    placingMove_ = next_.placingMove;
    // A fleet that had ships and has none left; the game itself runs on.
    if (alive_[1] > 0 && next_.alive[1] == 0) note("Enemy fleet destroyed");
    if (alive_[0] > 0 && next_.alive[0] == 0) note("Your fleet is destroyed");
    alive_[0] = next_.alive[0];
    alive_[1] = next_.alive[1];
    const ScreenshotReport& shot = game_.screenshotReport;
    if (shot.count != screenshotsSeen_) {
        screenshotsSeen_ = shot.count;
        const std::string name = shownName(shot.name);
        switch (shot.result) {
            case ScreenshotReport::Result::Saved: note("Saved " + name); break;
            case ScreenshotReport::Result::Refused: note("Not saved: " + name + " is a data file"); break;
            case ScreenshotReport::Result::Failed: note("Not saved: cannot write " + name); break;
            case ScreenshotReport::Result::None: break;
        }
    }
}

// Only in the main loop: the start-up screens fill the text screen down to its
// last rows, and the line would cover them.
std::string Overlay::notice() const {
    if (!inMainLoop_) return "";
    if (!notice_.empty() && clock_() < noticeUntil_) return notice_;
    if (!everCaptured_) return kCaptureHint;
    return "";
}

std::string Overlay::hint() const { return inMainLoop_ && placingMove_ ? kMoveHint : ""; }

std::string Overlay::pausedReason() const {
    if (help_) return "help is shown: F1 closes it";
    if (paused_) return "press Pause to go on";
    if (status_.focusPaused) return "the window lost the focus: click it to go on";
    return "";
}

bool Overlay::redrawWanted() { return dirty_ || notice() != drawnNotice_; }

void Overlay::drawOver(WindowCanvas& c) {
    drawnNotice_ = notice();
    dirty_ = false;
    if (c.width <= 0 || c.height <= 0) return;
    drawLine(c, hint(), 172, 184, kHintColour);
    drawLine(c, drawnNotice_, 187, 199, kTextColour);
    // The marks go over the lines: an arrow at the bottom edge must stay seen.
    drawMarks(c);
    if (help_) drawHelp(c);
    else if (!pausedReason().empty()) drawPaused(c);
}

// Tags at the ships in view, arrows at the edge for the others; the enemy's
// first, so that the player's own stay on top where they meet.
void Overlay::drawMarks(WindowCanvas& c) const {
    for (int side : {1, 0}) {
        const Rgb colour = side == 0 ? look_.tags.own : look_.tags.enemy;
        for (const ShipMark& m : shown_.ships) {
            if (m.side != side) continue;
            if (m.inView && tags_) drawTag(c, m, colour);
            else if (!m.inView && pointers_) drawArrow(c, m);
        }
    }
}

// A ring for the player's ships, a diamond for the enemy's, so that the two
// differ without their colours; a dark rim on both sides keeps the tag seen
// over a hull of its own colour.
void Overlay::drawTag(WindowCanvas& c, const ShipMark& m, Rgb colour) const {
    const int half = std::max(3, c.width / 120), t = std::max(1, c.width / 480);
    const int x = windowX(c, m.x), y = windowY(c, m.y);
    if (m.side == 0) {
        outlineCircle(c, x, y, half + 1, t + 2, kBackingColour);
        outlineCircle(c, x, y, half, t, colour);
    } else {
        // A diamond reaching a third further looks as large as the ring.
        const int r = half + half / 3;
        outlineDiamond(c, x, y, r + 1, t + 2, kBackingColour);
        outlineDiamond(c, x, y, r, t, colour);
    }
}

// An arrow on the screen edge where the ray from the centre toward the ship
// leaves the free part of the screen, pointing outward. Where that spot lies on
// one of the game's own texts or panels it slides along the edge until clear.
void Overlay::drawArrow(WindowCanvas& c, const ShipMark& m) const {
    const double len = std::max(10, c.width / 48);
    const double dx = m.dirX * c.width / 320.0, dy = m.dirY * c.height / 200.0;
    const double norm = std::hypot(dx, dy);
    if (norm == 0) return;
    const double ux = dx / norm, uy = dy / norm;
    const double cx = c.width / 2.0, cy = c.height / 2.0;
    const double x0 = len, x1 = c.width - 1 - len;
    const double y0 = windowY(c, 16) + len, y1 = c.height - 1 - len;
    double k = 1e18;
    if (ux > 0) k = std::min(k, (x1 - cx) / ux);
    if (ux < 0) k = std::min(k, (x0 - cx) / ux);
    if (uy > 0) k = std::min(k, (y1 - cy) / uy);
    if (uy < 0) k = std::min(k, (y0 - cy) / uy);
    double ax = cx + k * ux, ay = cy + k * uy;
    const bool alongY = std::abs(ax - x0) < 0.5 || std::abs(ax - x1) < 0.5;  // on a side edge
    const int box = static_cast<int>(len);
    for (int step = 0; step < std::max(c.width, c.height); ++step) {
        const double off = (step % 2 ? 1 : -1) * ((step + 1) / 2) * 2.0;
        const double bx = alongY ? ax : std::clamp(ax + off, x0, x1);
        const double by = alongY ? std::clamp(ay + off, y0, y1) : ay;
        if (!touchesGameOwnArea(c, static_cast<int>(bx) - box, static_cast<int>(by) - box,
                                static_cast<int>(bx) + box, static_cast<int>(by) + box)) {
            ax = bx;
            ay = by;
            break;
        }
    }
    // Long and narrow, so that which way it points reads at a glance.
    const double px = -uy * len * 0.3, py = ux * len * 0.3;
    const double tipX = ax + ux * len * 0.6, tipY = ay + uy * len * 0.6;
    const double baseX = ax - ux * len * 0.5, baseY = ay - uy * len * 0.5;
    fillTriangle(c, tipX, tipY, baseX + px, baseY + py, baseX - px, baseY - py,
                 m.side == 0 ? look_.tags.own : look_.tags.enemy);
}

// One centred line of text on a dark backing between two game rows.
void Overlay::drawLine(WindowCanvas& c, const std::string& text, int gameTop, int gameBottom, Rgb colour) const {
    if (text.empty()) return;
    const int top = windowY(c, gameTop), bottom = windowY(c, gameBottom);
    int k = fittingScale(c, text, textScale(c));
    while (k > 1 && 8 * k > bottom - top) --k;  // within its band of rows
    const int w = textWidth(text, k);
    const int x = (c.width - w) / 2, y = (top + bottom - 8 * k) / 2;
    blendRect(c, x - 4 * k, top, x + w + 3 * k, bottom, kBackingColour, 190);
    drawCanvasText(c, x, y, text, k, colour);
}

void Overlay::drawPaused(WindowCanvas& c) const {
    const int k = bigScale(c), w = textWidth("PAUSED", k);
    const int y = windowY(c, 98);  // below "LIFE:", above "Build Status:"
    const std::string why = pausedReason();
    const int kw = fittingScale(c, why, textScale(c));
    const int ww = textWidth(why, kw);
    const int left = std::min((c.width - w) / 2, (c.width - ww) / 2) - 4 * kw;
    const int right = std::max((c.width + w) / 2, (c.width + ww) / 2) + 4 * kw;
    blendRect(c, left, y - 2 * k, right, y + 8 * k + 14 * kw, kBackingColour, 190);
    drawCanvasText(c, (c.width - w) / 2, y, "PAUSED", k, kPausedColour);
    drawCanvasText(c, (c.width - ww) / 2, y + 8 * k + 4 * kw, why, kw, kTextColour);
}

// The panel fills the free middle of the screen, between the game's top rows
// and its build status line, left of its panel and buttons; rows that would run
// into "LIFE:" go below it. What does not fit goes on further pages.
void Overlay::drawHelp(WindowCanvas& c) const {
    const int k = textScale(c);
    const int x0 = windowX(c, 4), x1 = windowX(c, 250), y0 = windowY(c, 17), y1 = windowY(c, 142);
    blendRect(c, x0, y0, x1, y1, kBackingColour, 230);
    outlineRect(c, x0, y0, x1, y1, std::max(2, k), kFrameColour);
    const int pad = 6 * k, step = 10 * k, top = y0 + pad + 8 * k + 4 * k, bottom = y1 - pad;
    const size_t maxChars = static_cast<size_t>(std::max(8, (x1 - x0 - 2 * pad) / (6 * k)));
    // The rows, each with its page and place.
    struct Row {
        std::string text;
        bool heading;
        int page, y;
    };
    // A line that starts under the description before it goes on with it, so
    // the text flows anew at every width.
    std::vector<HelpLine> lines;
    std::vector<std::string> texts;
    for (const HelpLine& line : helpLines()) {
        const size_t lead = line.text.find_first_not_of(' ');
        if (lead >= 10 && lead != std::string_view::npos && !texts.empty() && !lines.back().heading) {
            texts.back() += " " + std::string(line.text.substr(lead));
            continue;
        }
        lines.push_back(line);
        texts.emplace_back(line.text);
    }
    std::vector<Row> rows;
    int page = 0, y = top;
    for (size_t i = 0; i < lines.size(); ++i) {
        const HelpLine& line = lines[i];
        for (std::string& text : wrapped(texts[i], maxChars)) {
            if (line.heading && y != top) y += 3 * k;
            for (;;) {
                if (y + 8 * k > bottom) {
                    ++page;
                    y = top;
                }
                if (!touchesGameOwnArea(c, x0 + pad, y, x1 - pad, y + 8 * k - 1)) break;
                y += k;
            }
            rows.push_back({std::move(text), line.heading, page, y});
            y += step;
        }
    }
    pages_ = page + 1;
    const int shown = std::min(page_, page);
    std::string title = "VANTORIX HELP \xC2\xB7 PAUSED \xC2\xB7 F1 closes";
    if (pages_ > 1)
        title = "HELP " + std::to_string(shown + 1) + "/" + std::to_string(pages_) +
                " \xC2\xB7 PAUSED \xC2\xB7 Down / Y: next page \xC2\xB7 F1 closes";
    int kt = k;  // the title as large as the text, when it fits across the panel
    while (kt > 1 && textWidth(title, kt) > x1 - x0 - 2 * pad) --kt;
    drawCanvasText(c, x0 + pad, y0 + pad, title, kt, kPausedColour);
    for (const Row& r : rows)
        if (r.page == shown) drawCanvasText(c, x0 + pad, r.y, r.text, k, r.heading ? kHintColour : kTextColour);
}

}  // namespace vx
