// A small data set that loads cleanly (3 classes, 12 textures, 2 ships, every
// image of its sprite's size in the game palette), kept as files in memory so a
// test can change one thing and write it into a temporary folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vx::test {

struct FixtureSet {
    std::map<std::string, std::vector<uint8_t>> files;

    void put(const std::string& name, const std::string& text);
    void put(const std::string& name, std::vector<uint8_t> bytes) { files[name] = std::move(bytes); }
    void remove(const std::string& name) { files.erase(name); }
    // Writes every file into dir.
    void write(const std::filesystem::path& dir) const;
};

FixtureSet cleanSet();

// A class file: name, size, buildTime, mounts (barrels, shotSpeed, shotTexture,
// shotSize, damage each), isFactory, maxBuildSize; fixed speeds and rates.
struct MountValues {
    int barrels, shotSpeed, shotTexture, shotSize, damage;
};
std::string classFile(const std::string& name, int size, int buildTime, const std::vector<MountValues>& mounts,
                      int isFactory, int maxBuildSize);
// A geometry file of n copies of one triangle with texture t.
std::string geometryFile(int faces, int texture);
// A scenario of ships (x, y, z, classIndex, life, side), heading and pitch 0.
struct ShipValues {
    int x, y, z, classIndex, life, side;
};
std::string scenarioFile(const std::vector<ShipValues>& ships, int count = -1);
// count names per list entry: "name,0,0" textures.
std::string textureList(int count, const std::string& name = "tex.bmp");

// A folder under the system's temporary folder, removed with its files at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace vx::test
