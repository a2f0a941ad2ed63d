// Orders: the move and stop buttons, self-destruct, the move box and its
// confirmation, the order commit, and the enemy side's random attack orders.
#include "ui/orders.h"

#include "base/angles.h"
#include "core/game.h"
#include "base/numbers.h"
#include "core/random.h"
#include "platform/host.h"
#include "platform/raster.h"

namespace vx {

void orderButtons(Game& g) {
    Host& h = *g.host;
    if (g.selectedShip > 0 && h.mouseLeft()) {
        // The press areas start ten columns right of the images and run to the
        // screen edge. Row 120 belongs to both areas, but the move button has
        // already re-centred the pointer when the stop area is tested.
        if (h.mouseX() >= 280 && h.mouseY() >= 101 && h.mouseY() <= 120) {
            g.orderPending = 1;
            g.moveMode = 1;
            h.setMouse(kPointerCentreX, kPointerCentreY);
            g.clickHandled = 1;
        }
        if (h.mouseX() >= 280 && h.mouseY() >= 120 && h.mouseY() <= 140) {
            const int n = g.shipCount;
            for (int i = 1; i <= n; ++i) {
                if (g.selectedFlags(i) != 1) continue;
                Ship& s = g.ships(i);
                s.moveX = 0;
                s.moveY = 0;
                s.moveZ = 0;
            }
            // Stop leaves orderPending alone: only the move button blocks the
            // ship click, so clicking a ship right after a stop still selects it.
            g.clickHandled = 1;
            h.setMouse(kPointerCentreX, kPointerCentreY);
        }
    }
    if (g.selectedShip > 0) {
        drawSprite(g.screen.back, 270, 100, g.buttonImages(1));
        drawSprite(g.screen.back, 270, 120, g.buttonImages(2));
    }
}

void selfDestruct(Game& g) {
    Host& h = *g.host;
    if (!(h.mouseLeft() && h.mouseRight())) return;
    const int n = g.shipCount;
    for (int i = 1; i <= n; ++i) {
        Ship& s = g.ships(i);
        // Either side: a selected enemy ship goes up as well.
        if (g.selectedFlags(i) == 1 && s.destroyed == 0) {
            s.explosionFrame = 1;
            s.destroyed = 1;
        }
    }
}

void moveBoxPlacement(Game& g) {
    Host& h = *g.host;
    const Point16 ground = rotatePoint(g.cosTable, g.mouseDX, 0, g.mouseDY, 0, g.cameraYaw, 0);
    if (h.mouseRight() && g.selectedShip > 0 && g.moveMode == 1)
        g.moveBoxY = add16(g.moveBoxY, g.mouseDY);  // the right button lifts and lowers the box
    if (g.selectedShip > 0 && g.moveMode == 1 && (g.mouseDX != 0 || g.mouseDY != 0))
        h.setMouse(kPointerCentreX, kPointerCentreY);
    if (!h.mouseLeft()) g.clickHandled = 0;
    if (g.moveMode == 1 && g.selectedShip > 0 && !h.mouseRight()) {
        g.moveBoxX = add16(g.moveBoxX, ground.x);
        g.moveBoxZ = sub16(g.moveBoxZ, ground.z);
    }
    if (g.selectedShip > 0 && g.clickHandled == 0 && h.mouseLeft() && g.moveMode == 1) {
        g.moveMode = 0;
        g.orderPending = 0;
        orderCommit(g);
    }
}

void orderCommit(Game& g) {
    const int n = g.shipCount;
    for (int i = 1; i <= n; ++i) {
        if (g.selectedFlags(i) != 1) continue;
        Ship& s = g.ships(i);
        s.moveX = g.moveBoxX;
        s.moveY = g.moveBoxY;
        s.moveZ = g.moveBoxZ;
    }
    g.moveBoxX = g.moveBoxY = g.moveBoxZ = 0;
    g.selectedShip = 0;
    for (int i = 1; i <= n; ++i) g.selectedFlags(i) = 0;
    // One draw is spent and thrown away: every later draw of the game depends
    // on it.
    (void)nextRandom(g);
    g.clickHandled = 1;
}

void enemyOrders(Game& g) {
    const int n = g.shipCount;
    const int a = floor32(nextRandom(g) * n + 1);
    if (g.ships(a).side == 1) {
        const int32_t k1 = floor32(nextRandom(g) * g.enemyOrderOdds + 1);
        const int32_t k2 = floor32(nextRandom(g) * g.enemyOrderOdds + 1);
        if (k1 == k2) {
            for (int i = 1; i <= n; ++i) {
                if (g.ships(i).side != 0) continue;
                if (floor32(nextRandom(g) * 40 + 1) != 1) continue;
                // Destroyed ships on either end are not looked at.
                Ship& e = g.ships(a);
                const Ship& t = g.ships(i);
                e.moveX = sub16(t.posX, e.posX);
                e.moveY = sub16(t.posY, e.posY);
                e.moveZ = sub16(t.posZ, e.posZ);
                break;
            }
        }
    }
    if (g.enemyOrderOdds > 20) g.enemyOrderOdds -= g.enemyOrderOddsStep;
}

}  // namespace vx
