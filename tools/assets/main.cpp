// vantorix-assets OUTDIR: writes the bundled data set into OUTDIR. Everything
// is generated from the model text files and the code here, the same bytes on
// every run.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/angles.h"
#include "core/game.h"
#include "image.h"
#include "model.h"
#include "palette.h"
#include "pictures.h"
#include "ship_set.h"
#include "textures.h"

namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string textureName(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "tex%02d.bmp", i);
    return buf;
}

void build(const fs::path& out) {
    using namespace vxa;
    fs::create_directories(out);
    vx::Game g;
    vx::buildCosTable(g.cosTable);
    const vx::Palette palette = gamePalette();

    const std::vector<Image> textureImages = makeTextures();
    std::vector<vx::Sprite> textures;
    for (const Image& t : textureImages) textures.push_back(toSprite(t));

    std::vector<Model> models;
    for (const ClassStats& c : shipClasses()) {
        models.push_back(readModel(std::string(VX_ASSET_MODELS) + "/" + c.file + ".txt"));
        writeText(out / (c.file + ".mdl"), geometryText(models.back()));
        writeText(out / (c.file + ".cls"), classFileText(c));
    }
    writeText(out / "shpmdl.lst", modelListText());
    writeText(out / "Tactics.tqm", tacticsText());
    writeText(out / "scenario.tqm", scenarioText());

    std::string icons;
    for (std::size_t i = 0; i < models.size(); ++i) {
        const std::string name = "icon" + std::to_string(i + 1) + ".bmp";
        writeBmp((out / name).string(), makeIcon(g, models[i], textures, upper(models[i].name)), palette);
        icons += name + "\r\n";
    }
    writeText(out / "icons.lst", icons);

    const char* buttons[3][2] = {{"move.bmp", "MOVE"}, {"stop.bmp", "STOP"}, {"spare.bmp", "AUX"}};
    std::string buttonList = "3\r\n";
    for (const auto& b : buttons) {
        writeBmp((out / b[0]).string(), makeButton(b[1]), palette);
        buttonList += std::string(b[0]) + "\r\n";
    }
    writeText(out / "buttons.lst", buttonList);

    std::string textureList = std::to_string(kTextureCount) + "\r\n";
    for (int i = 1; i <= kTextureCount; ++i) {
        const std::string name = textureName(i);
        writeBmp((out / name).string(), textureImages[i], palette);
        textureList += name + ",64,64\r\n";
    }
    writeText(out / "tqimg.lst", textureList);

    const Image title = makeTitle(g, models, textures);
    writeBmp((out / "VANTORIX.BMP").string(), title, palette);
    writePcx((out / "TQLOWRES.PCX").string(), lowResolution(title), palette);
}

// A sheet of every model seen from eight headings, level and from above, for
// checking that each reads as a ship from any side.
void preview(const fs::path& file) {
    using namespace vxa;
    vx::Game g;
    vx::buildCosTable(g.cosTable);
    std::vector<vx::Sprite> textures;
    for (const Image& t : makeTextures()) textures.push_back(toSprite(t));
    vx::Layer layer{};
    int row = 0;
    for (const ClassStats& c : shipClasses()) {
        const Model m = readModel(std::string(VX_ASSET_MODELS) + "/" + c.file + ".txt");
        int radius = 1;
        for (const Face& f : m.faces)
            for (const Vec3& p : f.v) radius = std::max({radius, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        for (int k = 0; k < 8; ++k) {
            View v;
            v.heading = k * 45;
            v.pitch = 30;
            v.distance = 8 * radius;
            v.scale = 18 * v.distance / radius;
            v.cx = 20 + k * 40;
            v.cy = 25 + row * 50;
            drawModel(g, layer, m, textures, v);
        }
        ++row;
    }
    Image img = fromLayer(layer, 320, 200);
    writeBmp(file.string(), img, gamePalette());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::string(argv[1]) == "--preview")) {
        std::cerr << "usage: vantorix-assets OUTDIR\n       vantorix-assets --preview FILE.bmp\n";
        return 2;
    }
    try {
        if (argc == 3) preview(argv[2]);
        else build(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "vantorix-assets: " << e.what() << "\n";
        return 1;
    } catch (const vx::ProgramStop& s) {
        std::cerr << "vantorix-assets: " << s.message << "\n";
        return 1;
    }
    return 0;
}
