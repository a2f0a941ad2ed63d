/*
 * Loads the title image, the game palette's image and the images named by the set's lists, and
 * warns about those that fail to load or differ from the expected size or palette. What it reports
 * are warnings, never errors, so these findings do not raise the error count. The palette image is
 * loaded ahead of the lists because each listed image is compared with it.
 */
#include <map>
#include <memory>
#include <string>

#include "checks.h"
#include "data/reader.h"
#include "platform/image.h"
#include "platform/palette.h"
#include "platform/raster.h"

namespace vx::check {

namespace {

struct Loaded {
    bool ok = false;
    int width = 0, height = 0;
    Palette palette{};
    std::string reason;  // why it was not loaded
};

// Names from the lists are loaded as the game loads them; the two title images
// have fixed names.
Loaded load(const std::string& name) {
    // The pixels go into a scratch layer that is dropped on return; only the size, the palette and
    // the reason for a failure are kept.
    auto layer = std::make_unique<Layer>();
    Loaded l;
    ImageResult r = loadDataImage(trimTrailing(name), *layer, 0, 0, l.palette);
    l.ok = r.error == 0;
    l.width = r.width;
    l.height = r.height;
    l.reason = r.reason;
    return l;
}

std::string size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

void checkImages(const DataSet& set, Report& r) {
    const Loaded title = load("VANTORIX.BMP");
    if (!title.ok)
        r.warn("VANTORIX.BMP", 0, "title image",
               "cannot be loaded (" + title.reason + "); the title screen stays black");
    else if (title.width != 320 || title.height != 200)
        r.warn("VANTORIX.BMP", 0, "title image", "is " + size(title.width, title.height) + "; the screen is 320x200");

    // Only the palette of this image matters here, so its size is not checked.
    const Loaded game = load("TQLOWRES.PCX");
    if (!game.ok)
        r.warn("TQLOWRES.PCX", 0, "game palette",
               "cannot be loaded (" + game.reason + "); the game keeps the title image's palette for everything");

    // Results are kept by trimmed name: an image named in five places is loaded once, yet is
    // warned about at each of the five.
    std::map<std::string, Loaded> seen;
    for (const ImageRef& ref : set.images) {
        const std::string name = trimTrailing(ref.name);
        auto it = seen.find(name);
        if (it == seen.end()) it = seen.emplace(name, load(name)).first;
        const Loaded& img = it->second;
        const std::string sprite = size(ref.width, ref.height);
        if (!img.ok) {
            r.warn(ref.list, ref.item, ref.what,
                   "\"" + name + "\" cannot be loaded (" + img.reason + "); the game says nothing "
                   "and the " + sprite + " sprite takes whatever layer 1 held there");
            // Without a loaded image there is no size or palette to judge, so one warning is
            // enough.
            continue;
        }
        // Being too small in one direction decides the wording: a 40x80 image for a 64x64 sprite
        // is reported as smaller, although it is also too high.
        if (img.width < ref.width || img.height < ref.height)
            r.warn(ref.list, ref.item, ref.what,
                   "\"" + name + "\" is " + size(img.width, img.height) + ", smaller than the " + sprite +
                       " sprite; the rest of the sprite keeps what layer 1 held there");
        else if (img.width > ref.width || img.height > ref.height)
            r.warn(ref.list, ref.item, ref.what,
                   "\"" + name + "\" is " + size(img.width, img.height) + "; the game takes its top-left " + sprite);
        // If the game palette itself failed to load there is nothing to compare with, and the
        // warning above has already told of it.
        if (game.ok && img.palette != game.palette) {
            int c = 0;
            // Colour c takes the entries 3 * c to 3 * c + 2, so a first difference in entry 7 is
            // reported as colour 2.
            while (c < 256 && img.palette[3 * c] == game.palette[3 * c] &&
                   img.palette[3 * c + 1] == game.palette[3 * c + 1] && img.palette[3 * c + 2] == game.palette[3 * c + 2])
                ++c;
            r.warn(ref.list, ref.item, ref.what,
                   "\"" + name + "\" has a palette other than the game palette of TQLOWRES.PCX (first at colour " +
                       std::to_string(c) + "); the game shows its pixels in the game palette");
        }
    }
}

}  // namespace vx::check
