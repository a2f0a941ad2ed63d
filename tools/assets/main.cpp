// vantorix-assets: writes the bundled data set (the same bytes on every run),
// draws the model preview sheet, and brings pictures into the game palette.
// See --help.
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

#include <CLI/CLI.hpp>

#include "base/angles.h"
#include "core/game.h"
#include "image.h"
#include "model.h"
#include "palette.h"
#include "picture_file.h"
#include "pictures.h"
#include "platform/image.h"
#include "remap.h"
#include "ship_set.h"
#include "sounds.h"
#include "textures.h"
#include "wav_file.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as the caller wrote them, "\n" or "\r\n", on every platform. A
// failed open leaves the stream in a failed state and the output then does nothing, so the one
// check after the write reports that case too.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Pads to two digits: 1 gives tex01.bmp and 13 gives tex13.bmp.
std::string textureName(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "tex%02d.bmp", i);
    return buf;
}

// The folder the set is written into, and the names written, in order: the
// manifest lists them, and an install ships exactly these files.
struct SetWriter {
    fs::path out;
    std::vector<std::string> names;

    // Records the name and returns the full path. The writers below all go through here, which is
    // what gets their files into the manifest; a file written some other way would be left out of
    // it.
    fs::path add(const std::string& name) {
        names.push_back(name);
        return out / name;
    }
    void text(const std::string& name, const std::string& content) { writeText(add(name), content); }
    void bmp(const std::string& name, const vxa::Image& image, const vx::Palette& palette) {
        vxa::writeBmp(add(name).string(), image, palette);
    }
    void pcx(const std::string& name, const vxa::Image& image, const vx::Palette& palette) {
        vxa::writePcx(add(name).string(), image, palette);
    }
    void wav(const std::string& name, const std::vector<int16_t>& samples) { vxa::writeWav(add(name).string(), samples); }
    // One name a line, sorted; the manifest names itself too, as a file the set holds.
    void writeManifest() {
        // Works on a copy, so names keeps the order of writing and does not gain the manifest's
        // own name.
        std::vector<std::string> all = names;
        all.push_back(kManifestName);
        // Sorts by character code, so capitals come before small letters: TQLOWRES.PCX,
        // Tactics.tqm, VANTORIX.BMP, buttons.lst.
        std::sort(all.begin(), all.end());
        std::string text;
        for (const std::string& n : all) text += n + "\n";
        writeText(out / kManifestName, text);
    }

    static constexpr const char* kManifestName = "manifest.txt";
};

// Textures and models are made first because the icons and the title are drawn from them. An
// exception part-way leaves the files written so far in the folder, without a new manifest.
void build(const fs::path& out) {
    using namespace vxa;
    fs::create_directories(out);
    SetWriter set{out, {}};
    vx::Game g;
    // Filled before g is handed to makeIcon and makeTitle.
    vx::buildCosTable(g.cosTable);
    const vx::Palette palette = gamePalette();

    const std::vector<Image> textureImages = makeTextures();
    std::vector<vx::Sprite> textures;
    for (const Image& t : textureImages) textures.push_back(toSprite(t));

    std::vector<Model> models;
    // models takes the order of shipClasses(), and the icon numbers below follow it: models[0]
    // becomes icon1.bmp.
    for (const ClassStats& c : shipClasses()) {
        models.push_back(readModel(std::string(VX_ASSET_MODELS) + "/" + c.file + ".txt"));
        set.text(c.file + ".mdl", geometryText(models.back()));
        set.text(c.file + ".cls", classFileText(c));
    }
    set.text("shpmdl.lst", modelListText());
    set.text("Tactics.tqm", tacticsText());
    set.text("scenario.tqm", scenarioText());

    std::string icons;
    for (std::size_t i = 0; i < models.size(); ++i) {
        const std::string name = "icon" + std::to_string(i + 1) + ".bmp";
        set.bmp(name, makeIcon(g, models[i], textures, upper(models[i].name)), palette);
        // One name a line with no count in front, unlike the button and texture lists, which start
        // with their number of entries.
        icons += name + "\r\n";
    }
    set.text("icons.lst", icons);

    const char* buttons[3][2] = {{"move.bmp", "MOVE"}, {"stop.bmp", "STOP"}, {"spare.bmp", "AUX"}};
    // The count is typed by hand and must match the rows of buttons above.
    std::string buttonList = "3\r\n";
    for (const auto& b : buttons) {
        set.bmp(b[0], makeButton(b[1]), palette);
        buttonList += std::string(b[0]) + "\r\n";
    }
    set.text("buttons.lst", buttonList);

    std::string textureList = std::to_string(kTextureCount) + "\r\n";
    // Texture numbers start at 1 and index textureImages directly, so element 0 is never written
    // and makeTextures must return at least kTextureCount + 1 images. The first line written to
    // the list is "tex01.bmp,64,64".
    for (int i = 1; i <= kTextureCount; ++i) {
        const std::string name = textureName(i);
        set.bmp(name, textureImages[i], palette);
        textureList += name + ",64,64\r\n";
    }
    set.text("tqimg.lst", textureList);

    // Drawn once and written twice, in full as the BMP and through lowResolution as the PCX, so
    // the two always show the same scene.
    const Image title = makeTitle(g, models, textures);
    set.bmp("VANTORIX.BMP", title, palette);
    set.pcx("TQLOWRES.PCX", lowResolution(title), palette);

    for (const Sound& s : makeSounds()) set.wav(s.name, s.samples);
    // Must stay last: the manifest lists only names added before this call.
    set.writeManifest();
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
        // Becomes the largest absolute coordinate of any vertex. Starting at 1 keeps the division
        // by radius below from dividing by zero for a model without faces.
        int radius = 1;
        for (const Face& f : m.faces)
            for (const Vec3& p : f.v) radius = std::max({radius, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        // Headings 0, 45 and so on to 315, all at pitch 30.
        for (int k = 0; k < 8; ++k) {
            View v;
            v.heading = k * 45;
            v.pitch = 30;
            v.distance = 8 * radius;
            // Makes scale times radius over distance come to 18 whatever the model's size, so
            // large and small ships fill their cells alike. With radius 50 the distance is 400 and
            // the scale 18 * 400 / 50 = 144; with radius 100 they are 800 and 144.
            v.scale = 18 * v.distance / radius;
            // Eight cells 40 wide fill the 320 columns, with centres from 20 to 300. Rows are 50
            // high, so rows 0 to 3, centred at 25, 75, 125 and 175, fill the 200 lines.
            v.cx = 20 + k * 40;
            v.cy = 25 + row * 50;
            drawModel(g, layer, m, textures, v);
        }
        ++row;
    }
    Image img = fromLayer(layer, 320, 200);
    writeBmp(file.string(), img, gamePalette());
}

// Filled by the command line options in main. An empty transparent or paletteFile means the option
// was not given.
struct PaletteJob {
    std::string in, out, kind = "any", transparent, paletteFile;
    bool dither = false;
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads any picture, checks its size for its kind, maps it into the game palette
// and writes it as 8-bit BMP or PCX (by the output name's extension).
void convertPicture(const PaletteJob& job) {
    using namespace vxa;
    // Checked before any file is read, so a bad output name fails at once. Lower case lets OUT.BMP
    // pass as well.
    const std::string ext = lower(fs::path(job.out).extension().string());
    if (ext != ".bmp" && ext != ".pcx") throw std::runtime_error(job.out + ": the output name must end in .bmp or .pcx");
    vx::Palette palette = gamePalette();
    if (!job.paletteFile.empty()) {
        // loadImage also needs a layer to draw into; the picture there is thrown away and only the
        // palette is used.
        vx::Layer scratch{};
        if (vx::loadImage(job.paletteFile, scratch, 0, 0, palette).error != 0)
            throw std::runtime_error("cannot read the palette of " + job.paletteFile + " (an 8-bit BMP or PCX)");
    }
    RemapOptions options;
    options.dither = job.dither;
    if (!job.transparent.empty()) {
        options.transparent = parseColour(job.transparent);
        if (!options.transparent)
            throw std::runtime_error("--transparent " + job.transparent + ": expected #RRGGBB or R,G,B");
    }
    const RgbaImage picture = readPicture(job.in);
    // A kind without a fixed size skips the check. Otherwise both sides must match exactly, since
    // nothing here scales or crops the picture.
    if (const auto size = sizeOfKind(job.kind)) {
        if (picture.width != size->width || picture.height != size->height)
            throw std::runtime_error(job.in + " is " + std::to_string(picture.width) + "x" +
                                     std::to_string(picture.height) + "; " + std::string(job.kind == "icon" ? "an " : "a ") + job.kind + " must be " +
                                     std::to_string(size->width) + "x" + std::to_string(size->height));
    }
    const Image image = remapToPalette(picture, palette, options);
    // The extension check at the top leaves .pcx as the only other case.
    if (ext == ".bmp") writeBmp(job.out, image, palette);
    else writePcx(job.out, image, palette);
}

// The exit statuses named in this text are the ones main returns, so change both together.
constexpr const char* kDescription = R"(Builds the bundled Vantorix data set, or brings a picture into the game palette.

  vantorix-assets OUTDIR           write every file of the data set into OUTDIR, and
                                   manifest.txt naming them (what an install ships)
  vantorix-assets --preview FILE   draw every model from eight sides into FILE (BMP)
  vantorix-assets palette IN OUT --kind KIND [--dither] [--transparent COLOUR]
                                   convert a picture for the game (see palette --help)

The data set is made from the model text files in tools/assets/models and the
generator code (pictures and sounds alike); it is the same, byte for byte, on
every run.

Exit status: 0 done; 1 a file could not be read or written, or a picture has
the wrong size; 2 bad arguments.)";

// The sizes and the alpha limit are plain text here; a change to the code that applies them must
// be copied by hand.
constexpr const char* kPaletteDescription = R"(Converts a picture in any format SDL_image reads (PNG, BMP, PCX, TGA, GIF,
JPEG, ...) to an 8-bit BMP or PCX (by OUT's extension) in the game palette.
Every pixel takes the palette colour that looks nearest (distance in CIELAB);
--dither spreads the difference onto the neighbours (Floyd-Steinberg), which
suits gradients. Colour 0 is kept for transparency: pixels with alpha below 128
and those of the --transparent colour become 0 (drawn see-through in icons and
buttons, black in textures).

--kind checks the size the game cuts: texture 64x64, icon 66x36, button 41x21,
title 320x200; any: no check.)";

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{kDescription, "vantorix-assets"};
    std::string outDir, previewFile;
    // A folder named like an option is a typing slip ("--help" once made one).
    const auto notAnOption = [](const std::string& s) -> std::string {
        // A CLI11 check returns an empty string to accept and a message to refuse. A name that
        // really starts with '-' can still be given as ./-name.
        return !s.empty() && s[0] == '-' ? "a file or folder name must not start with '-'" : "";
    };
    auto* outOpt = app.add_option("OUTDIR", outDir, "Folder to write the data set into")->check(notAnOption);
    app.add_option("--preview", previewFile, "Draw every model from eight sides into this BMP")
        ->check(notAnOption)
        ->excludes(outOpt);

    // The options below store straight into job by reference, so it has to live until parsing is
    // over.
    PaletteJob job;
    CLI::App* palette = app.add_subcommand("palette", "Convert a picture into the game palette");
    palette->footer(kPaletteDescription);
    // ExistingFile is tested while parsing, so a missing input ends with status 2, not 1.
    palette->add_option("IN", job.in, "Picture to convert")->required()->check(CLI::ExistingFile);
    palette->add_option("OUT", job.out, "8-bit BMP or PCX to write")->required()->check(notAnOption);
    palette->add_option("--kind", job.kind, "texture, icon, button, title or any")
        ->required()
        ->check(CLI::IsMember({"texture", "icon", "button", "title", "any"}));
    palette->add_flag("--dither", job.dither, "Floyd-Steinberg error diffusion");
    palette->add_option("--transparent", job.transparent, "Colour (#RRGGBB or R,G,B) that becomes colour 0");
    palette->add_option("--palette", job.paletteFile,
                        "8-bit BMP or PCX whose palette to use (default: the bundled TQLOWRES.PCX palette)")
        ->check(CLI::ExistingFile);
    // Zero is allowed because the OUTDIR and --preview forms use no subcommand.
    app.require_subcommand(0, 1);

    try {
        app.parse(argc, argv);
        // Thrown inside the try so that it is reported like CLI11's own errors. Without it a run
        // with no arguments would reach build with an empty folder name.
        if (!palette->parsed() && outDir.empty() && previewFile.empty())
            throw CLI::RequiredError("OUTDIR, --preview or palette");
        // The excludes above ties only OUTDIR and --preview together. Without this test, a folder
        // given before the subcommand would be silently ignored, since palette is tried first
        // below.
        if (palette->parsed() && (!outDir.empty() || !previewFile.empty()))
            throw CLI::ExcludesError("palette", "OUTDIR and --preview");
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a ParseError, so it must be caught first; here exit prints the
        // help and returns 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called only to print the message; its own code is dropped so that every bad argument
        // gives 2.
        app.exit(e);
        return 2;
    }
    try {
        if (palette->parsed()) convertPicture(job);
        else if (!previewFile.empty()) preview(previewFile);
        else build(outDir);
    } catch (const std::exception& e) {
        std::cerr << "vantorix-assets: " << e.what() << "\n";
        return 1;
    } catch (const vx::ProgramStop& s) {
        // ProgramStop carries its text in message, not what(), so it has its own handler with the
        // same output and status.
        std::cerr << "vantorix-assets: " << s.message << "\n";
        return 1;
    }
    return 0;
}
