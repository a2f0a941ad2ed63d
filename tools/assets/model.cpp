/*
 * Parses a model text file into triangles, writes those as the game's geometry text, and draws
 * them as textured triangles on a layer. Reading resolves named vertices, scaling, mirroring and
 * texture coordinates at once, so a Model holds only finished faces and the other two functions
 * need no lookups. Drawing rotates, sorts by depth and projects on each call and leaves the model
 * unchanged. Faults in the text end in an exception that gives the path and line.
 */
#include "model.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "base/angles.h"
#include "core/game.h"
#include "base/numbers.h"

namespace vxa {

namespace {

[[noreturn]] void fail(const std::string& path, int line, const std::string& what) {
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// Texture coordinates projected from the plane the face lies closest to,
// scaled, and shifted so the face starts just inside the texture.
void projectTexture(Face& f, int texScale) {
    // The cross product of two edges gives the face's normal; only the sizes of its components
    // matter here. The products are taken in 64 bits so that large coordinates do not overflow.
    const Vec3 a = f.v[0], b = f.v[1], c = f.v[2];
    const int64_t ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const int64_t wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
    const int64_t nx = std::abs(uy * wz - uz * wy), ny = std::abs(uz * wx - ux * wz), nz = std::abs(ux * wy - uy * wx);
    std::array<int, 3> s{}, t{};
    for (int k = 0; k < 3; ++k) {
        const Vec3& p = f.v[k];
        // Drops the axis the normal points along most, which distorts the texture least. Ties go
        // to y first and then x, so a face with no area is projected from above.
        if (ny >= nx && ny >= nz) {
            s[k] = p.x, t[k] = -p.z;
        } else if (nx >= nz) {
            s[k] = -p.z, t[k] = p.y;
        } else {
            s[k] = p.x, t[k] = p.y;
        }
        s[k] = s[k] * texScale / 100;
        t[k] = t[k] * texScale / 100;
    }
    // Works on s and t separately, so a long thin face may be squeezed in one direction only.
    // Values from -40 to 78 have span 118: they shift to 0..118, shrink to 0..59 and end at 2..61,
    // inside a 64-pixel texture. Spans up to 59 are only shifted.
    auto fit = [](std::array<int, 3>& c) {
        const int lo = *std::min_element(c.begin(), c.end()), hi = *std::max_element(c.begin(), c.end());
        const int span = hi - lo;
        for (int& v : c) {
            v -= lo;
            if (span > 59) v = v * 59 / span;
            v += 2;
        }
    };
    fit(s);
    fit(t);
    f.u = s;
    f.t = t;
}

}  // namespace

// Lines take effect in order: a vertex must stand above the faces that use it, and scale and
// texscale apply only to the lines after them. A repeated vertex name replaces the earlier one for
// later faces.
Model readModel(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Model m;
    std::map<std::string, Vec3> vertices;
    int texScale = 100;
    int scale = 100;
    std::string text;
    int lineNo = 0;
    // A leading '-' asks for the mirror image of a vertex: with "tip" at x = 20, "-tip" gives x =
    // -20.
    auto vertex = [&](const std::string& name, int line) {
        const bool mirrored = !name.empty() && name[0] == '-';
        auto it = vertices.find(mirrored ? name.substr(1) : name);
        if (it == vertices.end()) fail(path, line, "no vertex " + name);
        Vec3 v = it->second;
        if (mirrored) v.x = -v.x;
        return v;
    };
    while (std::getline(in, text)) {
        ++lineNo;
        const std::size_t hashAt = text.find('#');
        if (hashAt != std::string::npos) text.erase(hashAt);
        std::istringstream words(text);
        std::string kind;
        if (!(words >> kind)) continue;
        if (kind == "model") {
            words >> m.name;
        } else if (kind == "texscale") {
            if (!(words >> texScale) || texScale <= 0) fail(path, lineNo, "bad texscale");
        } else if (kind == "scale") {
            if (!(words >> scale) || scale <= 0) fail(path, lineNo, "bad scale");
        } else if (kind == "v") {
            std::string name;
            Vec3 v;
            if (!(words >> name >> v.x >> v.y >> v.z)) fail(path, lineNo, "vertex needs a name and x y z");
            // The scale is a percentage, and division drops the fraction toward zero: 15 at scale
            // 50 becomes 7, and -15 becomes -7, so mirrored parts stay symmetrical.
            v = {v.x * scale / 100, v.y * scale / 100, v.z * scale / 100};
            vertices[name] = v;
        } else if (kind == "f" || kind == "fm") {
            std::string a, b, c;
            Face f;
            if (!(words >> a >> b >> c >> f.texture)) fail(path, lineNo, "face needs three vertices and a texture");
            f.v = {vertex(a, lineNo), vertex(b, lineNo), vertex(c, lineNo)};
            std::array<int, 6> uv{};
            // Counts the numbers that could be read, so that a partly filled list of one to five
            // is refused rather than padded with zeros.
            int given = 0;
            while (given < 6 && words >> uv[given]) ++given;
            if (given == 6) {
                for (int k = 0; k < 3; ++k) f.u[k] = uv[2 * k], f.t[k] = uv[2 * k + 1];
            } else if (given == 0) {
                projectTexture(f, texScale);
            } else {
                fail(path, lineNo, "give all six texture coordinates or none");
            }
            m.faces.push_back(f);
            if (kind == "fm") {
                // Copied after the texture coordinates are set, so both sides carry the same ones.
                // The vertex order is kept, which reverses the winding of the mirrored face.
                Face mirror = f;
                for (Vec3& v : mirror.v) v.x = -v.x;
                m.faces.push_back(mirror);
            }
        } else {
            fail(path, lineNo, "unknown line kind " + kind);
        }
    }
    // Mirrored faces count too: an fm line uses two of the 30.
    if (m.faces.empty() || m.faces.size() > 30) fail(path, lineNo, "a model has 1 to 30 faces");
    return m;
}

std::string geometryText(const Model& m) {
    std::string s = std::to_string(m.faces.size()) + "\r\n";
    for (const Face& f : m.faces) {
        // The 17 items are nine coordinates, three column and row pairs, the texture number and a
        // closing 0.
        std::vector<int> items;
        for (const Vec3& v : f.v) items.insert(items.end(), {v.x, v.y, v.z});
        for (int k = 0; k < 3; ++k) items.insert(items.end(), {f.u[k], f.t[k]});
        items.push_back(f.texture);
        items.push_back(0);
        for (std::size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + std::to_string(items[i]);
        s += "\r\n";
    }
    return s;
}

void drawModel(const vx::Game& g, vx::Layer& layer, const Model& m, const std::vector<vx::Sprite>& textures,
               const View& view) {
    struct Placed {
        std::array<vx::Point16, 3> p;
        int depth;
        std::size_t face;
    };
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < m.faces.size(); ++i) {
        Placed pl{};
        int sum = 0;
        for (int k = 0; k < 3; ++k) {
            const Vec3& v = m.faces[i].v[k];
            // Coordinates are cut to 16 bits for the game's rotation, so models must stay within
            // that range. Pitch is a second call so that it tilts the model after it has been
            // turned.
            vx::Point16 w = vx::rotatePoint(g.cosTable, static_cast<int16_t>(v.x), static_cast<int16_t>(v.y),
                                            static_cast<int16_t>(v.z), 0, static_cast<int16_t>(view.heading), 0);
            w = vx::rotatePoint(g.cosTable, w, static_cast<int16_t>(view.pitch), 0, 0);
            pl.p[k] = w;
            sum += w.z;
        }
        // The sum of three depths orders faces just as their average would, without a division.
        pl.depth = sum;
        pl.face = i;
        placed.push_back(pl);
    }
    // Larger z is farther away. The stable sort keeps equal faces in file order, so the picture is
    // the same on every run.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    for (const Placed& pl : placed) {
        const Face& f = m.faces[pl.face];
        std::array<vx::TexVertex, 3> tv{};
        for (int k = 0; k < 3; ++k) {
            // Keeps the divisor positive for a vertex level with the eye or behind it. With scale
            // and distance both 400, x = 100 at z = 0 lands 100 pixels from cx.
            const int d = std::max(1, pl.p[k].z + view.distance);
            tv[k].x = view.cx + static_cast<int>(vx::roundHalfEven(static_cast<double>(pl.p[k].x) * view.scale / d));
            tv[k].y = view.cy + static_cast<int>(vx::roundHalfEven(static_cast<double>(pl.p[k].y) * view.scale / d));
            tv[k].u = f.u[k];
            tv[k].v = f.t[k];
        }
        // Texture 13 is drawn with texture 1. Faces whose number has no sprite, 0 included, are
        // skipped.
        const int tex = f.texture == 13 ? 1 : f.texture;
        if (tex < 1 || tex >= static_cast<int>(textures.size())) continue;
        vx::drawTexturedTriangle(layer, tv[0], tv[1], tv[2], textures[tex]);
    }
}

}  // namespace vxa
