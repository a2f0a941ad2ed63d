/*
 * Turns values that the loaders accept but the game handles badly into warnings on the report.
 * checkSetRules is the way in: it looks at the class count, hands the classes one by one to
 * checkClass, then goes through the texture count and the ships. The DataSet must be filled
 * beforehand, as Walk does, and is only read here. Item numbers are worked out again from the
 * layout of each file, so a change to the reading order in Walk must be matched here.
 */
#include <string>

#include "checks.h"

namespace vx::check {

namespace {

// Also takes std::size_t sums such as f + 1, which narrow to int; the table limits in Walk keep
// those small.
std::string n(int v) { return std::to_string(v); }

// Face and shot textures: 13 is drawn as 1; numbers without a texture draw nothing.
void checkTexture(Report& r, const std::string& file, int item, const std::string& what, int t, int count) {
    // The range test uses the mapped number while the warning quotes the one in the file. With 12
    // textures, 13 passes as 1, but 14 and 0 are reported.
    const int drawn = t == 13 ? 1 : t;
    if (drawn < 1 || drawn > count)
        r.warn(file, item, what,
               "texture " + n(t) + " does not exist (the texture list holds 1.." + n(count) +
                   "); the game draws nothing for it");
}

// i counts classes from 1, as the files and messages do, while set.classes counts from 0.
void checkClass(const DataSet& set, Report& r, int i, const ClassInfo& c) {
    if (c.faceCount <= 0)
        r.warn(c.modelFile, 1, "face count", "no faces: ships of class " + n(i) + " are invisible and cannot be clicked");
    for (std::size_t f = 0; f < c.faces.size(); ++f) {
        const FaceInfo& face = c.faces[f];
        // Item 1 is the face count and a face takes 17 items: nine coordinates, three column and
        // row pairs, the texture and an extra value. Face 2 (f = 1) starts at item 19, so its
        // texture is item 34.
        const int first = 2 + 17 * static_cast<int>(f);
        checkTexture(r, c.modelFile, first + 15, "face " + n(f + 1) + " texture", face.texture, set.textureCount);
        for (int v = 0; v < 3; ++v) {
            if (face.texU[v] < 0 || face.texU[v] > 63 || face.texV[v] < 0 || face.texV[v] > 63) {
                // One warning covers both numbers of the pair and points at the column; for vertex
                // 3 of face 1 that is item 2 + 9 + 4 = 15. A column of 64 wraps to 0.
                r.warn(c.modelFile, first + 9 + 2 * v, "face " + n(f + 1) + ", vertex " + n(v + 1) + " texture place",
                       "(" + n(face.texU[v]) + ", " + n(face.texV[v]) +
                           ") lies outside the 64x64 texture; the game wraps it (AND 63)");
            }
        }
    }
    for (std::size_t j = 0; j < c.mounts.size(); ++j) {
        const MountInfo& m = c.mounts[j];
        const std::string mount = "mount " + n(j + 1);
        // The offsets 9, 4 and 12 from firstItem used in this loop must agree with the order of
        // kMountItems, by which Walk reads a mount.
        checkTexture(r, c.classFile, m.firstItem + 9, mount + " shotTexture", m.shotTexture, set.textureCount);
        if (j >= 4)
            r.warn(c.classFile, m.firstItem, mount, "the shot loop updates mounts 1 to 4 only; this mount's shots never fly");
        if (m.barrelCount > 2)
            r.warn(c.classFile, m.firstItem, mount + " barrelCount",
                   n(m.barrelCount) + " barrels; the shot loop updates barrels 1 and 2 only");
        if (j > 0 && m.shotSpeed != c.mounts[0].shotSpeed)
            r.warn(c.classFile, m.firstItem + 4, mount + " shotSpeed",
                   "every shot of a class flies at the shotSpeed of mount 1 (" + n(c.mounts[0].shotSpeed) +
                       "); this value is not used");
        if (j > 0 && m.damage != c.mounts[0].damage)
            r.warn(c.classFile, m.firstItem + 12, mount + " damage",
                   "every shot of a class does the damage of mount 1 (" + n(c.mounts[0].damage) +
                       "); this value is not used");
    }
    // The empty test has to come first, because a class without mounts has no mounts[0].
    if (!c.mounts.empty() && c.mounts[0].damage <= 0)
        r.warn(c.classFile, c.mounts[0].firstItem + 12, "mount 1 damage",
               "damage " + n(c.mounts[0].damage) + ": shots of class " + n(i) + " take no life");
    // The hit box of a shot is the extents of the firing class: fixed for classes 1
    // and 2; classes 3 and 4 are given the extents of 1 and 2 whenever a selected
    // ship is drawn (so from the player's first selection on); 0 for the rest.
    if (i >= 3 && !c.mounts.empty()) {
        // i - 2 names the class whose box is borrowed: 1 for class 3, 2 for class 4.
        r.warn(c.classFile, 8, "mountCount",
               i <= 4 ? "class " + n(i) + " has an empty hit box (extents 0) until the player first selects a ship: "
                            "its shots hit nothing before that; from then on they hit with the box of class " +
                            n(i - 2) + (i == 3 ? " (half sizes 80, 40, 120)" : " (half sizes 320, 320, 480)")
                      : "class " + n(i) + " has an empty hit box (extents 0): its shots never hit anything");
    }
    // The build panel shows the class-2 icon to a factory whose maxBuildSize
    // reaches class 2's size, but a press anywhere on the panel orders class 1.
    if (c.isFactory == 1 && set.classes.size() >= 2) {
        // Index 1 is class 2; the size test above keeps this access in range for a set with a
        // single class.
        const ClassInfo& second = set.classes[1];
        if (second.size <= c.maxBuildSize && second.buildHidden == 0)
            r.warn(c.classFile, 10 + 14 * static_cast<int>(c.mounts.size()), "maxBuildSize",
                   "maxBuildSize " + n(c.maxBuildSize) + " reaches the size of class 2 (" + n(second.size) +
                       "), so the build panel shows its icon; but every press on the panel builds class 1");
    }
}

}  // namespace

void checkSetRules(const DataSet& set, Report& r) {
    if (set.modelCount < 2)
        r.warn("shpmdl.lst", 1, "number of classes",
               n(set.modelCount) + (set.modelCount == 1 ? " class" : " classes") +
                   "; a set needs at least 3: the build panel reads classes 1 and 2, so drawing it stops the game "
                   "with \"Subscript out of range\"");
    else if (set.modelCount == 2)
        r.warn("shpmdl.lst", 1, "number of classes",
               "2 classes; a set needs at least 3: drawing a selected ship sets the hit boxes of classes 1 to 4");
    for (std::size_t i = 0; i < set.classes.size(); ++i) checkClass(set, r, static_cast<int>(i) + 1, set.classes[i]);

    if (set.textureCount < 12)
        r.warn("tqimg.lst", 1, "textureCount",
               n(set.textureCount) + " textures; explosions are drawn with textures 10, 11 and 12");

    if (set.shipCount <= 0) r.warn("scenario.tqm", 1, "shipCount", "no ships in the scenario");
    for (std::size_t k = 0; k < set.ships.size(); ++k) {
        const ShipInfo& s = set.ships[k];
        // Item 1 is shipCount and a ship takes eight items. Ship 3 (k = 2) starts at item 18,
        // which puts its classIndex at 23, life at 24 and side at 25.
        const int first = 2 + 8 * static_cast<int>(k);
        const std::string ship = "ship " + n(k + 1);
        // Class 0 is split from the range test because it does not stop the game, whereas a number
        // outside 0..modelCount does.
        if (s.classIndex == 0)
            r.warn("scenario.tqm", first + 5, ship + " classIndex",
                   "class 0 is the empty class: the ship has no model, no speed and no weapons");
        else if (s.classIndex < 0 || s.classIndex > set.modelCount)
            r.warn("scenario.tqm", first + 5, ship + " classIndex",
                   "class " + n(s.classIndex) + " does not exist (classes 1.." + n(set.modelCount) +
                       "); the first frame that reads its class stops the game with \"Subscript out of range\"");
        if (s.side != 0 && s.side != 1)
            r.warn("scenario.tqm", first + 7, ship + " side",
                   "side " + n(s.side) + " is neither the player's (0) nor the enemy's (1)");
        if (s.life <= 0)
            r.warn("scenario.tqm", first + 6, ship + " life",
                   "life " + n(s.life) + ": the ship is destroyed at the end of the first frame");
    }
}

}  // namespace vx::check
