// Camera controls by mouse: the right-button zoom with its arming frame, the
// pointer re-centring while zooming, and the turning at the screen edges.
#include "ui/camera_controls.h"

#include "core/game.h"
#include "base/numbers.h"
#include "platform/host.h"
#include "view/camera.h"
#include "ui/selection.h"

namespace vx {

void zoom(Game& g) {
    Host& h = *g.host;
    if (h.mouseRight() && g.moveMode == 0) {
        if (g.zoomStarted == 0) {
            // Arming frame: centre the pointer so the next frame's motion is clean.
            h.setMouse(kPointerCentreX, kPointerCentreY);
            g.zoomStarted = 1;
        } else {
            g.zoomStarted = 1;
            g.zoomActive = 1;
            // mouseDY still holds the previous frame's motion here.
            moveCamera(g, neg16(g.mouseDY));
            int16_t d = add16(g.zoomDistance, g.mouseDY);
            if (d < 400) d = 400;
            if (d > 3000) d = 3000;
            g.zoomDistance = d;
        }
    } else {
        g.zoomActive = 0;
        g.zoomStarted = 0;
    }
}

void zoomRecentre(Game& g) {
    if (g.zoomActive == 1 && (g.mouseDX != 0 || g.mouseDY != 0)) g.host->setMouse(kPointerCentreX, kPointerCentreY);
}

void edgeTurning(Game& g) {
    Host& h = *g.host;
    const int16_t saved = g.edgeTurnStep;
    if (g.moveMode == 0) {
        // Each edge action uses the step raised by the one before it in the same
        // frame, so a corner turns by more than a single edge does.
        if (h.mouseX() > 309 && !h.mouseRight()) {
            turnCameraYaw(g, neg16(g.edgeTurnStep));
            g.edgeTurnStep = add16(g.edgeTurnStep, 1);
        }
        if (h.mouseX() < 10 && !h.mouseRight()) {
            turnCameraYaw(g, g.edgeTurnStep);
            g.edgeTurnStep = add16(g.edgeTurnStep, 1);
        }
        // The bottom edge stops while the pitch lies in 90..270; the top row has no limit.
        int32_t t = int32_t{g.cameraPitch} + 90;
        if (g.cameraPitch > 270) t = truncRem(t, 360);
        if (t < 180 && h.mouseY() > 189 && !h.mouseRight()) {
            turnCameraPitch(g, g.edgeTurnStep);
            g.edgeTurnStep = add16(g.edgeTurnStep, 1);
        }
        if (t > 0 && h.mouseY() < 1 && !h.mouseRight()) {
            turnCameraPitch(g, neg16(g.edgeTurnStep));
            g.edgeTurnStep = add16(g.edgeTurnStep, 1);
        }
        if (g.orderPending == 0 && h.mouseLeft() && g.clickHandled == 0 && !h.mouseRight())
            shipClickHandler(g);
    }
    // 1 after a frame without an edge action, 2 after one with.
    if (g.edgeTurnStep == saved) g.edgeTurnStep = 1;
    if (g.edgeTurnStep > 2) g.edgeTurnStep = 2;
}

}  // namespace vx
