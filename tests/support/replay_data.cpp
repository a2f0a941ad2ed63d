#include "support/replay_data.h"

#include <fstream>
#include <string>

namespace vx::test {

namespace {

void put(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << text;
}

// Name, items 2..7, mountCount 0, then items 9..35: a non-factory class of size 1.
std::string classFile(const std::string& name, int topSpeed) {
    std::string s = name + ",1,0,0,50,0,0,0\r\n";
    // isFactory, maxBuildSize, 2 stored, acceleration, topSpeed, 2 stored, pitch/heading rates.
    s += "0,0,0,0,1," + std::to_string(topSpeed) + ",0,0,2,2\r\n";
    for (int k = 0; k < 17; ++k) s += k ? ",0" : "0";
    return s + "\r\n";
}

}  // namespace

void writeSmallDataSet(const std::filesystem::path& dir) {
    put(dir, "shpmdl.lst", "2\r\nm1.mdl,c1.cls\r\nm2.mdl,c2.cls\r\n");
    // One triangle: three vertices, three texel pairs, texture 1, the extra value.
    const std::string face = "1\r\n0,0,40,30,0,-20,-30,0,-20,32,0,63,63,0,63,1,0\r\n";
    put(dir, "m1.mdl", face);
    put(dir, "m2.mdl", face);
    put(dir, "c1.cls", classFile("Scout", 10));
    put(dir, "c2.cls", classFile("Cruiser", 5));

    std::string tactics;
    for (int t = 1; t <= 10; ++t) {
        for (int s = 1; s <= 5; ++s) tactics += std::to_string(t) + ",0," + std::to_string(s) + "\r\n";
    }
    put(dir, "Tactics.tqm", tactics);
    put(dir, "icons.lst", "icon1.bmp\r\nicon2.bmp\r\n");
    put(dir, "buttons.lst", "3\r\nmove.bmp\r\nstop.bmp\r\nspare.bmp\r\n");
    std::string textures = "8\r\n";
    for (int i = 1; i <= 8; ++i) textures += "tex" + std::to_string(i) + ".bmp,0,0\r\n";
    put(dir, "tqimg.lst", textures);
    // x, y, z, heading, pitch, class, life, side.
    put(dir, "scenario.tqm", "2\r\n-200,0,1000,0,0,1,100,0\r\n200,0,1400,180,0,2,100,1\r\n");
}

}  // namespace vx::test
