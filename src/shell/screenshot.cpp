/*
 * Turns the game's screen into a picture of the window's size and saves it under a name made from
 * the time. saveScreenshot() runs the steps in order: it makes the folder, picks a free name, then
 * scales and writes. A failure returns an empty path with the reason in why.
 */
#include "shell/screenshot.h"

#include <cstdio>
#include <system_error>

#include "platform/palette.h"

namespace vx {

namespace fs = std::filesystem;

RgbaPicture windowPicture(const Screen& screen, int width, int height) {
    RgbaPicture p;
    if (width <= 0 || height <= 0) return p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<size_t>(width) * height * 4);
    uint8_t* out = p.rgba.data();
    for (int y = 0; y < height; ++y) {
        // Doubling both sides samples the pixel's centre in whole numbers. At twice the game's
        // height, y = 0 and 1 give row 0 and y = 2 gives row 1; the result stays below
        // kScreenHeight.
        const int row = static_cast<int>((2LL * y + 1) * kScreenHeight / (2LL * height));
        for (int x = 0; x < width; ++x) {
            const int column = static_cast<int>((2LL * x + 1) * kScreenWidth / (2LL * width));
            const int c = screen.visible[static_cast<size_t>(row) * kScreenWidth + column];
            *out++ = widenLevel(screen.palette[3 * c]);
            *out++ = widenLevel(screen.palette[3 * c + 1]);
            *out++ = widenLevel(screen.palette[3 * c + 2]);
            *out++ = 255;
        }
    }
    return p;
}

fs::path screenshotFolder(const char* xdgPictures, const std::string& stateFolder) {
    // An unset or relative path is passed over. The state folder may be empty too, which
    // saveScreenshot() refuses.
    if (xdgPictures && fs::path(xdgPictures).is_absolute()) return fs::path(xdgPictures) / "vantorix";
    return stateFolder;
}

fs::path screenshotName(const fs::path& folder, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path name = folder / ("vantorix-" + std::string(stamp) + ".png");
    std::error_code ec;
    // On an error exists() returns false, so the loop ends with the current name.
    for (int n = 2; fs::exists(name, ec); ++n) name = folder / ("vantorix-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return name;
}

fs::path saveScreenshot(const Screen& screen, int width, int height, const fs::path& folder, std::string& why) {
    if (folder.empty()) {
        why = "no folder for pictures (set XDG_PICTURES_DIR or HOME)";
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The error code is tested because create_directories also returns false when the folder is
    // already there.
    if (ec) {
        why = folder.string() + ": " + ec.message();
        return {};
    }
    const fs::path name = screenshotName(folder, std::time(nullptr));
    if (!writePngPicture(name.string(), windowPicture(screen, width, height), why)) return {};
    return name;
}

}  // namespace vx
