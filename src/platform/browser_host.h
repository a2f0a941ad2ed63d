// The browser host (emscripten): layer 0 on a 320x200 canvas that the page
// scales to 4:3, the mouse through pointer lock, the keyboard from the page,
// time from the browser's clock. The game's blocking waits sleep through
// ASYNCIFY, handing the thread back to the browser.
#pragma once

#include <string>

#include "platform/host.h"

namespace vx {

class BrowserHost : public Host {
public:
    BrowserHost();
    ~BrowserHost() override;
    int init(int offscreenLayers) override;
    void shutdown() override;
    void reportStop(Screen& screen, const std::string& message) override;
    void explainStop(const std::string& cause) override;  // one line on stderr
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
    void mainLoopEntered() override;
    void frameCompleted() override;
    void loadSound(int sound, const std::string& name) override;
    void playSound(int sound, int voice, int pan, int gain) override;
    void stopVoice(int voice) override;

    // The page's "game ended" view, with the exit status and the message of a stop.
    void showEnded(int status);

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace vx
