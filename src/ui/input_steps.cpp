// The player's steps of a frame (the input steps in the frame loop's list): the mouse
// handlers, the command point, the HUD texts and the move box.
#include "ui/input_steps.h"

#include "base/numbers.h"
#include "core/game.h"
#include "platform/host.h"
#include "ui/build_panel.h"
#include "ui/camera_controls.h"
#include "ui/hud.h"
#include "ui/key_commands.h"
#include "ui/orders.h"
#include "ui/selection.h"

namespace vx {

void runInputSteps(Game& g) {
    dragBoxSelection(g);
    orderButtons(g);
    drawCursor(g);
    zoom(g);
    selfDestruct(g);
    zoomRecentre(g);
    edgeTurning(g);
    anySelectedTest(g);
    chooseSelectedShip(g);
    buildClick(g);
    // The command point: one keystroke per frame is consumed and acted upon.
    g.lastKey = g.host->readKey();
    keyCommands(g);
    drawHudTexts(g);
    measurePointerMotion(g);
    moveBoxPlacement(g);
}

void measurePointerMotion(Game& g) {
    g.mouseDX = mul16(10, g.host->mouseX() - kPointerCentreX);
    g.mouseDY = mul16(10, g.host->mouseY() - kPointerCentreY);
}

}  // namespace vx
