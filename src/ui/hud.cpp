// The texts drawn over the scene, after the key commands: ore at the top left,
// the selected ship's life, and the build status of a selected factory.
#include "ui/hud.h"

#include <string>

#include "core/game.h"
#include "platform/font.h"
#include "ui/number_text.h"

namespace vx {

void drawHudTexts(Game& g) {
    drawText(g.screen.back, 0, 0, "ORE:", 2);
    drawText(g.screen.back, 40, 0, numberText(g.ore), 2);
    const Ship& sel = g.ships(g.selectedShip);
    drawText(g.screen.back, 0, 80, "LIFE:" + numberText(sel.life), 15);
    if (g.shipClasses(sel.classIndex).isFactory == 1) {
        const std::string status = "Build Status:" + numberText(sel.buildProgress) + "/" +
                                   numberText(g.shipClasses(sel.buildClass).buildTime);
        drawText(g.screen.back, 0, 144, status, 15);
    }
}


}  // namespace vx
