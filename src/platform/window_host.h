// The window host: SDL2 window showing layer 0 through the screen palette.
#pragma once

#include "platform/host.h"
#include "platform/host_keys.h"
#include "platform/picture_options.h"
#include "platform/present_hook.h"
#include "platform/sound_mixer.h"

namespace vx {

// How the window starts and behaves; the game's command line fills it.
struct WindowOptions {
    bool fullscreen = false;
    int width = 960, height = 720;  // the window's size before any resize
    // Pause the game while the window has lost the focus after having had it.
    bool focusPause = true;
    SoundSettings sound;
    // The pointer's speed, the same at every window size (platform/pointer_speed.h).
    double mouseSensitivity = 1.0;
    PictureOptions picture;
    KeyBindings keys = defaultKeyBindings();
};

class WindowHost : public Host {
public:
    explicit WindowHost(const WindowOptions& options = {});
    ~WindowHost() override;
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
    const SoundSettings& soundSettings() const;

    // Changes that apply at once (the settings panel's). The window's size
    // counts while it is not full screen.
    void setWindowSize(int width, int height);
    void setFullscreen(bool on);
    bool fullscreen() const;
    void setPicture(const PictureOptions& picture);
    void setSound(const SoundSettings& sound);
    void setMouseSensitivity(double sensitivity);
    void setKeyBindings(const KeyBindings& keys);

    // The layer drawn over the picture at every presentation (none by default);
    // it must outlive the host's use of it.
    void setPresentHook(PresentHook* hook);

private:
    // Shows the shown screen's visible layer through its palette (nothing before show()).
    void present();
    // One tick query while the clock is held.
    bool heldTick();

    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace vx
