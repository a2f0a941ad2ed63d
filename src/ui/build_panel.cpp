// The build panel of a selected factory ship and its press area.
//
// Once the panel has been drawn its press area stays on for the rest of the
// game, whatever is selected: buildPanelClass is never set back to 0, and
// buildPanelShown is cleared only while it is 0. A press anywhere in the area
// orders class 1 for selectedShip, and the press is not consumed.
#include "ui/build_panel.h"

#include "core/game.h"
#include "platform/font.h"
#include "platform/host.h"
#include "platform/raster.h"

namespace vx {

void buildPanel(Game& g) {
    // The size limit comes from the last selected ship the scan looked at
    // (class 0 when none is selected), not from buildPanelClass.
    int limitClass = 0;
    const int n = g.shipCount;
    for (int i = 1; i <= n; ++i) {
        if (g.selectedFlags(i) != 1) continue;
        limitClass = g.ships(i).classIndex;
        if (g.shipClasses(limitClass).isFactory == 1) {
            g.buildPanelClass = static_cast<int16_t>(limitClass);
            break;
        }
    }
    if (g.shipClasses(g.buildPanelClass).isFactory != 1) return;

    drawText(g.screen.back, 270, 0, "BUILD:", 15);
    const int16_t limit = g.shipClasses(limitClass).maxBuildSize;
    // Only classes 1 and 2 are ever offered.
    for (int j = 1; j <= 2; ++j) {
        const ShipClass& offered = g.shipClasses(j);
        if (offered.size <= limit && offered.buildHidden == 0)
            drawSprite(g.screen.back, 255, 35 * j - 26, g.iconImages(j));
    }
    g.buildPanelShown = 1;
}

void anySelectedTest(Game& g) {
    bool any = false;
    const int n = g.shipCount;
    for (int i = 1; i <= n && !any; ++i) any = g.selectedFlags(i) == 1;
    if (any) g.buildPanelClass = 1;
    if (g.buildPanelClass == 0) g.buildPanelShown = 0;
}

void buildClick(Game& g) {
    Host& h = *g.host;
    // One rectangle over both icon places; every press in it orders class 1, in
    // every frame the button stays down (restarting the build each time).
    if (g.buildPanelShown == 1 && h.mouseLeft() && h.mouseX() >= 255 && h.mouseY() <= 98) {
        Ship& s = g.ships(g.selectedShip);
        s.buildClass = 1;
        s.buildProgress = 0;
        s.building = 1;
    }
}

}  // namespace vx
