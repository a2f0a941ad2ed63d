// Placeholders for platform operations not written yet; each is replaced by its real file.
#include <string>

#include "platform/angle.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/text_screen.h"
#include "platform/window_host.h"

namespace vx {

void setPalette(Host& host, const Palette& palette) {
    host.screenPalette = palette;
    host.paletteChanged();
}
void fadeToColour(Host&, int, int, int) {}
void fadeIn(Host& host, const Palette& palette) { setPalette(host, palette); }
Palette defaultPalette() { return Palette{}; }

const std::array<uint8_t, 8>& glyph(unsigned char) {
    static const std::array<uint8_t, 8> blank{};
    return blank;
}
void drawText(Layer&, int, int, std::string_view, int) {}

void textClear(Host& host) {
    host.layers[0].fill(0);
    host.textRow = 1;
    host.textColumn = 1;
}
void textLocate(Host& host, int row, int column) {
    host.textRow = row;
    host.textColumn = column;
}
void textColour(Host& host, int colour) { host.textColour = colour; }
void textPrint(Host& host, std::string_view text) { host.transcript += text; }
void textNewLine(Host& host) { host.transcript += '\n'; }
std::string textInput(Host& host) {
    std::string line;
    for (;;) {
        std::string k = host.waitKey();
        if (k == kKeyEnter) return line;
        line += k;
    }
}

ImageResult loadImage(const std::string&, Layer&, int, int, Palette&) { return {0, 0, 1}; }
int saveBmp(const std::string&, const Layer&, int, int, int, int, const Palette&) { return 1; }

WindowHost::WindowHost() = default;
WindowHost::~WindowHost() = default;
int WindowHost::init(int) { return 1; }
void WindowHost::shutdown() {}
void WindowHost::reportStop(const std::string&) {}
void WindowHost::graphicsMode() {}
void WindowHost::textMode() {}
void WindowHost::paletteChanged() {}
bool WindowHost::tickPending() { return true; }
void WindowHost::waitRetrace() {}
std::string WindowHost::readKey() { return ""; }
std::string WindowHost::peekKey() { return ""; }
std::string WindowHost::waitKey() { return ""; }
bool WindowHost::mouseDetect() { return false; }
void WindowHost::mouseReset() {}
void WindowHost::mouseHide() {}
int WindowHost::mouseX() { return 0; }
int WindowHost::mouseY() { return 0; }
bool WindowHost::mouseLeft() { return false; }
bool WindowHost::mouseRight() { return false; }
void WindowHost::setMouse(int, int) {}

}  // namespace vx
