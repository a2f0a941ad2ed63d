// The running game: one frame is one simulation step and one picture, paced by
// the timer tick and shown by one copy of the back layer at the start of a
// retrace. A frame runs these steps, in this order:
//   - the first look: a pending keystroke is seen, and stays pending for the
//     command point;
//   - the yaw brought into 0..359;
//   - the star sky, then the ships (with their numbers on the pick layer);
//   - the simulation: steering, movement, fighting;
//   - the build panel, then the enemy's orders;
//   - the shots in flight, moved, then drawn;
//   - the player's input steps (ui/input_steps.cpp), among them the command
//     point, which consumes one keystroke;
//   - the second look at a pending keystroke;
//   - the pick layer cleared;
//   - ships whose life ran out destroyed;
//   - the wait for the tick (at most one frame per tick);
//   - at the start of a retrace, the back layer shown, then cleared;
//   - the Esc test: Esc ends the game; any other key stays pending.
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
