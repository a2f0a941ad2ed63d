// The icon, button and texture lists. Every image goes through layer 1 and its
// top-left corner becomes the sprite; a missing image is not reported, so the
// sprite takes whatever layer 1 still holds there.
#include "data/image_lists.h"

#include "core/game.h"
#include "data/reader.h"
#include "platform/host.h"
#include "platform/image.h"
#include "platform/text_screen.h"
#include "data/loaded_files.h"

namespace vx {

namespace {

void loadInto(Game& g, const std::string& name) {
    (void)loadDataImage(trimTrailing(name), g.screen.back, 0, 0, g.palette);
}

// A listed button or texture, in this order: its name goes into the log, the
// image through layer 1, and only then is entry i of the table taken for its
// top-left corner (up to right, bottom). An entry beyond the table stops the
// game after the name is logged and the image loaded.
void loadRecorded(Game& g, const std::string& name, int right, int bottom, Table<Sprite>& table, int i) {
    appendLoadedFile(g, name);
    loadInto(g, name);
    copyToSprite(g.screen.back, 0, 0, right, bottom, table(i));
    textPrint(g.screen, ".");
}

}  // namespace

void loadImageLists(Game& g) {
    Layer& back = g.screen.back;

    // Layer 1 is not cleared first: it still holds the low-resolution title image.
    textPrint(g.screen, "Icons [");
    appendLoadedFile(g, "icons.lst");
    {
        DataReader r("icons.lst");
        g.iconImages.size(g.modelCount);
        for (int i = 1; i <= g.modelCount; ++i) {
            const std::string name = r.readText();
            noteFileRead(g, name);
            loadInto(g, name);
            copyToSprite(back, 0, 0, 65, 35, g.iconImages(i));
            textPrint(g.screen, ".");
        }
    }
    textPrint(g.screen, "]");
    textNewLine(g.screen);

    // Exactly three buttons, whatever the count says; the count only sizes the table.
    textPrint(g.screen, "Buttons [");
    appendLoadedFile(g, "buttons.lst");
    {
        DataReader r("buttons.lst");
        g.buttonCount = r.readInt();
        g.buttonImages.size(g.buttonCount);
        clearLayer(back);
        for (int i = 1; i <= 3; ++i) {
            const std::string name = r.readText();
            loadRecorded(g, name, 40, 20, g.buttonImages, i);
        }
    }
    textPrint(g.screen, "]");
    textNewLine(g.screen);

    textPrint(g.screen, "Textures [");
    appendLoadedFile(g, "tqimg.lst");
    {
        DataReader r("tqimg.lst");
        g.textureCount = r.readInt();
        g.textureImages.size(g.textureCount);
        for (int i = 1; i <= g.textureCount; ++i) {
            const std::string name = r.readText();
            (void)r.readInt();  // two values per texture that nothing uses
            (void)r.readInt();
            loadRecorded(g, name, 63, 63, g.textureImages, i);
        }
    }
    textPrint(g.screen, "]");
    textNewLine(g.screen);
}

}  // namespace vx
