// The walk follows the loaders step by step: the same files in the same order,
// the same items, the same table bounds, the same names recorded in the log.
#include <string>

#include "core/game.h"
#include "base/stop.h"
#include "data/class_file.h"
#include "data/reader.h"
#include "data_set.h"
#include "item_file.h"
#include "data/setup.h"

namespace vx::check {

namespace {

std::string classText(const char* what, int i) { return std::string(what) + " of class " + std::to_string(i); }

// Reads go straight into the caller's DataSet, so whatever was read before a WalkStop stays there.
// Entries are appended, so a Walk needs a fresh set.
class Walk {
public:
    Walk(Report& report, DataSet& set) : r_(report), s_(set) {}

    void run() {
        // Start-up records four sound names and the title image before the classes.
        s_.loadedNames = kNamesBeforeData;
        // The order decides which name is the one too many for the log, and imageLists needs the
        // modelCount that shipClasses reads.
        shipClasses();
        tactics();
        imageLists();
        scenario();
    }

private:
    // Counts one name towards the log limit. A set with 3 classes and 12 textures adds 27: the
    // class list, 6 class and geometry files, tactics, the icon list, the button list with 3
    // images, the texture list with 12 images, and the scenario. Names fixed by the game come with
    // item 0; names read from a list come with their item.
    void record(const std::string& file, int item, const std::string& what) {
        if (s_.loadedNames >= kMaxLoadedFiles) {
            r_.error(file, item, what,
                     "the game records every data file it opens, at most 50 names; this is the 51st");
            throw WalkStop{kSubscriptOutOfRange};
        }
        ++s_.loadedNames;
    }

    // A 12-character name field: cut, and opened without trailing blanks.
    std::string nameField(ItemFile& f, const std::string& what) {
        // The number is taken before the read, since f.text moves on to the next item.
        const int item = f.nextItem();
        const std::string t = f.text(what);
        const std::string field = fixedField(t, 12);
        // Only the length without trailing blanks counts, so a short name padded beyond 12
        // characters gives no warning.
        if (trimTrailing(t).size() > 12)
            r_.warn(f.name(), item, what,
                    "\"" + t + "\" is longer than 12 characters; the game opens \"" + trimTrailing(field) + "\"");
        return trimTrailing(field);
    }

    void shipClasses() {
        record("shpmdl.lst", 0, "");
        {
            ItemFile f(r_, "shpmdl.lst");
            s_.modelCount = f.integer("number of classes");
            // A count of 0 is let through and leaves every loop over the classes empty; only a
            // negative one stops here.
            if (s_.modelCount < 0) {
                r_.error(f.name(), 1, "number of classes", "a negative count; the class tables cannot be sized");
                throw WalkStop{kSubscriptOutOfRange};
            }
            for (int i = 1; i <= s_.modelCount; ++i) {
                ClassInfo c;
                c.modelFile = nameField(f, classText("geometry file", i));
                c.classFile = nameField(f, classText("class file", i));
                s_.classes.push_back(c);
            }
            f.finish();
        }
        // All geometry files come before the first class file. Merging the two loops would change
        // the order of the recorded names and of the problems found.
        for (int i = 1; i <= s_.modelCount; ++i) geometry(i, s_.classes[i - 1]);
        for (int i = 1; i <= s_.modelCount; ++i) classFile(i, s_.classes[i - 1]);
    }

    void geometry(int i, ClassInfo& c) {
        ItemFile f(r_, c.modelFile);
        // Here the file object is made before the name is recorded, the reverse of classFile. The
        // order settles which problem comes first if a file has trouble of its own and is also one
        // name too many.
        record(c.modelFile, 0, "");
        c.faceCount = f.integer("face count");
        for (int n = 1; n <= c.faceCount; ++n) {
            const std::string face = "face " + std::to_string(n);
            // Tested inside the loop, so that the faces that fit are still read and checked. With
            // a count of 31, the stop comes at face 31, item 2 + 17 * 30 = 512.
            if (n > kMaxFaces) {
                r_.error(f.name(), f.nextItem(), face,
                         "a model holds at most 30 faces; the face count is " + std::to_string(c.faceCount));
                throw WalkStop{kSubscriptOutOfRange};
            }
            FaceInfo fi;
            for (int v = 1; v <= 3; ++v) {
                const std::string vertex = face + ", vertex " + std::to_string(v);
                // The coordinates are read only to check them and to keep the place in the file;
                // their values are dropped.
                f.integer(vertex + " x");
                f.integer(vertex + " y");
                f.integer(vertex + " z");
            }
            for (int v = 1; v <= 3; ++v) {
                const std::string vertex = face + ", vertex " + std::to_string(v);
                fi.texU[v - 1] = f.integer(vertex + " texture column");
                fi.texV[v - 1] = f.integer(vertex + " texture row");
            }
            fi.texture = f.integer(face + " texture");
            // Must be read although it is not kept, or the next face would start one item early.
            f.integer(face + " extra value");
            c.faces.push_back(fi);
        }
        f.finish();
        (void)i;
    }

    void classFile(int i, ClassInfo& c) {
        record(c.classFile, 0, "");
        ItemFile f(r_, c.classFile);
        c.name = f.text("name");
        // These items include mountCount, which bounds the next loop, so they have to be read
        // first.
        for (const ClassFileItem& item : kClassItemsBeforeMounts) valueOf(c, item) = f.integer(item.label);
        for (int j = 1; j <= c.mountCount; ++j) {
            const std::string mount = "mount " + std::to_string(j);
            if (j > kMaxMounts) {
                r_.error(f.name(), f.nextItem(), mount,
                         "a class has at most 5 mounts; mountCount is " + std::to_string(c.mountCount));
                throw WalkStop{kSubscriptOutOfRange};
            }
            MountInfo m;
            // Noted before the mount's own items are read; checkClass adds its offsets to this
            // number to point at a single value.
            m.firstItem = f.nextItem();
            for (const MountFileItem& item : kMountItems) valueOf(m, item) = f.integer(mount + " " + item.label);
            c.mounts.push_back(m);
        }
        // The place of these items depends on the mounts: checkClass finds maxBuildSize at 10 + 14
        // * mounts, which is item 38 for two mounts.
        for (const ClassFileItem& item : kClassItemsAfterMounts) valueOf(c, item) = f.integer(item.label);
        f.finish();
        (void)i;
    }

    // The file carries no count: 10 tactics of 5 steps with 3 numbers make 150 items, read for
    // checking only.
    void tactics() {
        record("tactics.tqm", 0, "");
        ItemFile f(r_, "Tactics.tqm");
        for (int t = 1; t <= 10; ++t) {
            for (int s = 1; s <= 5; ++s) {
                const std::string step = "tactic " + std::to_string(t) + ", step " + std::to_string(s);
                f.integer(step + " dx");
                f.integer(step + " dy");
                f.integer(step + " dz");
            }
        }
        f.finish();
    }

    // Notes an image's name and size in the set without opening it. The recorded flag is false for
    // icons, whose names do not count towards the log limit, and true for buttons.
    void image(ItemFile& f, const std::string& what, int w, int h, bool recorded) {
        const int item = f.nextItem();
        const std::string name = f.text(what);
        if (recorded) record(f.name(), item, what);
        s_.images.push_back({f.name(), item, what, name, w, h});
    }

    void imageLists() {
        record("icons.lst", 0, "");
        {
            ItemFile f(r_, "icons.lst");
            // The list has no count of its own; one icon per class is expected, by the modelCount
            // from shpmdl.lst.
            for (int i = 1; i <= s_.modelCount; ++i) image(f, classText("icon", i), 66, 36, false);
            f.finish();
        }
        record("buttons.lst", 0, "");
        {
            ItemFile f(r_, "buttons.lst");
            s_.buttonCount = f.integer("buttonCount");
            if (s_.buttonCount < 0) {
                r_.error(f.name(), 1, "buttonCount", "a negative count; the button table cannot be sized");
                throw WalkStop{kSubscriptOutOfRange};
            }
            // Three names are read whatever buttonCount says. With a count of 2, button 3 is still
            // read and recorded before the stop; with 4, the loop still ends after three.
            for (int i = 1; i <= 3; ++i) {
                const int item = f.nextItem();
                image(f, "button " + std::to_string(i), 41, 21, true);
                if (i > s_.buttonCount) {
                    r_.error(f.name(), item, "button " + std::to_string(i),
                             "the game stores three buttons, so buttonCount must be 3 or more; it is " +
                                 std::to_string(s_.buttonCount));
                    throw WalkStop{kSubscriptOutOfRange};
                }
            }
            f.finish();
        }
        record("tqimg.lst", 0, "");
        {
            ItemFile f(r_, "tqimg.lst");
            s_.textureCount = f.integer("textureCount");
            if (s_.textureCount < 0) {
                r_.error(f.name(), 1, "textureCount", "a negative count; the texture table cannot be sized");
                throw WalkStop{kSubscriptOutOfRange};
            }
            for (int i = 1; i <= s_.textureCount; ++i) {
                const std::string texture = "texture " + std::to_string(i);
                const int item = f.nextItem();
                const std::string name = f.text(texture);
                f.integer(texture + " value 2, unused");
                f.integer(texture + " value 3, unused");
                // Recorded only after the two unused numbers, which is why image() is not used
                // here: it records straight after the name. A texture takes three items, so
                // texture 2 begins at item 5.
                record(f.name(), item, texture);
                s_.images.push_back({f.name(), item, texture, name, 64, 64});
            }
            f.finish();
        }
    }

    void scenario() {
        record("scenario.tqm", 0, "");
        ItemFile f(r_, "scenario.tqm");
        s_.shipCount = f.integer("shipCount");
        for (int i = 1; i <= s_.shipCount; ++i) {
            const std::string ship = "ship " + std::to_string(i);
            // As with faces, the ships that fit are read first: a shipCount of 101 stops at item 2
            // + 8 * 100 = 802.
            if (i > kMaxShips) {
                r_.error(f.name(), f.nextItem(), ship,
                         "the game holds at most 100 ships; shipCount is " + std::to_string(s_.shipCount));
                throw WalkStop{kSubscriptOutOfRange};
            }
            ShipInfo s;
            s.posX = f.integer(ship + " posX");
            s.posY = f.integer(ship + " posY");
            s.posZ = f.integer(ship + " posZ");
            s.heading = f.real(ship + " heading");
            s.pitch = f.real(ship + " pitch");
            // checkSetRules counts on classIndex, life and side being the sixth, seventh and
            // eighth items of a ship.
            s.classIndex = f.integer(ship + " classIndex");
            s.life = f.integer(ship + " life");
            s.side = f.integer(ship + " side");
            s_.ships.push_back(s);
        }
        f.finish();
    }

    Report& r_;
    DataSet& s_;
};

}  // namespace

// Returns the message of the stop, or an empty string when the walk reached the end. Only WalkStop
// is caught; other exceptions pass to the caller.
std::string walkDataSet(Report& report, DataSet& set) {
    try {
        Walk(report, set).run();
    } catch (const WalkStop& stop) {
        return stop.message;
    }
    return "";
}

}  // namespace vx::check
