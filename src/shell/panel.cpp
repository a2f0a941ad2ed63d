/*
 * Lays out, steers and paints a panel of buttons. key() and pointer() move the selection and
 * return the id of an activated button, and draw() highlights the selected one. No geometry is
 * stored: pointer() and draw() each call layout() afresh, so both need the same width and height
 * for a click to match the picture. drawBackdrop() stands apart and uses no panel.
 */
#include "shell/panel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "overlay/canvas_drawing.h"
#include "shell/shell_colours.h"

namespace vx {

Panel::Panel(std::string title, std::vector<std::string> lines, std::vector<PanelButton> buttons, bool row, int back)
    : title_(std::move(title)), lines_(std::move(lines)), buttons_(std::move(buttons)), row_(row), back_(back) {
    // Starts on the first enabled button. When none is enabled it falls back to 0, which keeps the
    // index valid for any panel that has buttons.
    selected_ = 0;
    while (selected_ < static_cast<int>(buttons_.size()) && !buttons_[static_cast<size_t>(selected_)].enabled)
        ++selected_;
    if (selected_ >= static_cast<int>(buttons_.size())) selected_ = 0;
}

int Panel::selectedId() const {
    return buttons_.empty() ? kNoButton : buttons_[static_cast<size_t>(selected_)].id;
}

// An unknown or disabled id leaves the selection as it was; if enabled buttons share an id, the
// last one wins.
void Panel::select(int id) {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].id == id && buttons_[i].enabled) selected_ = static_cast<int>(i);
}

// Moves to the next enabled button that way, round the ends.
void Panel::step(int by) {
    const int n = static_cast<int>(buttons_.size());
    for (int i = 1; i <= n; ++i) {
        // The second + n is needed because % keeps the sign: with 3 buttons, from 0 by -1, -1 % 3
        // is -1 and becomes 2. The loop ends back at the start, so a sole enabled button stays
        // selected.
        const int at = ((selected_ + by * i) % n + n) % n;
        if (buttons_[static_cast<size_t>(at)].enabled) {
            selected_ = at;
            return;
        }
    }
}

int Panel::key(PanelKey k) {
    // Without buttons selected_ points at nothing, so this must come before any indexing.
    if (buttons_.empty()) return k == PanelKey::Back ? back_ : kNoButton;
    const bool prev = row_ ? k == PanelKey::Left : k == PanelKey::Up;
    const bool next = row_ ? k == PanelKey::Right : k == PanelKey::Down;
    if (prev) step(-1);
    if (next) step(1);
    // The selected button can be disabled when no button is enabled, hence the test.
    if (k == PanelKey::Enter && buttons_[static_cast<size_t>(selected_)].enabled) return selectedId();
    if (k == PanelKey::Back) return back_;
    return kNoButton;
}

int Panel::pointer(int width, int height, int x, int y, bool click) {
    const PanelLayout l = layout(width, height);
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        if (!l.buttons[i].contains(x, y) || !buttons_[i].enabled) continue;
        // Hovering is enough to select, so mouse and keys share one highlight; only a click
        // returns the id.
        selected_ = static_cast<int>(i);
        return click ? buttons_[i].id : kNoButton;
    }
    return kNoButton;
}

// Everything in whole multiples of one scale step, so the font stays crisp:
// a step is one font pixel at 320 window pixels across.
PanelLayout Panel::layout(int width, int height) const {
    PanelLayout l;
    // The tighter direction decides: 1280 by 720 gives min(4, 3) = 3. Windows below 320 by 240
    // still get 1, and the panel may then overrun them.
    const int k = std::max(1, std::min(width / 320, height / 240));
    l.scale = k;
    l.titleScale = 2 * k;
    const int pad = 8 * k, lineH = 10 * k, buttonH = buttons_.empty() ? 0 : 14 * k, gap = 4 * k;
    int labelW = 0, linesW = 0;
    for (const PanelButton& b : buttons_) {
        labelW = std::max(labelW, textWidth(b.label, k));
        if (!b.detail.empty()) labelW = std::max(labelW, textWidth(b.detail, k));
    }
    for (const std::string& s : lines_) linesW = std::max(linesW, textWidth(s, k));
    // All buttons share the width of the widest label or detail, plus 6 * k on each side.
    const int buttonW = labelW + 12 * k;
    int buttonsW = 0, buttonsH = 0;
    std::vector<int> heights;
    for (const PanelButton& b : buttons_) heights.push_back(b.detail.empty() ? buttonH : buttonH + 8 * k);
    if (row_) {
        // Each button brings a gap, and the one after the last is taken off again.
        buttonsW = static_cast<int>(buttons_.size()) * (buttonW + gap) - (buttons_.empty() ? 0 : gap);
        buttonsH = buttonH;
    } else {
        buttonsW = buttonW;
        for (int h : heights) buttonsH += h + gap;
        if (!heights.empty()) buttonsH -= gap;
    }
    const int titleW = textWidth(title_, l.titleScale);
    const int innerW = std::max({titleW, linesW, buttonsW});
    const int titleH = title_.empty() ? 0 : 8 * l.titleScale + 2 * gap;
    const int linesH = static_cast<int>(lines_.size()) * lineH + (lines_.empty() ? 0 : gap);
    const int w = innerW + 2 * pad, h = titleH + linesH + buttonsH + 2 * pad;
    const int x0 = (width - w) / 2, y0 = (height - h) / 2;
    // The far corners are inclusive, as PanelRect::contains() expects: 200 wide in a 640 window
    // runs from 220 to 419.
    l.frame = {x0, y0, x0 + w - 1, y0 + h - 1};
    l.titleX = (width - titleW) / 2;
    l.titleY = y0 + pad;
    l.linesX = x0 + pad;
    // From here y must advance by the same amounts that went into titleH, linesH and buttonsH, or
    // the contents no longer fit the frame.
    int y = y0 + pad + titleH;
    for (size_t i = 0; i < lines_.size(); ++i, y += lineH) l.lineY.push_back(y);
    if (!lines_.empty()) y += gap;
    int x = (width - buttonsW) / 2;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (row_) {
            l.buttons.push_back({x, y, x + buttonW - 1, y + buttonH - 1});
            x += buttonW + gap;
        } else {
            l.buttons.push_back({x, y, x + buttonW - 1, y + heights[i] - 1});
            y += heights[i] + gap;
        }
    }
    return l;
}

void Panel::draw(WindowCanvas& c) const {
    WindowCanvas over = c;
    // Set on a copy, so the caller's canvas keeps its own setting.
    over.keepGameAreas = false;
    const PanelLayout l = layout(c.width, c.height);
    const int k = l.scale;
    blendRect(over, l.frame.x0, l.frame.y0, l.frame.x1, l.frame.y1, kBackingColour, 235);
    outlineRect(over, l.frame.x0, l.frame.y0, l.frame.x1, l.frame.y1, k, kFrameColour);
    drawCanvasText(over, l.titleX, l.titleY, title_, l.titleScale, kPausedColour);
    for (size_t i = 0; i < lines_.size(); ++i) drawCanvasText(over, l.linesX, l.lineY[i], lines_[i], k, kTextColour);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const PanelRect& r = l.buttons[i];
        const PanelButton& b = buttons_[i];
        const bool chosen = static_cast<int>(i) == selected_;
        fillRect(over, r.x0, r.y0, r.x1, r.y1, chosen ? kSelectedColour : kButtonColour);
        const Rgb ink = b.enabled ? kTextColour : kDisabledColour;
        // The + 1 turns the inclusive corners into a width before the label is centred.
        const int tx = r.x0 + (r.x1 - r.x0 + 1 - textWidth(b.label, k)) / 2;
        drawCanvasText(over, tx, r.y0 + 3 * k, b.label, k, ink);
        if (!b.detail.empty()) {
            const int dx = r.x0 + (r.x1 - r.x0 + 1 - textWidth(b.detail, k)) / 2;
            drawCanvasText(over, dx, r.y0 + 13 * k, b.detail, k, b.enabled ? kHintColour : kDisabledColour);
        }
    }
}

// Stars at places of a fixed sequence of our own, brighter ones larger.
void drawBackdrop(WindowCanvas& c) {
    WindowCanvas over = c;
    over.keepGameAreas = false;
    fillRect(over, 0, 0, c.width - 1, c.height - 1, kSkyColour);
    // The same seed on every call puts the stars in the same places on each redraw at a given
    // size. It must not be 0, since the shifts and xors below would then yield 0 for ever.
    uint32_t s = 0x2545F491u;
    const int k = std::max(1, c.width / 640);
    for (int i = 0; i < 260; ++i) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        const int x = static_cast<int>(s % static_cast<uint32_t>(std::max(1, c.width)));
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        const int y = static_cast<int>(s % static_cast<uint32_t>(std::max(1, c.height)));
        // The top four bits are all zero for about one value in sixteen, and those stars are drawn
        // at double size.
        const int size = (s >> 28) == 0 ? 2 * k : k;
        fillRect(over, x, y, x + size - 1, y + size - 1, kStarColour);
    }
    const char* name = "VANTORIX";
    const int ts = std::max(2, c.width / 120);
    drawCanvasText(over, (c.width - textWidth(name, ts)) / 2, c.height / 10, name, ts, kPausedColour);
}

}  // namespace vx
