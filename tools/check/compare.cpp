/*
 * Compares the checker's reading of a data set with what the game's loaders made of the same files
 * and names the first value that differs, going through classes, faces, mounts, ships and the
 * loaded names in turn. A count is compared before the loop that relies on it, so both sides are
 * asked for the same elements. The result is a bare noun phrase, because checkDataSet sets it into
 * a sentence of its own.
 */
#include <bit>
#include <cstdint>
#include <string>

#include "checks.h"
#include "core/game.h"
#include "base/numbers.h"

namespace vx::check {

namespace {

// Pieces are chained: at("texture of face", 2) + at(" of class", 5) gives "texture of face 2 of
// class 5", so a piece that follows another brings its own leading blank.
std::string at(const char* what, int i) { return std::string(what) + " " + std::to_string(i); }

}  // namespace

std::string firstDifference(const DataSet& set, const Game& g) {
    if (set.modelCount != g.modelCount) return "number of classes";
    for (int i = 1; i <= set.modelCount; ++i) {
        const ClassInfo& c = set.classes[i - 1];
        if (c.faceCount != g.modelFaceCount(i)) return at("face count of class", i);
        for (int f = 1; f <= static_cast<int>(c.faces.size()); ++f) {
            const ModelFace& m = g.modelFaces(i, f);
            const FaceInfo& fi = c.faces[f - 1];
            if (fi.texture != m.texture) return at("texture of face", f) + at(" of class", i);
            for (int v = 1; v <= 3; ++v) {
                // The checker keeps the three corners at 0..2, the game at 1..3.
                if (fi.texU[v - 1] != m.texU[v] || fi.texV[v - 1] != m.texV[v])
                    return at("texture place of face", f) + at(" of class", i);
            }
        }
        const ShipClass& sc = g.shipClasses(i);
        if (c.size != sc.size || c.buildTime != sc.buildTime || c.buildHidden != sc.buildHidden ||
            c.mountCount != sc.mountCount || c.isFactory != sc.isFactory || c.maxBuildSize != sc.maxBuildSize ||
            c.acceleration != sc.acceleration || c.topSpeed != sc.topSpeed || c.pitchRate != sc.pitchRate ||
            c.headingRate != sc.headingRate)
            return at("statistics of class", i);
        // mountCount was found equal just above, so the game is asked only for mounts that its own
        // count covers.
        for (int j = 1; j <= static_cast<int>(c.mounts.size()); ++j) {
            const MountInfo& mi = c.mounts[j - 1];
            const WeaponMount& wm = g.mounts(i, j);
            if (mi.barrelCount != wm.barrelCount || mi.shotSpeed != wm.shotSpeed || mi.shotTexture != wm.shotTexture ||
                mi.shotSize != wm.shotSize || mi.damage != wm.damage)
                return at("mount", j) + at(" of class", i);
        }
    }
    if (set.buttonCount != g.buttonCount) return "buttonCount";
    if (set.textureCount != g.textureCount) return "textureCount";
    if (set.shipCount != g.shipCount) return "shipCount";
    for (int i = 1; i <= static_cast<int>(set.ships.size()); ++i) {
        const ShipInfo& s = set.ships[i - 1];
        const Ship& sh = g.ships(i);
        if (s.posX != sh.posX || s.posY != sh.posY || s.posZ != sh.posZ || s.classIndex != sh.classIndex ||
            s.life != sh.life || s.side != sh.side)
            return at("ship", i);
        // Compared as bits: a NaN read the same way is the same value.
        if (std::bit_cast<uint64_t>(s.heading) != std::bit_cast<uint64_t>(sh.heading) ||
            std::bit_cast<uint64_t>(s.pitch) != std::bit_cast<uint64_t>(sh.pitch))
            return at("angles of ship", i);
    }
    // The game's counter stands one above the number of names: 12 names go with a loadedCount of
    // 13.
    if (set.loadedNames != g.loadedCount - 1) return "number of loaded names";
    return "";
}

}  // namespace vx::check
