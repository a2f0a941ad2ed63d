/*
 * Paints the settings panel from the rectangles its model lays out, asking the model again for the
 * text of each row. It changes nothing in the panel.
 */
#include "shell/settings_panel_view.h"

#include "overlay/canvas_drawing.h"
#include "shell/shell_colours.h"

namespace vx {

void drawSettingsPanel(WindowCanvas& c, const SettingsPanel& panel) {
    // A copy, so that the caller's canvas keeps its own keepGameAreas.
    WindowCanvas over = c;
    over.keepGameAreas = false;
    const SettingsLayout l = panel.layout(c.width, c.height);
    const int k = l.scale;
    blendRect(over, l.frame.x0, l.frame.y0, l.frame.x1, l.frame.y1, kBackingColour, 235);
    outlineRect(over, l.frame.x0, l.frame.y0, l.frame.x1, l.frame.y1, k, kFrameColour);
    drawCanvasText(over, l.titleX, l.titleY, "Settings", l.titleScale, kPausedColour);
    const int last = static_cast<int>(l.rows.size()) - 1;
    for (int r = 0; r <= last; ++r) {
        const SettingsRowLayout& row = l.rows[static_cast<size_t>(r)];
        const bool chosen = r == panel.selected();
        // The section row and Back always have a ground, other rows only when selected. Ending k
        // short of the row's bottom leaves a gap between neighbours.
        if (chosen || r == 0 || r == last)
            fillRect(over, row.whole.x0, row.whole.y0, row.whole.x1, row.whole.y1 - k,
                     chosen ? kSelectedColour : kButtonColour);
        drawCanvasText(over, row.labelX, row.y, panel.label(r), k, r == 0 ? kHintColour : kTextColour);
        // Back has neither value nor arrows.
        if (r == last) continue;
        const Rgb ink = chosen && panel.waitingForKey() ? kPausedColour : kTextColour;
        drawCanvasText(over, row.less.x0 + 2 * k, row.y, "<", k, kHintColour);
        drawCanvasText(over, row.valueX, row.y, panel.value(r), k, ink);
        drawCanvasText(over, row.more.x0 + 2 * k, row.y, ">", k, kHintColour);
    }
}

}  // namespace vx
