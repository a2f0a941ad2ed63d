// The key commands of the frame: screenshot, quit, follow mode and its camera,
// tilt and orbit. lastKey has been read by the input steps just before this runs.
#include "ui/key_commands.h"

#include <iostream>
#include <string>

#include "base/angles.h"
#include "base/numbers.h"
#include "core/game.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/image.h"
#include "platform/orderly_exit.h"
#include "platform/raster.h"
#include "platform/text_screen.h"
#include "ui/number_text.h"
#include "ui/selection.h"
#include "ui/screenshot_guard.h"
#include "view/camera.h"

namespace vx {

namespace {

// Kept for the notices above the game; the game's own screen says nothing.
void reportScreenshot(Game& g, ScreenshotReport::Result result, const std::string& name) {
    ScreenshotReport& r = g.screenshotReport;
    r.result = result;
    r.name = name;
    ++r.count;
}

void screenshot(Game& g) {
    Host& h = *g.host;
    textLocate(g.screen, 1, 1);
    textPrint(g.screen, "Save:");
    const std::string name = textInput(h, g.screen);
    // Nothing shows on the game's screen when a save is refused or fails; a line
    // on stderr says why. An empty name (Enter alone, or Esc) is no save at all.
    if (name.empty()) return;
    if (replacesFileRead(g, name)) {
        std::cerr << "Screenshot not saved: \"" << name << "\" is a file the game reads\n";
        reportScreenshot(g, ScreenshotReport::Result::Refused, name);
        return;
    }
    // Saved with the palette the screen shows. g.palette holds whatever image
    // file was loaded last, which need not be the palette on the screen.
    const std::string path = placeToWrite(name);
    if (saveBmp(path, g.screen.visible, 0, 0, kScreenRight, kScreenBottom, g.screen.palette) != 0) {
        std::cerr << "Screenshot not saved: \"" << name << "\" cannot be written\n";
        reportScreenshot(g, ScreenshotReport::Result::Failed, name);
        return;
    }
    reportScreenshot(g, ScreenshotReport::Result::Saved, name);
}

void followCamera(Game& g) {
    const Ship& s = g.ships(g.selectedShip);
    g.viewOffsetX = -int32_t{s.posX};
    g.viewOffsetY = -int32_t{s.posY};
    g.viewOffsetZ = -int32_t{s.posZ};
    const Point16 behind = rotatePoint(g.cosTable, 0, 0, g.zoomDistance, 0, round16(s.heading), 0);
    g.viewOffsetZ = add32(g.viewOffsetZ, behind.z);
    g.viewOffsetX = add32(g.viewOffsetX, behind.x);
    g.viewOffsetY = add32(g.viewOffsetY, 55);
    g.cameraPitch = 5;
    g.cameraYaw = round16(360.0 - s.heading);
}

bool isOrbitKey(const std::string& k) {
    return k == "6" || k == "4" || k == "A" || k == "a" || k == "Z" || k == "z";
}

// Turns the camera around the highest-numbered selected ship at (ax, ay, az).
// All of it is 16-bit, on the low halves of the view offsets.
void orbit(Game& g, const std::string& k, int16_t ax, int16_t az) {
    const int16_t dx = sub16(neg16(wrap16(g.viewOffsetX)), ax);
    const int16_t dy = neg16(wrap16(g.viewOffsetY));
    const int16_t dz = sub16(neg16(wrap16(g.viewOffsetZ)), az);
    Point16 p;
    if (k == "6") {
        p = rotatePoint(g.cosTable, dx, dy, dz, 0, -5, 0);
        g.cameraYaw = add16(g.cameraYaw, 5);
    } else if (k == "4") {
        p = rotatePoint(g.cosTable, dx, dy, dz, 0, 5, 0);
        g.cameraYaw = sub16(g.cameraYaw, 5);
    } else if (k == "A" || k == "a") {
        p = rotatePoint(g.cosTable, dx, dy, dz, 1, 0, 0);
        g.cameraPitch = add16(g.cameraPitch, 1);
    } else {
        p = rotatePoint(g.cosTable, dx, dy, dz, -1, 0, 0);
        g.cameraPitch = sub16(g.cameraPitch, 1);
    }
    // The pitch is left outside 0..359 if it goes there; rotatePoint takes any angle.
    g.viewOffsetX = neg16(add16(ax, p.x));
    g.viewOffsetZ = neg16(add16(az, p.z));
}

}  // namespace

void keyCommands(Game& g) {
    const std::string& k = g.lastKey;

    if (k == "0") screenshot(g);
    if (k == "q" || k == "Q" || k == kKeyEsc) orderlyExit(*g.host);
    if (k == "f" || k == "F") g.followMode = static_cast<int16_t>(1 - g.followMode);

    // The follow flag flashes on the text screen every frame until the copy covers it.
    textLocate(g.screen, 2, g.screen.text.column);
    textPrint(g.screen, numberText(g.followMode) + " ");
    textNewLine(g.screen);

    if (g.followMode == 1 && g.selectedShip > 0) followCamera(g);
    if (k == "d" || k == "D") turnCameraPitch(g, 2);

    countSelection(g);
    int16_t ax = 0, az = 0;
    const int n = g.shipCount;
    for (int i = 1; i <= n; ++i) {
        if (g.selectedFlags(i) != 1) continue;
        ax = g.ships(i).posX;
        az = g.ships(i).posZ;
    }
    if (isOrbitKey(k) && g.selectedCount > 0) orbit(g, k, ax, az);
}

}  // namespace vx
