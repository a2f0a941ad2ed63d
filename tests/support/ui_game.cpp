/*
 * Sets up a game whose images are plain blocks of colour, so a test can read back one pixel and
 * know what was drawn there. Tests place ships, pick pixels and pointer state by hand, then call
 * single interface steps or frame for all of them.
 */
#include "support/ui_game.h"

#include "ui/input_steps.h"
#include "platform/raster.h"
#include "ui/build_panel.h"

namespace vx::test {

namespace {

Sprite plain(int w, int h, int colour) {
    Sprite s;
    s.width = static_cast<int16_t>(w);
    s.height = static_cast<int16_t>(h);
    s.pixels.assign(static_cast<size_t>(w) * h, static_cast<uint8_t>(colour));
    return s;
}

}  // namespace

UiGame::UiGame() {
    sizeTables(g, 4);
    g.buttonCount = 3;
    g.buttonImages.size(3);
    g.buttonImages(1) = plain(41, 21, kMoveButtonColour);
    g.buttonImages(2) = plain(41, 21, kStopButtonColour);
    g.buttonImages(3) = plain(41, 21, 11);
    g.iconImages(1) = plain(66, 36, kIconColour1);
    g.iconImages(2) = plain(66, 36, kIconColour2);
    g.cursorSprite = plain(8, 8, kCursorColour);
}

int UiGame::addShip(int side, int x, int y, int z, int32_t sx, int32_t sy) {
    // The count goes up first because ship numbers start at 1. Fields not set below keep what the
    // table held.
    const int i = ++g.shipCount;
    Ship& s = g.ships(i);
    s.side = static_cast<int16_t>(side);
    s.posX = static_cast<int16_t>(x);
    s.posY = static_cast<int16_t>(y);
    s.posZ = static_cast<int16_t>(z);
    s.life = 100;
    s.classIndex = 1;
    g.screenPos(i) = {sx, sy};
    return i;
}

void UiGame::pick(int x, int y, int ship) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) setPixel(g.screen.pick, x + dx, y + dy, ship);
}

void UiGame::measureMouse() { measurePointerMotion(g); }

void UiGame::frame() {
    // Without this, pixels of the last frame's panel would remain and look newly drawn.
    clearLayer(g.screen.back);
    buildPanel(g);
    runInputSteps(g);
}

}  // namespace vx::test
