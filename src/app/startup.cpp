// The program's entry: platform, instruction screen, title, game palette and
// credits, loading with its log on the text screen, the mouse check, the
// loaded-files log and the 60 opening frames, then the main loop.
#include "app/startup.h"

#include <new>
#include <string>

#include "app/frame_loop.h"
#include "base/stop.h"
#include "core/game.h"
#include "data/load_game_data.h"
#include "data/loaded_files.h"
#include "data/setup.h"
#include "platform/host.h"
#include "platform/image.h"
#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/text_screen.h"
#include "view/camera.h"
#include "view/ships.h"
#include "view/stars.h"

namespace vx {

namespace {

struct PlacedText {
    int row, column, colour;
    const char* text;
};

// The row-4 line is 40 characters from column 5: its last four wrap into row 5.
constexpr PlacedText kInstructions[] = {
    {1, 10, 7, "Please read README first."},
    {3, 8, 7, "This game was not designed by"},
    {4, 5, 7, "  a studio: it is made by a team of two."},
    {7, 1, 4, "         KEYS/CONTROLS:"},
    {9, 1, 4, "       Right mouse button - zoom"},
    {11, 1, 4, "    F - Follow selected craft(can zoom)"},
    {13, 1, 4, "Num 4 and 6: Rotate around selected ship"},
    {15, 1, 4, "  While moving ship, RIGHT MOUSE moves"},
    {17, 1, 4, "  movement box up and down."},
};

constexpr PlacedText kCredits[] = {
    {21, 1, 15, "Contact: the Vantorix team (see README)"},
    {22, 1, 15, "v1.0.2 by the Vantorix team"},
    {23, 1, 15, "Patch 2."},
    {24, 1, 15, "Maybe even release new ships/maps."},
};

void printLine(Game& g, const std::string& text) {
    textPrint(g.screen, text);
    textNewLine(g.screen);
}

void printPlaced(Game& g, const PlacedText& t) {
    textLocate(g.screen, t.row, t.column);
    textColour(g.screen, t.colour);
    printLine(g, t.text);
}

void fadeOutAndClear(Game& g) {
    fadeToColour(*g.host, g.screen, 0, 0, 0);
    clearLayer(g.screen.visible);
    clearLayer(g.screen.back);
}

void showLayer1(Game& g) {
    copyLayer(g.screen.back, g.screen.visible);
    clearLayer(g.screen.back);
}

void platformAndInstructions(Game& g) {
    Host& h = *g.host;
    h.show(g.screen);
    const int error = h.init(3);
    if (error != 0) {
        const std::string message = "Initialization error " + std::to_string(error);
        printLine(g, message);
        h.shutdown();
        stopProgram(message);
    }
    h.graphicsMode();
    setPalette(h, g.screen, defaultPalette());  // the instruction colours are default-palette indices
    textClear(g.screen);
    textColour(g.screen, 7);

    setUpLoadedFiles(g);

    clearLayer(g.screen.back);
    for (const auto& t : kInstructions) printPlaced(g, t);
    h.waitKey();
    fadeOutAndClear(g);
}

void titleAndPalette(Game& g) {
    Host& h = *g.host;
    appendLoadedFile(g, kTitleLogName);
    clearLayer(g.screen.back);
    // A title that cannot be loaded leaves palette as it was and is not reported.
    loadImage("VANTORIX.BMP", g.screen.back, 0, 0, g.palette);
    fadeIn(h, g.screen, g.palette);
    copyLayer(g.screen.back, g.screen.visible);

    printPlaced(g, {23, 10, 15, "Press a key to continue"});
    h.waitKey();
    fadeOutAndClear(g);
    textClear(g.screen);

    // The game palette: this picture is never shown nor recorded, only its palette kept.
    noteFileRead(g, kPalettePicture);
    loadImage(kPalettePicture, g.screen.back, 0, 0, g.palette);
    fadeIn(h, g.screen, g.palette);

    textClear(g.screen);
    for (const auto& t : kCredits) printPlaced(g, t);
    textLocate(g.screen, 1, 1);
    h.mouseHide();
}

void recordsAndLoading(Game& g) {
    setUpRecords(g);
    printLine(g, "Established stat structures");
    loadGameData(g);
}

void mouseAndFinalSetUp(Game& g) {
    Host& h = *g.host;
    if (!h.mouseDetect()) {
        // The game cannot be played without a mouse: end in order, before any log
        // is written, with status 1 so that scripts can tell.
        printLine(g, "mouse not detected.");
        h.textMode();
        h.shutdown();
        throw ProgramExit{1};
    }
    printLine(g, "Init mouse");
    printLine(g, "Final init");
    h.waitKey();  // the loading log stays readable until then

    clearLayer(g.screen.back);
    clearLayer(g.screen.visible);
    clearLayer(g.screen.back);
    setUpView(g);
    h.mouseReset();
    h.setMouse(kPointerCentreX, kPointerCentreY);

    textClear(g.screen);
    writeLoadedFilesLog(g);
}

// The camera tilts down to 30 degrees, then backs off: the player only watches.
void openingFrames(Game& g) {
    Host& h = *g.host;
    g.viewOffsetX = 2000;
    g.viewOffsetY = 200;
    g.viewOffsetZ = 500;
    for (int n = 0; n < 30; ++n) {
        h.waitRetrace();
        turnCameraPitch(g, 1);
        drawStars(g);
        drawShips(g);
        showLayer1(g);
    }
    for (int n = 0; n < 30; ++n) {
        h.waitRetrace();
        drawStars(g);
        drawShips(g);
        moveCamera(g, -50);
        showLayer1(g);
    }
    // The opening frames painted ships into the pick layer, which nothing else
    // clears before the first frame: a press in that frame would pick them.
    clearLayer(g.screen.pick);
}

}  // namespace

void startUp(Game& g) {
    platformAndInstructions(g);
    titleAndPalette(g);
    recordsAndLoading(g);
    mouseAndFinalSetUp(g);
    openingFrames(g);
}

int runProgram(Game& g) {
    try {
        startUp(g);
        runMainLoop(g);
    } catch (const ProgramStop& stop) {
        if (!stop.cause.empty()) g.host->explainStop(stop.cause);
        g.host->reportStop(g.screen, stop.message);
        return 1;
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (const std::bad_alloc&) {
        g.host->reportStop(g.screen, kOutOfMemory);
        return 1;
    }
}

}  // namespace vx
