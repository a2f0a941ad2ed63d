// A panel of the shell at window resolution: a title, lines of text and a
// column or a row of buttons, driven by arrows, Enter, Esc and the mouse.
// Layout, input and drawing share one layout so a click lands on the button
// that is drawn there.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "overlay/overlay_colours.h"
#include "platform/present_hook.h"

namespace vx {

struct PanelButton {
    PanelButton(int i, std::string l, bool e = true, std::string d = "")
        : id(i), label(std::move(l)), enabled(e), detail(std::move(d)) {}
    int id = 0;
    std::string label;
    bool enabled = true;
    std::string detail;  // a smaller line under the label ("" for none)
};

struct PanelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct PanelLayout {
    int scale = 1;
    PanelRect frame;
    int titleX = 0, titleY = 0, titleScale = 1;
    std::vector<int> lineY;  // the top of each text line
    int linesX = 0;
    std::vector<PanelRect> buttons;
};

// No button activated.
inline constexpr int kNoButton = -1;

class Panel {
public:
    Panel() = default;
    // back: the button Esc stands for (kNoButton: Esc does nothing).
    Panel(std::string title, std::vector<std::string> lines, std::vector<PanelButton> buttons, bool row, int back);

    const std::string& title() const { return title_; }
    const std::vector<std::string>& lines() const { return lines_; }
    void setLine(size_t i, std::string text) {
        if (i < lines_.size()) lines_[i] = std::move(text);
    }
    const std::vector<PanelButton>& buttons() const { return buttons_; }
    // The id of the button the keys act on.
    int selectedId() const;
    void select(int id);

    // The id of the button a key or a click activates, kNoButton if none.
    int key(PanelKey k);
    int pointer(int width, int height, int x, int y, bool click);

    PanelLayout layout(int width, int height) const;
    void draw(WindowCanvas& c) const;

private:
    void step(int by);

    std::string title_;
    std::vector<std::string> lines_;
    std::vector<PanelButton> buttons_;
    bool row_ = false;
    int back_ = kNoButton;
    int selected_ = 0;  // into buttons_
};

// The shell's own backdrop for the main menu: a night sky of its own, drawn
// over the whole canvas.
void drawBackdrop(WindowCanvas& c);

}  // namespace vx
