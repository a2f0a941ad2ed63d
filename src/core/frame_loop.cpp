// The running game: one frame is one simulation step and one picture, paced by
// the timer tick and shown by one copy of layer 1 at the start of a retrace.
#include "core/frame_loop.h"

#include "core/game.h"
#include "core/numbers.h"
#include "core/stop.h"
#include "platform/host.h"
#include "platform/raster.h"
#include "sim/sim.h"
#include "ui/ui.h"
#include "view/renderer.h"

namespace vx {

namespace {

void markDestroyed(Game& g) {
    const int16_t count = g.shipCount;
    for (int16_t i = 1; i <= count; ++i) {
        if (g.ships(i).life <= 0) g.ships(i).destroyed = 1;
    }
}

// Keystrokes outside the command point of step 20 are only looked at, never
// consumed. A frame's work takes a fraction of a millisecond and nearly all of it
// waits for the tick, so consuming keys here would throw away almost every
// keystroke before the key commands could see it.
void peekIntoLastKey(Game& g) { g.lastKey = g.host->peekKey(); }

}  // namespace

void runInputSteps(Game& g) {
    Host& host = *g.host;
    // 11. - 19. Mouse handlers.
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
    // 20. The command point: one keystroke per frame is consumed and acted upon.
    g.lastKey = host.readKey();
    keyCommands(g);
    // 21. Pointer motion since the last re-centring, times 10.
    g.mouseDX = mul16(10, host.mouseX() - 160);
    g.mouseDY = mul16(10, host.mouseY() - 100);
    moveBoxPlacement(g);
}

void runFrame(Game& g) {
    Host& host = *g.host;

    // 1. Look at a pending keystroke (left pending for step 20).
    peekIntoLastKey(g);
    // 2. Camera yaw into 0..359.
    if (g.cameraYaw < 0) g.cameraYaw = add16(g.cameraYaw, 360);
    g.cameraYaw = static_cast<int16_t>(truncRem(g.cameraYaw, 360));
    // 3., 4. Scene into layer 1, ship numbers into layer 3.
    drawStars(g);
    drawShips(g);
    // 5. - 7. Simulation.
    steerShips(g);
    updateShips(g);
    updateTargeting(g);
    // 8., 9.
    buildPanel(g);
    enemyOrders(g);
    // 10.
    updateShotsInFlight(g);
    runInputSteps(g);
    // 22. Look at a pending keystroke (left pending for the next step 20).
    peekIntoLastKey(g);
    // 23.
    clearLayer(g.screen.pick, 0);
    // 24. Ships whose life ran out during the frame.
    markDestroyed(g);
    // 25. At most one frame per tick; ticks passed during the frame count as one.
    while (!host.tickPending()) {
    }
    // 26., 27. Show the frame at the start of a retrace.
    host.waitRetrace();
    copyLayer(g.screen.back, g.screen.visible);
    clearLayer(g.screen.back, 0);
    // 28. Esc ends the game; any other key stays pending for the next step 20.
    if (host.peekKey() == kKeyEsc) {
        host.readKey();
        orderlyExit(g);
    }
    ++g.frame;
    host.frameCompleted();
}

void runMainLoop(Game& g) {
    g.host->mainLoopEntered();
    for (;;) runFrame(g);
}

void orderlyExit(Game& g) {
    g.host->textMode();
    g.host->shutdown();
    throw ProgramExit{0};
}

}  // namespace vx
