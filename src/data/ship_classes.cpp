// The model list, the geometry files and the class statistics files.
#include "data/ship_classes.h"

#include <algorithm>

#include "core/game.h"
#include "data/class_file.h"
#include "data/reader.h"
#include "platform/host.h"
#include "platform/text_screen.h"
#include "data/loaded_files.h"

namespace vx {

namespace {

void readGeometry(Game& g, int i) {
    DataReader r(g.modelFileNames(i).modelFile);
    appendLoadedFile(g, g.modelFileNames(i).modelFile);
    g.modelFaceCount(i) = r.readInt();
    for (int f = 1; f <= g.modelFaceCount(i); ++f) {
        // The entry is taken before its items are read: a 31st face stops here.
        ModelFace& face = g.modelFaces(i, f);
        for (int v = 1; v <= 3; ++v) {
            face.vertexX[v] = r.readInt();
            face.vertexY[v] = r.readInt();
            face.vertexZ[v] = r.readInt();
        }
        for (int v = 1; v <= 3; ++v) {
            face.texU[v] = r.readInt();
            face.texV[v] = r.readInt();
        }
        face.texture = r.readInt();
        face.faceExtra = r.readInt();
    }
}

void readClass(Game& g, int i) {
    appendLoadedFile(g, g.modelFileNames(i).classFile);
    DataReader r(g.modelFileNames(i).classFile);
    ShipClass& c = g.shipClasses(i);
    c.name = fixedField(r.readText(), 20);
    for (const ClassFileItem& item : kClassItemsBeforeMounts) valueOf(c, item) = r.readInt();
    for (int j = 1; j <= c.mountCount; ++j) {
        // A 6th mount stops here, before its values are read.
        WeaponMount& m = g.mounts(i, j);
        for (const MountFileItem& item : kMountItems) valueOf(m, item) = r.readInt();
    }
    for (const ClassFileItem& item : kClassItemsAfterMounts) valueOf(c, item) = r.readInt();
}

}  // namespace

void loadShipClasses(Game& g) {
    textPrint(g.screen, "Loading shipmodels:");
    appendLoadedFile(g, "shpmdl.lst");
    {
        DataReader r("shpmdl.lst");
        g.modelCount = r.readInt();
        const int n = g.modelCount;
        g.modelFileNames.size(n);
        g.modelFaceCount.size(n);
        g.modelFaces.size(n, kMaxFaces);
        // The ship renderer writes extents 1..4 whatever the class count, so the
        // table always reaches index 4; with five classes or more it is the usual
        // 0..modelCount + 1. Sized only to the class count, a set of one or two
        // classes stopped with "Subscript out of range" at the first selected ship.
        g.modelExtent.size(std::max(4, n + 1));
        g.shipClasses.size(n);
        g.mounts.size(n, kMaxMounts);
        for (int i = 1; i <= n; ++i) {
            g.modelFileNames(i).modelFile = fixedField(r.readText(), 12);
            g.modelFileNames(i).classFile = fixedField(r.readText(), 12);
        }
    }
    for (int i = 1; i <= g.modelCount; ++i) readGeometry(g, i);
    for (int i = 1; i <= g.modelCount; ++i) readClass(g, i);
    textPrint(g.screen, "Done.");
    textNewLine(g.screen);
}

}  // namespace vx
