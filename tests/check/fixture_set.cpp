/*
 * Builds the text and image files of a data set in memory and puts them on disk when asked. The
 * text functions each return one file's content, and cleanSet stores these and the image bytes in
 * a FixtureSet under their file names. The lists, class files and image names must agree with each
 * other, so a change to one entry may need a change to another. A TempFolder must outlive all use
 * of the files written into it.
 */
#include "fixture_set.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "image_writer.h"

namespace vx::test {

namespace fs = std::filesystem;

void FixtureSet::put(const std::string& name, const std::string& text) {
    // A second put under the same name replaces the bytes. Names differ by letter case here, so
    // "Tactics.tqm" and "tactics.tqm" would be two entries.
    files[name] = std::vector<uint8_t>(text.begin(), text.end());
}

void FixtureSet::write(const fs::path& dir) const {
    for (const auto& [name, bytes] : files) {
        // Binary mode keeps CR LF and image bytes exactly as stored. The stream does not create
        // folders, so dir must exist.
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

std::string classFile(const std::string& name, int size, int buildTime, const std::vector<MountValues>& mounts,
                      int isFactory, int maxBuildSize) {
    std::string s = name + "\r\n" + std::to_string(size) + ",0,0," + std::to_string(buildTime) + ",0,0," +
                    std::to_string(mounts.size()) + "\r\n";
    for (const MountValues& m : mounts) {
        // A mount record has 14 items: barrels is item 1, shotSpeed 5, shotTexture 10, shotSize 11
        // and damage 13.
        s += std::to_string(m.barrels) + ",0,0,0," + std::to_string(m.shotSpeed) + ",0,0,0,0," +
             std::to_string(m.shotTexture) + "," + std::to_string(m.shotSize) + ",0," + std::to_string(m.damage) +
             ",0\r\n";
    }
    // isFactory, maxBuildSize, 2 unused, acceleration, topSpeed, 2 unused, pitchRate, headingRate, 17 unused.
    s += std::to_string(isFactory) + "," + std::to_string(maxBuildSize) + ",0,0,1,10,0,0,3,3\r\n";
    // k numbers the items outside the mount records: 8 in the header and 10 just above make 18, so
    // 19 to 35 are the last 17.
    for (int k = 19; k <= 35; ++k) s += k < 35 ? "0," : "0\r\n";
    return s;
}

std::string geometryFile(int faces, int texture) {
    std::string s = std::to_string(faces) + "\r\n";
    for (int f = 0; f < faces; ++f) s += "0,-5,20, 10,0,-10, -10,0,-10, 32,0, 63,63, 0,63, " + std::to_string(texture) + ",0\r\n";
    return s;
}

std::string scenarioFile(const std::vector<ShipValues>& ships, int count) {
    // Only a negative count is replaced by the real number of ships; 0 or 5 is written as given,
    // even if the records disagree.
    std::string s = std::to_string(count < 0 ? static_cast<int>(ships.size()) : count) + "\r\n";
    for (const ShipValues& v : ships) {
        s += std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ",0,0," +
             std::to_string(v.classIndex) + "," + std::to_string(v.life) + "," + std::to_string(v.side) + "\r\n";
    }
    return s;
}

std::string textureList(int count, const std::string& name) {
    std::string s = std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i) s += name + ",0,0\r\n";
    return s;
}

FixtureSet cleanSet() {
    const Palette game = greyPalette();
    FixtureSet set;
    set.put("shpmdl.lst", "3\r\na.mdl,a.cls\r\nb.mdl,b.cls\r\nc.mdl,c.cls\r\n");
    for (const char* m : {"a.mdl", "b.mdl", "c.mdl"}) set.put(m, geometryFile(2, 1));
    set.put("a.cls", classFile("Fighter", 1, 30, {{2, 30, 5, 1, 10}}, 0, 0));
    set.put("b.cls", classFile("Carrier", 3, 100, {{2, 30, 5, 2, 10}, {2, 30, 5, 2, 10}}, 1, 1));
    set.put("c.cls", classFile("Hauler", 2, 60, {}, 0, 0));
    std::string tactics;
    // Gives 50 lines of three values from -3 to 3; the first is "-2,-1,0".
    for (int i = 1; i <= 150; ++i) tactics += std::to_string(i % 7 - 3) + (i % 3 == 0 ? "\r\n" : ",");
    set.put("Tactics.tqm", tactics);
    set.put("icons.lst", "icon.bmp\r\nicon.bmp\r\nicon.bmp\r\n");
    set.put("buttons.lst", "3\r\nbutton.bmp\r\nbutton.bmp\r\nbutton.pcx\r\n");
    set.put("tqimg.lst", textureList(12));
    set.put("scenario.tqm", scenarioFile({{0, 0, 0, 1, 100, 0}, {0, 0, 900, 2, 300, 1}}));
    set.put("icon.bmp", bmpFile(66, 36, game));
    set.put("button.bmp", bmpFile(41, 21, game));
    set.put("button.pcx", pcxFile(41, 21, game));
    set.put("tex.bmp", bmpFile(64, 64, game));
    set.put("VANTORIX.BMP", bmpFile(320, 200, game));
    set.put("TQLOWRES.PCX", pcxFile(320, 200, game));
    return set;
}

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vx-check-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer, and
    // pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // With ec a failed removal is reported there, not thrown; an exception leaving a destructor
    // would end the program.
    fs::remove_all(path_, ec);
}

}  // namespace vx::test
