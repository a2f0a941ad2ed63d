// The running game: one frame is one simulation step and one picture, paced by
// the timer tick and shown by one copy of the back layer at the start of a
// retrace. A frame runs these steps, in this order:
//   1. look at a pending keystroke (it stays pending for the command point);
//   2. bring the camera yaw into 0..359;
//   3. draw the star sky and 4. the ships (with their numbers on the pick layer);
//   5.-7. the simulation: steering, movement, fighting;
//   8. the build panel and 9. the enemy's orders;
//   10. the shots in flight, moved, then drawn;
//   11.-21. the player's input steps (ui/input_steps.cpp), with the command
//       point that consumes one keystroke;
//   22. look at a pending keystroke again;
//   23. clear the pick layer;
//   24. ships whose life ran out are destroyed;
//   25. wait for the tick (at most one frame per tick);
//   26.-27. at the start of a retrace, show the back layer and clear it;
//   28. Esc ends the game; any other key stays pending.
#include "app/frame_loop.h"

#include "base/numbers.h"
#include "core/game.h"
#include "platform/host.h"
#include "platform/orderly_exit.h"
#include "platform/raster.h"
#include "sim/shots.h"
#include "sim/simulation_steps.h"
#include "ui/build_panel.h"
#include "ui/input_steps.h"
#include "ui/orders.h"
#include "view/ships.h"
#include "view/shots.h"
#include "view/stars.h"

namespace vx {

namespace {

// Keystrokes outside the command point are only looked at, never consumed. A
// frame's work takes a fraction of a millisecond and nearly all of it waits for
// the tick, so consuming keys here would throw away almost every keystroke
// before the key commands could see it.
void peekIntoLastKey(Game& g) { g.lastKey = g.host->peekKey(); }

void normalizeCameraYaw(Game& g) {
    if (g.cameraYaw < 0) g.cameraYaw = add16(g.cameraYaw, 360);
    g.cameraYaw = static_cast<int16_t>(truncRem(g.cameraYaw, 360));
}

// Ticks that passed during the frame count as one.
void waitForTick(Host& host) {
    while (!host.tickPending()) {
    }
}

void showFrame(Game& g) {
    g.host->waitRetrace();
    copyLayer(g.screen.back, g.screen.visible);
    clearLayer(g.screen.back, 0);
}

void escEndsTheGame(Game& g) {
    if (g.host->peekKey() == kKeyEsc) {
        g.host->readKey();
        orderlyExit(*g.host);
    }
}

}  // namespace

void runFrame(Game& g) {
    peekIntoLastKey(g);
    normalizeCameraYaw(g);
    drawStars(g);
    drawShips(g);
    runSimulationSteps(g);
    buildPanel(g);
    enemyOrders(g);
    updateShotsInFlight(g);
    drawShotsInFlight(g);
    runInputSteps(g);
    peekIntoLastKey(g);
    clearLayer(g.screen.pick, 0);
    markDestroyed(g);
    waitForTick(*g.host);
    showFrame(g);
    escEndsTheGame(g);
    ++g.frame;
    // The watcher first: the host may end the run at this frame.
    if (FrameWatcher* w = g.host->frameWatcher()) w->frameCompleted();
    g.host->frameCompleted();
}

void runMainLoop(Game& g) {
    if (FrameWatcher* w = g.host->frameWatcher()) w->mainLoopEntered();
    g.host->mainLoopEntered();
    for (;;) runFrame(g);
}

}  // namespace vx
