// The game state as JSON. Arrays hold table entries from 1 upward (array
// position 0 is entry 1); a table that was never sized gives an empty array.
#include "app/state_json.h"

#include <algorithm>

#include "core/game.h"

namespace vx {

namespace {

using nlohmann::json;

// Texts of the game are bytes, not UTF-8: each byte becomes the character of the
// same number (Latin-1), so any name is written and can be read back byte for byte.
std::string latin1(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        // Plain char may be signed; without the cast a byte such as 0xE9 would be negative, pass
        // the test below and go out unencoded.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            // The two-byte UTF-8 form: for 0x80 to 0xFF the top two bits are 2 or 3, so the lead
            // byte is 0xC2 or 0xC3. Byte 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// The last entry to dump: n, kept within the table's first dimension.
template <class T>
int lastOf(const Table<T>& t, int n) {
    // A count beyond the table is cut to its upper bound, since reading past it would stop the
    // program from inside a dump: count 12 with bound 10 gives 10. An unsized table has bound -1,
    // so loops starting at 1 do not run.
    return std::min(n, t.upper(0));
}

// Slot 0 is left out, so r[1] to r[5] land at JSON positions 0 to 4.
json route(const std::array<int16_t, 6>& r) {
    json a = json::array();
    for (int s = 1; s <= 5; ++s) a.push_back(r[s]);
    return a;
}

// A braced list whose items are all pairs starting with a string becomes a JSON object, not an
// array; one item of another shape would turn the whole result into nested arrays.
json shipJson(const Ship& s) {
    return {
        {"posX", s.posX},
        {"posY", s.posY},
        {"posZ", s.posZ},
        {"pitch", s.pitch},
        {"heading", s.heading},
        {"roll", s.roll},
        {"life", s.life},
        {"speed", s.speed},
        {"classIndex", s.classIndex},
        {"side", s.side},
        {"pitchTarget", s.pitchTarget},
        {"headingTarget", s.headingTarget},
        {"moveX", s.moveX},
        {"moveY", s.moveY},
        {"moveZ", s.moveZ},
        {"headingTurn", s.headingTurn},
        {"pitchTurn", s.pitchTurn},
        {"targetShip", s.targetShip},
        {"routeActive", s.routeActive},
        {"destroyed", s.destroyed},
        {"explosionFrame", s.explosionFrame},
        {"routeX", route(s.routeX)},
        {"routeY", route(s.routeY)},
        {"routeZ", route(s.routeZ)},
        {"routeStep", s.routeStep},
        {"explosionTicks", s.explosionTicks},
        {"buildProgress", s.buildProgress},
        {"buildClass", s.buildClass},
        {"building", s.building},
    };
}

// The name has to pass through latin1 because the library's dump() by default throws on a string
// that is not valid UTF-8.
json classJson(const ShipClass& c) {
    return {
        {"name", latin1(c.name)},
        {"size", c.size},
        {"buildTime", c.buildTime},
        {"pitchRate", c.pitchRate},
        {"headingRate", c.headingRate},
        {"mountCount", c.mountCount},
        {"buildHidden", c.buildHidden},
        {"topSpeed", c.topSpeed},
        {"acceleration", c.acceleration},
        {"isFactory", c.isFactory},
        {"maxBuildSize", c.maxBuildSize},
        {"stored", c.stored},
    };
}

json mountJson(const WeaponMount& m) {
    return {
        {"barrelCount", m.barrelCount},
        {"shotSpeed", m.shotSpeed},
        {"shotTexture", m.shotTexture},
        {"shotSize", m.shotSize},
        {"damage", m.damage},
        {"stored", m.stored},
    };
}

// Counts are written as they stand, not clamped by lastOf, so a count here can be larger than the
// length of the array it belongs to.
void globals(const Game& g, json& j) {
    j["modelCount"] = g.modelCount;
    j["shipCount"] = g.shipCount;
    j["starCount"] = g.starCount;
    j["tacticCount"] = g.tacticCount;
    j["textureCount"] = g.textureCount;
    j["buttonCount"] = g.buttonCount;
    j["loadedCount"] = g.loadedCount;
    j["ore"] = g.ore;
    j["enemyOrderOdds"] = g.enemyOrderOdds;
    j["enemyOrderOddsStep"] = g.enemyOrderOddsStep;
    j["viewScale"] = g.viewScale;
    j["nearDepth"] = g.nearDepth;
    j["cameraPitch"] = g.cameraPitch;
    j["cameraYaw"] = g.cameraYaw;
    j["viewOffsetX"] = g.viewOffsetX;
    j["viewOffsetY"] = g.viewOffsetY;
    j["viewOffsetZ"] = g.viewOffsetZ;
    j["zoomDistance"] = g.zoomDistance;
    j["selectedShip"] = g.selectedShip;
    j["selectedCount"] = g.selectedCount;
    j["moveMode"] = g.moveMode;
    j["orderPending"] = g.orderPending;
    j["clickHandled"] = g.clickHandled;
    j["dragging"] = g.dragging;
    j["dragStartX"] = g.dragStartX;
    j["dragEndX"] = g.dragEndX;
    j["dragStartY"] = g.dragStartY;
    j["dragEndY"] = g.dragEndY;
    j["moveBoxX"] = g.moveBoxX;
    j["moveBoxY"] = g.moveBoxY;
    j["moveBoxZ"] = g.moveBoxZ;
    j["zoomActive"] = g.zoomActive;
    j["zoomStarted"] = g.zoomStarted;
    j["edgeTurnStep"] = g.edgeTurnStep;
    j["followMode"] = g.followMode;
    j["buildPanelClass"] = g.buildPanelClass;
    j["buildPanelShown"] = g.buildPanelShown;
    j["mouseDX"] = g.mouseDX;
    j["mouseDY"] = g.mouseDY;
    j["lastKey"] = latin1(g.lastKey);
    j["randomState"] = g.randomState;
    j["frame"] = g.frame;
}

}  // namespace

// Only reads g. The library's default object type keeps keys sorted, so the order of assignments
// here does not affect the written text.
json stateJson(const Game& g) {
    json j = json::object();
    globals(g, j);

    // Created as arrays explicitly: a default json value is null and would stay null when a loop
    // adds nothing. Position i - 1 means ship i in all three, but each is clamped by its own
    // table, so their lengths can differ.
    json ships = json::array(), flags = json::array(), screen = json::array();
    for (int i = 1; i <= lastOf(g.ships, g.shipCount); ++i) ships.push_back(shipJson(g.ships(i)));
    for (int i = 1; i <= lastOf(g.selectedFlags, g.shipCount); ++i) flags.push_back(g.selectedFlags(i));
    for (int i = 1; i <= lastOf(g.screenPos, g.shipCount); ++i)
        screen.push_back({{"x", g.screenPos(i).x}, {"y", g.screenPos(i).y}});
    j["ships"] = ships;
    j["selectedFlags"] = flags;
    j["screenPos"] = screen;

    json loaded = json::array();
    // The last entry is loadedCount - 1: a count of 5 dumps entries 1 to 4, and a count of 1 gives
    // an empty array.
    for (int i = 1; i <= lastOf(g.loadedFiles, g.loadedCount - 1); ++i) loaded.push_back(latin1(g.loadedFiles(i)));
    j["loadedFiles"] = loaded;

    json classes = json::array(), mounts = json::array(), faces = json::array(), extents = json::array();
    for (int c = 1; c <= lastOf(g.shipClasses, g.modelCount); ++c) classes.push_back(classJson(g.shipClasses(c)));
    for (int c = 1; c <= lastOf(g.mounts, g.modelCount); ++c) {
        json ofClass = json::array();
        // Runs over the table's whole second dimension, not the class's mountCount, so every class
        // has an inner array of the same length.
        for (int m = 1; m <= g.mounts.upper(1); ++m) ofClass.push_back(mountJson(g.mounts(c, m)));
        mounts.push_back(ofClass);
    }
    for (int c = 1; c <= lastOf(g.modelFaceCount, g.modelCount); ++c) faces.push_back(g.modelFaceCount(c));
    // Bounded by the table alone, not by modelCount, so this array can be longer than shipClasses;
    // entry c still sits at position c - 1.
    for (int c = 1; c <= g.modelExtent.upper(0); ++c) {
        const ModelExtent& e = g.modelExtent(c);
        extents.push_back({{"extentX", e.extentX}, {"extentY", e.extentY}, {"extentZ", e.extentZ}});
    }
    j["shipClasses"] = classes;
    j["mounts"] = mounts;
    j["modelFaceCount"] = faces;
    j["modelExtent"] = extents;

    json tactics = json::array();
    for (int t = 1; t <= lastOf(g.tactics, g.tacticCount); ++t) {
        json steps = json::array();
        // Every step slot of the table is written, with nothing to mark where a tactic's used
        // steps end.
        for (int s = 1; s <= g.tactics.upper(1); ++s) {
            const TacticStep& st = g.tactics(t, s);
            steps.push_back({{"dx", st.dx}, {"dy", st.dy}, {"dz", st.dz}});
        }
        tactics.push_back(steps);
    }
    j["tactics"] = tactics;

    json stars = json::array();
    for (int i = 1; i <= lastOf(g.stars, g.starCount); ++i) {
        const Star& s = g.stars(i);
        // Four plain numbers make an array, so a star is read by position: x, y, z, colour.
        stars.push_back({s.x, s.y, s.z, s.colour});
    }
    j["stars"] = stars;

    json shots = json::array();
    if (g.shots.sized()) {
        // Goes by the table's bounds, not shipCount, so active shots stored under an index above
        // the ship count are dumped too.
        for (int i = 1; i <= g.shots.upper(0); ++i)
            for (int m = 1; m <= g.shots.upper(1); ++m)
                for (int b = 1; b <= g.shots.upper(2); ++b) {
                    const Shot& s = g.shots(i, m, b);
                    // Skipping idle slots means position in the array says nothing about the slot,
                    // which is why ship, mount and barrel are written out. If only slot (2, 1, 3)
                    // is active, the array has one element, with ship 2, mount 1, barrel 3.
                    if (s.active == 0) continue;
                    shots.push_back({{"ship", i},         {"mount", m},         {"barrel", b},
                                     {"posX", s.posX},    {"posY", s.posY},     {"posZ", s.posZ},
                                     {"pitch", s.pitch},  {"heading", s.heading}, {"active", s.active},
                                     {"age", s.age}});
                }
    }
    j["shots"] = shots;
    return j;
}

}  // namespace vx
