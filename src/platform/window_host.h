// The window host: SDL2 window showing layer 0 through the screen palette.
#pragma once

#include "platform/host.h"

namespace vx {

// How the window starts and behaves; the game's command line fills it.
struct WindowOptions {
    bool fullscreen = false;
    int width = 960, height = 720;  // the window's size before any resize
    // Pause the game while the window has lost the focus after having had it.
    bool focusPause = true;
};

class WindowHost : public Host {
public:
    explicit WindowHost(const WindowOptions& options = {});
    ~WindowHost() override;
    int init(int offscreenLayers) override;
    void shutdown() override;
    void reportStop(Screen& screen, const std::string& message) override;
    void graphicsMode() override;
    void textMode() override;
    void paletteChanged() override;
    bool tickPending() override;
    void waitRetrace() override;
    std::string readKey() override;
    std::string peekKey() override;
    std::string waitKey() override;
    bool mouseDetect() override;
    void mouseReset() override;
    void mouseHide() override;
    int mouseX() override;
    int mouseY() override;
    bool mouseLeft() override;
    bool mouseRight() override;
    void setMouse(int x, int y) override;

private:
    // Shows the shown screen's visible layer through its palette (nothing before show()).
    void present();

    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace vx
