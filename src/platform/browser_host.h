// The browser host (emscripten): layer 0 scaled onto a 4:3 canvas of the
// page's own pixels, the mouse through pointer lock, the keyboard from the page,
// time from the browser's clock. The game's blocking waits sleep through
// ASYNCIFY, handing the thread back to the browser.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"
#include "platform/host_keys.h"
#include "platform/picture_options.h"
#include "platform/present_hook.h"
#include "platform/sound_mixer.h"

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

    // The player's settings that apply in a browser, at any time: the sound, how
    // far the pointer goes for a hand motion (1.0: a motion the canvas's width
    // crosses the picture) and full screen (the browser's own, which may refuse
    // outside a key press or click).
    void setSoundSettings(const SoundSettings& sound);
    void setMouseSensitivity(double sensitivity);
    const SoundSettings& soundSettings() const;
    void setFullscreen(bool on);
    bool fullscreen() const;
    // The picture's filter on the canvas (its integer scaling is the window's),
    // and the keys of the layer above, bound as in the window.
    void setPicture(const PictureOptions& picture);
    void setKeyBindings(const KeyBindings& keys);

    // Where the shell's panels save files (Save recording as..., F12 pictures):
    // each new one is offered as a download when the panel closes.
    static constexpr const char* kSavedFolder = "/saved";

    // The layer drawn over each picture at the canvas's own resolution (the
    // shell, with the overlay), told the same as in the window.
    void setPresentHook(PresentHook* hook);

    // The page's "game ended" view, with the exit status and the message of a stop.
    void showEnded(int status);

    // Layer 0 as last shown, 320x200 RGBA without the layer above, of the host
    // whose Impl is at impl (the page's tests read it).
    static const uint8_t* pictureOf(void* impl);
    // The sounds its mixer started so far, the voices sounding now, and whether the mixer holds them.
    static double soundsStartedOf(void* impl);
    static bool soundHeldOf(void* impl);
    static int soundPlayingOf(void* impl);
    static const SoundSettings& soundSettingsOf(void* impl);

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace vx
