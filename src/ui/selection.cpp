// Selection: the drag box, the cursor, the click on a ship through the pick
// layer, and the choice and count of selected ships. Every mouse test asks the
// host afresh, so two tests in one handler may see different pointer states.
#include "ui/selection.h"

#include "core/game.h"
#include "base/numbers.h"
#include "platform/host.h"
#include "platform/raster.h"
#include "ui/orders.h"

namespace vx {

void dragBoxSelection(Game& g) {
    Host& h = *g.host;
    if (g.dragging == 0 && h.mouseLeft() && g.clickHandled == 0) {
        g.dragging = 1;
        g.dragStartX = wrap16(h.mouseX());
        g.dragStartY = wrap16(h.mouseY());
    }
    if (g.dragging == 1 && h.mouseLeft()) {
        g.dragEndX = wrap16(h.mouseX());
        g.dragEndY = wrap16(h.mouseY());
    }
    if (g.dragging == 1) {
        Layer& back = g.screen.back;
        drawLine(back, g.dragStartX, g.dragStartY, g.dragEndX, g.dragStartY, 15);
        drawLine(back, g.dragStartX, g.dragStartY, g.dragStartX, g.dragEndY, 15);
        drawLine(back, g.dragEndX, g.dragEndY, g.dragEndX, g.dragStartY, 15);
        drawLine(back, g.dragEndX, g.dragEndY, g.dragStartX, g.dragEndY, 15);
    }
    if (g.dragging == 1 && !h.mouseLeft()) {
        g.selectedShip = 0;
        const int n = g.shipCount;
        for (int i = 1; i <= n; ++i) {
            // Strict on both sides: only a box dragged right and down can hold a ship,
            // and a ship exactly on the box edge is left out.
            const int32_t sx = g.screenPos(i).x;
            const int32_t sy = g.screenPos(i).y;
            if (g.dragStartX < sx && sx < g.dragEndX && g.dragStartY < sy && sy < g.dragEndY) {
                g.selectedFlags(i) = 1;
                g.selectedShip = static_cast<int16_t>(i);
            }
        }
        g.dragging = 0;
        h.setMouse(kPointerCentreX, kPointerCentreY);
    }
    if (!h.mouseLeft()) g.dragging = 0;
}

void drawCursor(Game& g) {
    if (g.moveMode != 0) return;  // hidden while the move box is placed
    Host& h = *g.host;
    // x before y: a window host takes new events at each query, so the order is fixed here.
    const int x = h.mouseX();
    const int y = h.mouseY();
    drawSprite(g.screen.back, x - 4, y - 4, g.cursorSprite);
}

void shipClickHandler(Game& g) {
    Host& h = *g.host;
    const int n = g.shipCount;

    // A click on an enemy sends every selected ship toward it. The pointer is
    // read x before y (a window host takes new events at each query).
    const int px = h.mouseX();
    const int py = h.mouseY();
    const int p = readPixel(g.screen.pick, px, py);
    if (p > 0 && g.ships(p).side == 1) {
        const Ship& target = g.ships(p);
        for (int i = 1; i <= n; ++i) {
            if (g.selectedFlags(i) != 1) continue;
            Ship& s = g.ships(i);
            s.moveX = sub16(target.posX, s.posX);
            s.moveY = sub16(target.posY, s.posY);
            s.moveZ = sub16(target.posZ, s.posZ);
        }
    }

    for (int i = 1; i <= n; ++i) g.selectedFlags(i) = 0;

    const int rx = h.mouseX();
    const int ry = h.mouseY();
    const int r = readPixel(g.screen.pick, rx, ry);
    if (r > 0) {
        if (g.selectedShip != 0) {
            // No ship is flagged any more, so the commit gives no order: it only
            // drops the selection.
            orderCommit(g);
        } else {
            g.selectedFlags(r) = 1;
            h.setMouse(kPointerCentreX, kPointerCentreY);
        }
    }
    g.clickHandled = 1;
}

void chooseSelectedShip(Game& g) {
    const int n = g.shipCount;
    for (int i = 1; i <= n; ++i) {
        if (g.selectedFlags(i) == 1) {
            g.selectedShip = static_cast<int16_t>(i);
            return;
        }
    }
}

void countSelection(Game& g) {
    int16_t count = 0;
    const int n = g.shipCount;
    for (int i = 1; i <= n; ++i)
        if (g.selectedFlags(i) == 1) count = add16(count, 1);
    g.selectedCount = count;
}

}  // namespace vx
