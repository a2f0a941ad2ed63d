// The window host: SDL2 window showing layer 0 through the screen palette.
#pragma once

#include "platform/host.h"

namespace vx {

class WindowHost : public Host {
public:
    WindowHost();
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
