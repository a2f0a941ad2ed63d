// A tiny program for the real-window smoke test.
//   window_smoke show         opens the window host with a known layer 0, prints
//                             "ready", then prints every key and every change of
//                             the pointer until Esc or close
//   window_smoke stop         reports a stop with the screen faded to black
//   window_smoke white SHOT.ppm X Y W H
//                             succeeds when the window shows white pixels
//   window_smoke check SHOT.ppm X Y W H
//                             checks a screenshot: the window at (X, Y), W x H,
//                             must show layer 0 at 4:3, nearest neighbour,
//                             letterboxed in black
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/text_screen.h"
#include "platform/window_host.h"

namespace {

constexpr int kBlockW = 16, kBlockH = 20;

int blockColour(int x, int y) { return 32 + ((x / kBlockW) * 7 + (y / kBlockH) * 3) % 216; }

void fillPattern(vx::Layer& l) {
    for (int y = 0; y < vx::kScreenHeight; ++y)
        for (int x = 0; x < vx::kScreenWidth; ++x) l[y * vx::kScreenWidth + x] = static_cast<uint8_t>(blockColour(x, y));
}

std::string describe(const std::string& k) {
    if (k == vx::kKeyEsc) return "esc";
    if (k == vx::kKeyEnter) return "enter";
    if (k == vx::kKeyBackspace) return "backspace";
    if (k == "\t") return "tab";
    if (k.size() == 2 && k[0] == '\0') {
        char code[8];
        std::snprintf(code, sizeof code, "ext %02x", static_cast<unsigned char>(k[1]));
        return code;
    }
    return k;
}

int show() {
    vx::WindowHost host;
    int error = host.init(3);
    if (error != 0) {
        std::cout << "init error " << error << std::endl;
        return 1;
    }
    host.graphicsMode();
    vx::Screen screen;
    host.show(screen);
    vx::setPalette(host, screen, vx::defaultPalette());
    fillPattern(screen.visible);
    for (int i = 0; i < 35; ++i) host.waitRetrace();  // half a second on screen
    std::cout << "ready" << std::endl;
    // Reports every key, and the pointer whenever it or a button changes.
    host.setMouse(160, 100);
    std::string last;
    for (;;) {
        std::string k = host.readKey();
        if (!k.empty()) std::cout << "key " << describe(k) << std::endl;
        if (k == vx::kKeyEsc) break;
        std::string mouse = "mouse " + std::to_string(host.mouseX()) + " " + std::to_string(host.mouseY()) + " " +
                            (host.mouseLeft() ? "1" : "0") + " " + (host.mouseRight() ? "1" : "0");
        if (mouse != last) std::cout << mouse << std::endl;
        last = mouse;
        host.waitRetrace();
    }
    host.textMode();
    host.shutdown();
    return 0;
}

// A stop while the screen is faded to black: the message must still be readable.
int stop() {
    vx::WindowHost host;
    if (host.init(3) != 0) return 1;
    vx::Screen screen;
    host.show(screen);
    host.graphicsMode();
    vx::setPalette(host, screen, vx::Palette{});
    vx::textPrint(screen, "Loading");
    std::cout << "stopping" << std::endl;
    host.reportStop(screen, "File not found");
    std::cout << "stopped" << std::endl;
    return 1;
}

// Pure white pixels of a screenshot inside the window at (x, y), w x h.
int countWhite(const char* file, int wx, int wy, int ww, int wh) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    if (magic != "P6" || maxval != 255 || !in.read(reinterpret_cast<char*>(rgb.data()), rgb.size())) return 1;
    long white = 0;
    for (int y = wy; y < wy + wh && y < h; ++y)
        for (int x = wx; x < wx + ww && x < w; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            white += p[0] == 255 && p[1] == 255 && p[2] == 255;
        }
    std::cout << white << " white pixels" << std::endl;
    return white > 0 ? 0 : 1;
}

int check(const char* file, int wx, int wy, int ww, int wh) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    if (magic != "P6" || maxval != 255 || !in.read(reinterpret_cast<char*>(rgb.data()), rgb.size())) {
        std::cout << "cannot read " << file << std::endl;
        return 1;
    }
    // The picture: the largest 4:3 rectangle centred in the window.
    int pw = ww, ph = ww * 3 / 4;
    if (ph > wh) {
        ph = wh;
        pw = wh * 4 / 3;
    }
    int px = wx + (ww - pw) / 2, py = wy + (wh - ph) / 2;
    vx::Palette pal = vx::defaultPalette();
    auto widen = [](int v) { return (v * 255 + 31) / 63; };
    long checked = 0, wrong = 0, bars = 0;
    for (int y = wy; y < wy + wh && y < h; ++y)
        for (int x = wx; x < wx + ww && x < w; ++x) {
            const uint8_t* got = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            if (x < px || x >= px + pw || y < py || y >= py + ph) {
                ++bars;
                if (got[0] || got[1] || got[2]) ++wrong;
                continue;
            }
            // Layer pixel under this screen pixel, sampled at the screen pixel's centre.
            double lx = (x - px + 0.5) * vx::kScreenWidth / pw, ly = (y - py + 0.5) * vx::kScreenHeight / ph;
            // Skip pixels within half a screen pixel of a block edge: only the blocks are checked.
            double ex = std::fmod(lx, kBlockW), ey = std::fmod(ly, kBlockH);
            double mx = 1.0 * vx::kScreenWidth / pw, my = 1.0 * vx::kScreenHeight / ph;
            if (ex < mx || ex > kBlockW - mx || ey < my || ey > kBlockH - my) continue;
            int c = blockColour(static_cast<int>(lx), static_cast<int>(ly));
            ++checked;
            if (got[0] != widen(pal[3 * c]) || got[1] != widen(pal[3 * c + 1]) || got[2] != widen(pal[3 * c + 2]))
                ++wrong;
        }
    std::cout << "picture " << pw << "x" << ph << " at " << px << "," << py << ": " << checked
              << " pixels checked, " << bars << " in the bars, " << wrong << " wrong" << std::endl;
    return wrong == 0 && checked > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "show") return show();
    if (mode == "stop") return stop();
    if (mode == "white" && argc == 7)
        return countWhite(argv[2], std::stoi(argv[3]), std::stoi(argv[4]), std::stoi(argv[5]), std::stoi(argv[6]));
    if (mode == "check" && argc == 7)
        return check(argv[2], std::stoi(argv[3]), std::stoi(argv[4]), std::stoi(argv[5]), std::stoi(argv[6]));
    std::cerr << "usage: window_smoke show | stop | check SHOT.ppm X Y W H | white SHOT.ppm X Y W H\n";
    return 2;
}
