// The browser host. Layer 0 is shown through the screen palette on the page's
// canvas, whose pixels the page keeps at its size on the screen (4:3, in device
// pixels): the host scales the picture with nearest neighbour, as the window
// host does, and the layer above (the shell and the overlay) draws over it at
// that resolution. As in the window host the picture is shown at every
// emulated retrace (70 Hz) while the game waits, so text printed straight onto
// layer 0 is seen; it is handed to the canvas only when it changed. Every wait sleeps (emscripten_sleep, through
// ASYNCIFY) until the next tick or retrace: the browser runs its event handlers
// meanwhile, and they fill the key queue and move the pointer.
#include "platform/browser_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/browser_keys.h"
#include "platform/gamepad.h"
#include "platform/host_input.h"
#include "platform/pad_input.h"
#include "platform/palette.h"
#include "platform/picture_scale.h"
#include "platform/sound_mixer.h"
#include "platform/text_screen.h"
#include "platform/tick_timer.h"
#include "platform/wheel_zoom.h"

// The page side (web/page.js) keeps its part under Module.vx; these calls are
// harmless on a page without it.
EM_JS(void, vx_js_present, (const uint32_t* rgba, int width, int height, int firstRow, int endRow), {
    if (Module.vx) Module.vx.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, firstRow, endRow);
});
EM_JS(void, vx_js_panel_mode, (int on), {
    if (Module.vx) Module.vx.panelMode(on !== 0);
});
EM_JS(void, vx_js_expose_picture, (const void* host), {
    if (!Module.vx) return;
    Module.vx.picture = () => HEAPU8.slice(_vx_browser_picture(host), _vx_browser_picture(host) + 320 * 200 * 4);
    // The sounds the mixer started on the device, and whether it holds them now.
    Module.vx.sound = () => ({ started: _vx_browser_sounds_started(host), held: _vx_browser_sound_held(host) !== 0,
                               playing: _vx_browser_sound_playing(host),
                               mute: _vx_browser_sound_volume(host) < 0, volume: Math.abs(_vx_browser_sound_volume(host)) - 1 });
});
EM_JS(int, vx_js_hidden, (), { return document.hidden ? 1 : 0; });
EM_ASYNC_JS(void, vx_js_wait_visible, (), {
    await new Promise(resolve => {
        if (!document.hidden) return resolve();
        const onChange = () => {
            if (document.hidden) return;
            document.removeEventListener('visibilitychange', onChange);
            resolve();
        };
        document.addEventListener('visibilitychange', onChange);
    });
});
// A frame done is told at once; only a page that holds the game (a test's
// ?hold) makes it wait, through the asynchronous call.
EM_JS(int, vx_js_frame_done, (double frames), { return Module.vx && Module.vx.frameDone(frames) ? 1 : 0; });
EM_ASYNC_JS(void, vx_js_frame_held, (), {
    if (Module.vx) await Module.vx.frameHeld();
});
// The page's audio runs only while the game sounds: a suspended context costs
// the browser nothing. Before the player's first click or key the browser may
// refuse to run it; SDL's own listeners start it then.
EM_JS(void, vx_js_audio_run, (int on), {
    const a = Module.SDL2 && Module.SDL2.audioContext;
    if (!a) return;
    if (on && a.state === 'suspended') a.resume().catch(() => {});
    if (!on && a.state === 'running') a.suspend().catch(() => {});
});
// Sleeps until the page sees input (it calls Module.vx.wake) or ms pass.
EM_ASYNC_JS(void, vx_js_rest, (int ms), {
    await new Promise(resolve => {
        let timer = 0;
        const done = () => {
            clearTimeout(timer);
            if (Module.vx) Module.vx.wake = null;
            resolve();
        };
        timer = setTimeout(done, ms);
        // Woken a task later, once the event's own handlers (the host's) have run.
        if (Module.vx) Module.vx.wake = () => setTimeout(done, 0);
    });
});
EM_JS(void, vx_js_offer_file, (const char* path), {
    if (Module.vx) Module.vx.offerFile(UTF8ToString(path));
});
EM_JS(void, vx_js_ended, (int status, const char* message), {
    if (Module.vx) Module.vx.ended(status, UTF8ToString(message));
});
EM_JS(void, vx_js_exit_pointer_lock, (), {
    if (document.pointerLockElement) document.exitPointerLock();
});
EM_JS(void, vx_js_toggle_fullscreen, (), {
    if (Module.vx) Module.vx.toggleFullscreen();
});
EM_JS(void, vx_js_set_fullscreen, (int on), {
    if (Module.vx && (document.fullscreenElement !== null) !== (on !== 0)) Module.vx.toggleFullscreen();
});
EM_JS(int, vx_js_fullscreen, (), { return document.fullscreenElement ? 1 : 0; });

namespace vx {

namespace {

const char* const kCanvas = "#canvas";

// A file of the working directory as last seen: size and modification time.
using FileStamp = std::pair<std::uintmax_t, std::filesystem::file_time_type>;

std::map<std::string, FileStamp> listFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, FileStamp> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e1, e2;
        if (!it->is_regular_file(e1)) continue;
        files[it->path().filename().string()] = {it->file_size(e1), it->last_write_time(e2)};
    }
    return files;
}

// The pad buttons the game uses, by their number in the Gamepad API's standard
// mapping.
struct PadButtonAt {
    int index;
    PadButton pad;
};
constexpr PadButtonAt kPadButtons[] = {
    {0, PadButton::A},           {1, PadButton::B},          {2, PadButton::X},
    {3, PadButton::Y},           {4, PadButton::LeftShoulder}, {5, PadButton::RightShoulder},
    {8, PadButton::Back},        {9, PadButton::Start},      {12, PadButton::DpadUp},
    {13, PadButton::DpadDown},   {14, PadButton::DpadLeft},  {15, PadButton::DpadRight},
};

}  // namespace

struct BrowserHost::Impl {
    bool started = false;
    bool closed = true;
    SoundMixer mixer;
    bool inMainLoop = false, inKeyWait = false;
    KeyBuffer keys;
    MouseButtons mouse;
    Pointer pointer;
    WheelZoom wheel;  // the pad's shoulders zoom through it

    // Every pad connected drives the one pad, as in the window. The browser has
    // no events for buttons and sticks: the pads are read at the end of each
    // main-loop frame, and at each wait while no frame runs (a key wait, a
    // menu, the clock held), and only while one is connected.
    Gamepad pad;
    int padsConnected = 0;
    std::array<bool, static_cast<size_t>(PadButton::Count)> padDown{};

    bool framesRun() const { return inMainLoop && !inKeyWait && !panelMode && !clockHeld(); }

    void readPads() {
        if (padsConnected <= 0 || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
        std::array<bool, static_cast<size_t>(PadButton::Count)> down{};
        std::array<double, static_cast<size_t>(PadAxis::Count)> axes{};
        const int n = emscripten_get_num_gamepads();
        for (int i = 0; i < n; ++i) {
            EmscriptenGamepadEvent s{};
            if (emscripten_get_gamepad_status(i, &s) != EMSCRIPTEN_RESULT_SUCCESS || !s.connected) continue;
            // Without the standard mapping the numbers name other buttons on each pad.
            if (std::string_view(s.mapping) != "standard") continue;
            for (const PadButtonAt& b : kPadButtons)
                if (b.index < s.numButtons && s.digitalButton[b.index]) down[static_cast<size_t>(b.pad)] = true;
            for (int k = 0; k < std::min(s.numAxes, static_cast<int>(axes.size())); ++k)
                if (std::abs(s.axis[k]) > std::abs(axes[static_cast<size_t>(k)])) axes[static_cast<size_t>(k)] = s.axis[k];
        }
        GamepadActions a;
        for (size_t b = 0; b < down.size(); ++b) {
            if (down[b] == padDown[b]) continue;
            padDown[b] = down[b];
            pad.button(static_cast<PadButton>(b), down[b], a, panelMode);
        }
        for (size_t k = 0; k < axes.size(); ++k) pad.axis(static_cast<PadAxis>(k), axes[k]);
        padActions(a);
    }

    void padActions(GamepadActions& a) {
        applyPadActions(a, {hook, keys, wheel, inMainLoop, inKeyWait, mouse.right() || touch.right || pad.right()});
        sync();
    }

    void padConnected(bool on) {
        padsConnected = std::max(0, padsConnected + (on ? 1 : -1));
        if (padsConnected > 0) return;
        pad.released();
        padDown.fill(false);
    }

    // The browser finds a pad only while the page listens for one, and it
    // looks for pads many times a second for as long as it does. So the page
    // listens while no frame runs (the start-up screens, the menus, pause, the
    // help) and while a pad is connected: a pad pressed there is found and
    // plays on; idle play without a pad costs the browser nothing.
    bool padListening = false;
    void listenForPads() {
        const bool want = started && (!framesRun() || padsConnected > 0);
        if (want == padListening) return;
        padListening = want;
        void* u = want ? this : nullptr;
        auto cb = want ? onPad : nullptr;
        emscripten_set_gamepadconnected_callback(u, EM_TRUE, cb);
        emscripten_set_gamepaddisconnected_callback(u, EM_TRUE, cb);
    }

    // The audio runs while a voice sounds and, in play, for kAudioGraceFrames
    // after, so that a battle's sounds do not start and stop it at every shot.
    static constexpr int kAudioGraceFrames = 18;
    int audioRunning = -1;  // as last asked: -1 before the first ask
    int silentFrames = 0;
    void runAudio(bool on) {
        if (!mixer.opened() || audioRunning == (on ? 1 : 0)) return;
        audioRunning = on ? 1 : 0;
        vx_js_audio_run(on ? 1 : 0);
    }
    void syncAudio() {
        if (mixer.held()) return runAudio(false);
        if (mixer.playing() > 0) {
            silentFrames = 0;
            return runAudio(true);
        }
        if (!framesRun() || silentFrames >= kAudioGraceFrames) runAudio(false);
    }

    PeriodicTimer tick{steadyClock(), kTickNumerator, kTickDenominator};
    PeriodicTimer retrace{steadyClock(), kRetraceNumerator, kRetraceDenominator};
    std::optional<int64_t> retraceTaken;  // a retrace tickPending slept to, for waitRetrace

    Layer shownLayer{};
    Palette shownPalette{};
    bool stale = true;
    int canvasW = 0, canvasH = 0;  // the canvas's pixels as last drawn
    std::vector<uint32_t> pixels;  // RGBA bytes in memory order: the canvas, the layer above drawn over the picture
    DrawnRows overlayRows;         // the rows the layer above drew on when last drawn
    PictureScaler scaler;
    PictureOptions pictureOptions;  // its filter (the canvas is the 4:3 picture: no integer scaling)
    KeyBindings bindings = defaultKeyBindings();
    std::vector<uint8_t> gamePicture;  // layer 0 as shown, 320x200 RGBA, for the page's tests

    // The layer above the picture, and what it is told.
    PresentHook* hook = nullptr;
    bool panelMode = false;
    bool hidden = false;
    ClockRate rate{};

    // The page has the focus whenever it is seen; a hidden page is held by sleepUntil.
    HostStatus status() const { return {mouse.captured(), true, false}; }
    void tellStatus() {
        if (hook) hook->statusChanged(status());
    }
    // While the layer above holds the clock (pause, help, a menu) no tick reaches the game.
    bool clockHeld() const { return hook && hook->holdsClock(); }

    // A panel of the layer above takes the input: the mouse is let go and the
    // page's pointer shows over the canvas while it does.
    void syncPanelMode() {
        const bool want = hook && hook->takesInput();
        if (want == panelMode) return;
        panelMode = want;
        if (want) {
            vx_js_exit_pointer_lock();
            mouse.setCaptured(false);
        } else {
            offerNewFiles(kSavedFolder, savedFiles);  // what a panel saved (a recording)
        }
        vx_js_panel_mode(want ? 1 : 0);
        stale = true;
    }

    // The clock runs at the rate the layer above asks for: both timers start
    // again from now at their new period.
    void syncClockRate() {
        setClockRate(hook ? hook->clockRate() : ClockRate{}, rate, tick, retrace);
    }

    // What the layer above asks for, after each event and before each wait.
    void sync() {
        touchTime();
        syncPanelMode();
        syncClockRate();
        // Sound stands still whenever the game's clock does, and on a hidden page.
        mixer.setHeld(hidden || clockHeld());
        syncAudio();
        listenForPads();
    }


    double frames = 0;
    double sensitivity = 1.0;

    // Touch: one finger points where it touches; a tap is a left click, a drag
    // the selection box, a still press of kLongPress the right button. Two
    // fingers moved up and down are the right-button drag (the zoom). A button
    // a touch let go stays down for kTouchReleaseFrames frames more, so the game
    // sees even the shortest tap.
    static constexpr int64_t kLongPress = 500'000'000;
    static constexpr double kTouchSlop = 3;  // game pixels a finger may wander and still tap
    static constexpr int kTouchReleaseFrames = 2;
    struct TouchState {
        int fingers = 0;
        bool left = false, right = false;
        bool dragging = false, twoFingers = false;
        int releaseLeftIn = 0, releaseRightIn = 0;  // frames until the button goes up
        int64_t downAt = 0;
        double startX = 0, startY = 0;  // game pixels
        double pairY = 0;               // the two fingers' mean page y
        bool pendingMove = false;       // a drag's pointer waits for the press to be seen
        int moveX = 0, moveY = 0;
    } touch;

    bool toGame(double pageX, double pageY, double& gx, double& gy) const {
        double w = 0, h = 0;
        if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 || h <= 0)
            return false;
        gx = std::clamp(pageX * kScreenWidth / w, 0.0, kScreenWidth - 1.0);
        gy = std::clamp(pageY * kScreenHeight / h, 0.0, kScreenHeight - 1.0);
        return true;
    }

    void touchEvent(const EmscriptenTouchEvent& e, int type) {
        int down = 0;
        double sumY = 0, x = 0, y = 0;
        for (int i = 0; i < e.numTouches; ++i) {
            const EmscriptenTouchPoint& t = e.touches[i];
            const bool gone = t.isChanged && (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL);
            if (gone) continue;
            ++down;
            sumY += t.targetY;
            if (down == 1) {
                x = t.targetX;
                y = t.targetY;
            }
        }
        double gx = 0, gy = 0;
        if (panelMode) {
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART && down >= 1 && toGame(x, y, gx, gy)) {
                int w = 0, h = 0;
                if (canvasSize(w, h)) hook->panelPointer(static_cast<int>(gx * w / kScreenWidth),
                                                         static_cast<int>(gy * h / kScreenHeight), true);
            }
            touch.fingers = down;
            sync();
            return;
        }
        if (down >= 2) {
            // Two fingers: the right-button drag, moved by their mean height.
            const double meanY = sumY / down;
            if (!touch.twoFingers) {
                touch.twoFingers = true;
                touch.left = false;
                touch.dragging = false;
                touch.right = true;
                touch.releaseRightIn = 0;
                touch.pairY = meanY;
            } else {
                double cw = 0, ch = 0;
                if (emscripten_get_element_css_size(kCanvas, &cw, &ch) == EMSCRIPTEN_RESULT_SUCCESS && ch > 0)
                    pointer.move(0, (meanY - touch.pairY) * kScreenHeight / ch);
                touch.pairY = meanY;
            }
        } else if (down == 1 && !touch.twoFingers && toGame(x, y, gx, gy)) {
            if (touch.fingers == 0) {
                touch = TouchState{};
                touch.downAt = tick.now();
                touch.startX = gx;
                touch.startY = gy;
                pointer.set(static_cast<int>(gx), static_cast<int>(gy));
            } else if (!touch.right && !touch.dragging &&
                       std::hypot(gx - touch.startX, gy - touch.startY) > kTouchSlop) {
                // A drag: the press where it began, then the pointer follows the finger.
                touch.dragging = true;
                touch.left = true;
                pointer.set(static_cast<int>(touch.startX), static_cast<int>(touch.startY));
                touch.pendingMove = true;
            }
            if (touch.dragging || touch.right) {
                touch.moveX = static_cast<int>(gx);
                touch.moveY = static_cast<int>(gy);
                if (!touch.pendingMove && touch.dragging) pointer.set(touch.moveX, touch.moveY);
            }
        }
        if (down == 0 && touch.fingers > 0) {
            if (touch.twoFingers || touch.right) touch.releaseRightIn = kTouchReleaseFrames;
            if (!touch.twoFingers && !touch.right) {
                touch.left = true;  // a tap, or the end of a drag
                touch.releaseLeftIn = kTouchReleaseFrames;
            }
            touch.twoFingers = false;
        }
        touch.fingers = down;
        sync();
    }

    // At each wait: a still finger held long enough is the right button.
    void touchTime() {
        if (touch.fingers == 1 && !touch.dragging && !touch.right && !touch.twoFingers &&
            tick.now() - touch.downAt >= kLongPress)
            touch.right = true;
    }

    void touchFrame() {
        if (touch.pendingMove) {
            touch.pendingMove = false;
            pointer.set(touch.moveX, touch.moveY);
        }
        if (touch.releaseLeftIn > 0 && --touch.releaseLeftIn == 0) touch.left = false;
        if (touch.releaseRightIn > 0 && --touch.releaseRightIn == 0) touch.right = false;
    }
    // A game replayed at full speed never waits: the browser gets the thread back
    // for its events and drawing at least this often all the same.
    static constexpr int64_t kYieldNanoseconds = 100'000'000;
    int64_t lastYield = 0;
    void yieldNow() {
        if (tick.now() - lastYield < kYieldNanoseconds) return;
        emscripten_sleep(0);
        lastYield = tick.now();
    }
    // Screenshots: the game writes them into the working directory after a typed
    // name; each new or rewritten file is offered as a download.
    bool lineEnded = false;
    std::map<std::string, FileStamp> knownFiles, savedFiles;
    std::string stopMessage;

    static bool canvasSize(int& w, int& h) {
        return emscripten_get_canvas_element_size(kCanvas, &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w > 0 && h > 0;
    }

    bool unseen(const Screen* screen) {
        if (!screen) return false;
        int w = 0, h = 0;
        const bool resized = canvasSize(w, h) && (w != canvasW || h != canvasH);
        return stale || resized || (hook && hook->redrawWanted()) || screen->visible != shownLayer ||
               screen->palette != shownPalette;
    }

    // Puts the screen's 320x200 indices through its palette onto the canvas,
    // scaled, with the layer above (the shell and the overlay) drawn over it:
    // the one place that reads the picture. Only what changed is done and
    // handed over. The game rows that changed are scaled again; the layer above
    // is drawn again when it asks to be, or when those rows cross what it drew
    // last, after the picture under what it drew is scaled again; the canvas is
    // given the rows written. So text printed on layer 0 between frames costs a
    // few rows, not a picture.
    void present(const Screen* screen) {
        if (closed || !screen) return;
        int w = 0, h = 0;
        if (!canvasSize(w, h)) return;
        const bool resized = w != canvasW || h != canvasH;
        const bool hookRedraw = hook && hook->redrawWanted();
        const Layer& layer = screen->visible;
        const Palette& palette = screen->palette;
        if (!stale && !resized && !hookRedraw && layer == shownLayer && palette == shownPalette) return;
        const bool whole = stale || resized || palette != shownPalette;
        int first = 0, last = kScreenHeight;  // the game rows that changed: first .. last-1
        if (!whole) {
            auto row = [&](const Layer& l, int y) { return l.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth; };
            auto same = [&](int y) { return std::equal(row(layer, y), row(layer, y + 1), row(shownLayer, y)); };
            while (first < last && same(first)) ++first;
            while (last > first && same(last - 1)) --last;
        }
        shownLayer = layer;
        shownPalette = palette;
        stale = false;
        if (resized) {
            canvasW = w;
            canvasH = h;
            pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
            overlayRows = {};
        }
        std::array<uint32_t, 256> lut{};
        for (size_t i = 0; i < 256; ++i)  // bytes R, G, B, A in memory order
            lut[i] = widenLevel(palette[3 * i]) | widenLevel(palette[3 * i + 1]) << 8 |
                     widenLevel(palette[3 * i + 2]) << 16 | 0xffu << 24;
        const ScaledPicture canvasPicture{pixels.data(), w, h, w, 0x7f7f7fu, 0xffu << 24};
        DrawnRows written;  // the canvas rows written
        if (first < last) {
            const auto [top, end] = scaler.draw(layer, lut, canvasPicture, pictureOptions.filter, first, last);
            written.add(top, end - 1);
        }
        const bool crosses = written.top < overlayRows.end && overlayRows.top < written.end;
        if (hook && (hookRedraw || whole || crosses)) {
            if (overlayRows.top < overlayRows.end) {
                const auto [top, end] =
                    scaler.draw(layer, lut, canvasPicture, pictureOptions.filter,
                                PictureScaler::gameRowAt(overlayRows.top, h),
                                PictureScaler::gameRowAt(overlayRows.end - 1, h) + 1);
                written.add(top, end - 1);
            }
            overlayRows = {};
            WindowCanvas canvas;
            canvas.pixels = pixels.data();
            canvas.width = w;
            canvas.height = h;
            canvas.pitch = w;
            canvas.shiftR = 0;
            canvas.shiftG = 8;
            canvas.shiftB = 16;
            canvas.opaque = 0xffu << 24;
            canvas.drawn = &overlayRows;
            hook->drawOver(canvas);
            overlayRows.top = std::max(overlayRows.top, 0);
            overlayRows.end = std::min(overlayRows.end, h);
            written.add(overlayRows.top, overlayRows.end - 1);
        }
        if (written.top < written.end) vx_js_present(pixels.data(), w, h, written.top, written.end);
    }

    // Layer 0 as last shown, through its palette, without the layer above.
    const uint8_t* picture() {
        gamePicture.resize(kLayerSize * 4);
        for (size_t p = 0; p < kLayerSize; ++p)
            for (size_t c = 0; c < 3; ++c) gamePicture[4 * p + c] = widenLevel(shownPalette[3 * shownLayer[p] + c]);
        for (size_t p = 0; p < kLayerSize; ++p) gamePicture[4 * p + 3] = 255;
        return gamePicture.data();
    }

    // A wait at rest: the game waits for a key, holds its clock or a panel of
    // the layer above takes the input, and the screen shows all there is. Then
    // nothing on it moves without input, and the wait sleeps until the page
    // sees input (or kRestMilliseconds pass) rather than retrace by retrace: a
    // still menu or a paused game costs the browser next to nothing. Not while
    // a pad is connected (the browser gives no events for it) or a finger is
    // down (a long press becomes the right button with time).
    static constexpr int kRestMilliseconds = 250;
    bool mayRest(const Screen* screen) { return padsConnected == 0 && touch.fingers == 0 && !unseen(screen); }

    // Sleeps until the clock reaches deadline, or at rest (see mayRest) until
    // input comes; a hidden page sleeps until it is shown again (the game
    // pauses, and does not catch up afterwards).
    void sleepUntil(int64_t deadline, bool atRest = false) {
        if (!framesRun()) readPads();
        if (vx_js_hidden()) {
            hidden = true;
            mixer.setHeld(true);  // a hidden page is silent
            runAudio(false);
            vx_js_wait_visible();
            hidden = false;
            sync();
            stale = true;
            return;
        }
        if (atRest) {
            vx_js_rest(kRestMilliseconds);
            lastYield = tick.now();
            return;
        }
        const int64_t wait = deadline - tick.now();
        if (wait <= 0) return;
        lastYield = tick.now() + wait;
        emscripten_sleep(static_cast<unsigned>(std::min<int64_t>((wait + 999999) / 1000000, 1000)));
    }

    // F1, F2, F3, Pause, F10 and the rest of the layer's keys are seen by the
    // layer above at every press; while one of its panels takes the input, the
    // keys drive the panel and the game gets none.
    void keyDown(const EmscriptenKeyboardEvent& e, bool& handled) {
        const DomKey key{e.key, e.code, e.ctrlKey != 0, e.altKey != 0, e.metaKey != 0};
        DomKeyResult r = mapDomKey(key);
        const std::optional<HostKey> hostKey = domHostKey(key, bindings);
        sync();
        // A key the settings panel waits for to bind is that and nothing else.
        const std::optional<BindableKey> bindable = domBindableKey(key);
        if (panelMode && bindable && !e.repeat && hook->panelBindableKey(*bindable)) {
            handled = true;
            sync();
            return;
        }
        // The arrows move in a panel, whatever Down is bound to.
        if (hook && hostKey && !e.repeat && !(panelMode && key.code == "ArrowDown")) {
            hook->keyPressed(*hostKey);
            // The layer above saves its pictures there at once.
            if (*hostKey == HostKey::Screenshot) offerNewFiles(kSavedFolder, savedFiles);
        }
        if (panelMode) {
            const std::optional<PanelKey> panelKey = domPanelKey(key);
            if (panelKey) hook->panelKey(*panelKey);
            // Typed text goes to a panel that takes it (a name to save under).
            const bool typed = !panelKey && r.action == DomKeyAction::Keystroke && r.keystroke.size() == 1 &&
                               r.keystroke[0] >= 32 && r.keystroke[0] <= 126;
            if (typed) hook->panelText(r.keystroke);
            if (r.action == DomKeyAction::ToggleFullscreen && !e.repeat) vx_js_toggle_fullscreen();
            handled = hostKey || panelKey || typed || r.action == DomKeyAction::ToggleFullscreen;
            sync();
            return;
        }
        handled = (r.action != DomKeyAction::None && !r.browserToo) || hostKey;
        // M, - and = are the sound's keys while the game runs, as in the window.
        if (r.action == DomKeyAction::Keystroke && !e.repeat && inMainLoop && !inKeyWait) {
            if (r.keystroke == "m" || r.keystroke == "M") mixer.toggleMute();
            if (r.keystroke == "-") mixer.changeVolume(-kVolumeStep);
            if (r.keystroke == "=" || r.keystroke == "+") mixer.changeVolume(kVolumeStep);
        }
        switch (r.action) {
        case DomKeyAction::Keystroke:
            if (!(e.repeat && keys.dropsRepeat())) keys.push(r.keystroke);
            break;
        case DomKeyAction::ToggleFullscreen:
            if (!e.repeat) vx_js_toggle_fullscreen();
            break;
        case DomKeyAction::ReleaseMouse: vx_js_exit_pointer_lock(); break;
        case DomKeyAction::None: break;
        }
        sync();
    }

    // A panel gets the pointer in canvas pixels.
    void panelPointer(const EmscriptenMouseEvent& e, bool click) {
        double cw = 0, ch = 0;
        if (emscripten_get_element_css_size(kCanvas, &cw, &ch) != EMSCRIPTEN_RESULT_SUCCESS || cw <= 0 || ch <= 0) return;
        int w = 0, h = 0;
        if (!canvasSize(w, h)) return;
        hook->panelPointer(static_cast<int>(e.targetX * w / cw), static_cast<int>(e.targetY * h / ch), click);
        sync();
    }

    void mouseButton(const EmscriptenMouseEvent& e, bool down) {
        if (e.button != 0 && e.button != 2) return;
        sync();
        if (panelMode) {
            if (down) panelPointer(e, e.button == 0);
            return;
        }
        // The pointer lock, once granted, is told by onPointerLock.
        if (mouse.button(e.button == 0 ? MouseButtons::Left : MouseButtons::Right, down))
            emscripten_request_pointerlock(kCanvas, EM_TRUE);
    }

    // Motion in page pixels, turned into game pixels by the size the canvas has on
    // the page (the whole of it is the 4:3 picture).
    void mouseMove(const EmscriptenMouseEvent& e) {
        if (panelMode) {
            panelPointer(e, false);
            return;
        }
        if (!mouse.captured()) return;
        double w = 0, h = 0;
        if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
        if (w <= 0 || h <= 0) return;
        pointer.move(e.movementX * sensitivity * static_cast<double>(kScreenWidth) / w,
                     e.movementY * sensitivity * static_cast<double>(kScreenHeight) / h);
    }

    void captureChanged(bool on) {
        mouse.setCaptured(on);
        tellStatus();
    }

    // The files of folder that are new or rewritten since known, each offered
    // as a download; known follows.
    static void offerNewFiles(const std::string& folder, std::map<std::string, FileStamp>& known) {
        auto now = listFolder(folder);
        for (const auto& [name, stamp] : now) {
            auto was = known.find(name);
            if (was == known.end() || was->second != stamp) vx_js_offer_file((folder + "/" + name).c_str());
        }
        known = std::move(now);
    }

    std::string take() {
        std::string k = keys.take();
        if (k == kKeyEnter) lineEnded = true;
        return k;
    }

    // The page's event handlers, run while the game sleeps.
    static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
        bool handled = false;
        static_cast<Impl*>(user)->keyDown(*e, handled);
        return handled ? EM_TRUE : EM_FALSE;  // true: the browser does not act on the key too
    }
    static EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* e, void* user) {
        static_cast<Impl*>(user)->mouseButton(*e, true);
        return EM_TRUE;
    }
    static EM_BOOL onMouseUp(int, const EmscriptenMouseEvent* e, void* user) {
        static_cast<Impl*>(user)->mouseButton(*e, false);
        return EM_TRUE;
    }
    static EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
        static_cast<Impl*>(user)->mouseMove(*e);
        return EM_FALSE;
    }
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        static_cast<Impl*>(user)->touchEvent(*e, type);
        return EM_TRUE;  // no mouse events made up from the touch, no scrolling
    }
    static EM_BOOL onPointerLock(int, const EmscriptenPointerlockChangeEvent* e, void* user) {
        static_cast<Impl*>(user)->captureChanged(e->isActive != 0);
        return EM_FALSE;
    }
    static EM_BOOL onPad(int type, const EmscriptenGamepadEvent*, void* user) {
        static_cast<Impl*>(user)->padConnected(type == EMSCRIPTEN_EVENT_GAMEPADCONNECTED);
        return EM_FALSE;
    }
};

BrowserHost::BrowserHost() : impl_(new Impl) {}

BrowserHost::~BrowserHost() {
    shutdown();
    delete impl_;
}

int BrowserHost::init(int offscreenLayers) {
    if (offscreenLayers < 0 || offscreenLayers > 3) return 5;  // a Screen has three off-screen layers
    Impl& m = *impl_;
    void* u = &m;
    if (emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, u, EM_TRUE, Impl::onKeyDown) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        emscripten_set_mousedown_callback(kCanvas, u, EM_TRUE, Impl::onMouseDown) != EMSCRIPTEN_RESULT_SUCCESS ||
        emscripten_set_mouseup_callback(kCanvas, u, EM_TRUE, Impl::onMouseUp) != EMSCRIPTEN_RESULT_SUCCESS ||
        emscripten_set_mousemove_callback(kCanvas, u, EM_TRUE, Impl::onMouseMove) != EMSCRIPTEN_RESULT_SUCCESS ||
        emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, u, EM_TRUE, Impl::onPointerLock) !=
            EMSCRIPTEN_RESULT_SUCCESS)
        return 1;
    // Touch is there on touch devices only; without it the page plays by mouse.
    emscripten_set_touchstart_callback(kCanvas, u, EM_TRUE, Impl::onTouch);
    emscripten_set_touchmove_callback(kCanvas, u, EM_TRUE, Impl::onTouch);
    emscripten_set_touchend_callback(kCanvas, u, EM_TRUE, Impl::onTouch);
    emscripten_set_touchcancel_callback(kCanvas, u, EM_TRUE, Impl::onTouch);
    m.started = true;
    m.closed = false;
    m.stale = true;
    vx_js_expose_picture(&m);
    m.mixer.open(kSoundVoices);  // without Web Audio the game plays on silently
    // Pads too, while they may be used: a browser without the Gamepad API plays on without them.
    m.listenForPads();
    return 0;
}

void BrowserHost::shutdown() {
    Impl& m = *impl_;
    if (!m.started) return;
    vx_js_exit_pointer_lock();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    m.started = false;
    m.listenForPads();
    m.mixer.close();
    m.closed = true;
}

// As the window host: the message on stderr (the browser's console), and on the
// text screen in white until a key is pressed.
void BrowserHost::explainStop(const std::string& cause) { std::cerr << "vantorix: " << cause << '\n'; }

void BrowserHost::reportStop(Screen& screen, const std::string& message) {
    std::cerr << message << '\n';
    Impl& m = *impl_;
    m.stopMessage = message;
    if (m.closed) return;
    show(screen);
    const bool whiteIsBlack = screen.palette[45] == 0 && screen.palette[46] == 0 && screen.palette[47] == 0;
    if (whiteIsBlack) setPalette(*this, screen, defaultPalette());
    vx::textColour(screen, 15);
    if (screen.text.column != 1) textNewLine(screen);
    textPrint(screen, message);
    textNewLine(screen);
    m.present(shown_);
    waitKey();
}

void BrowserHost::graphicsMode() {
    impl_->stale = true;
    impl_->present(shown_);
}

void BrowserHost::textMode() { vx_js_exit_pointer_lock(); }

void BrowserHost::paletteChanged() { impl_->present(shown_); }

bool BrowserHost::tickPending() {
    Impl& m = *impl_;
    if (m.closed) return true;
    m.sync();
    if (m.retrace.pending()) m.present(shown_);
    if (m.clockHeld()) {
        // Held: each call sleeps until the next retrace and says no. The tick
        // boundaries that pass meanwhile count as one.
        m.sleepUntil(m.retrace.nextBoundaryAfterNow(), m.mayRest(shown_));
        m.sync();
        if (m.retrace.pending()) m.present(shown_);
        return false;
    }
    if (m.tick.pending()) return true;
    // What the game put on the screen before it waits shows now, rather than at
    // a retrace of its own: each wake-up costs the browser a turn of the game's
    // whole stack. (present hands over nothing when nothing changed.)
    m.present(shown_);
    // After the tick the game waits for the next retrace: one sleep, to the
    // first retrace at or after the tick, serves both, and waitRetrace takes it.
    const int64_t retraceAt = m.retrace.firstBoundaryFrom(m.tick.nextBoundaryAfterNow());
    m.sleepUntil(retraceAt);
    if (m.retrace.pending()) m.present(shown_);
    if (!m.tick.pending()) return false;
    if (m.retrace.now() >= retraceAt) m.retraceTaken = retraceAt;
    return true;
}

void BrowserHost::waitRetrace() {
    Impl& m = *impl_;
    if (m.closed) return;
    m.sync();
    // The retrace tickPending slept to, while no later one has begun, is the one waited for.
    const std::optional<int64_t> taken = std::exchange(m.retraceTaken, std::nullopt);
    if (!taken || m.retrace.firstBoundaryFrom(*taken + 1) <= m.retrace.now()) {
        const int64_t start = m.retrace.nextBoundaryAfterNow();
        // A panel's own loop paces itself by the retrace: at rest it waits for input.
        while (m.retrace.now() < start) m.sleepUntil(start, m.panelMode && m.mayRest(shown_));
    }
    m.retrace.pending();
    m.present(shown_);
}

std::string BrowserHost::readKey() {
    Impl& m = *impl_;
    m.yieldNow();
    m.sync();
    if (m.retrace.pending()) m.present(shown_);
    return m.take();
}

std::string BrowserHost::peekKey() { return impl_->keys.peek(); }

std::string BrowserHost::waitKey() {
    Impl& m = *impl_;
    m.inKeyWait = true;
    for (;;) {
        std::string k = readKey();
        if (!k.empty()) {
            m.inKeyWait = false;
            return k;
        }
        m.sleepUntil(m.retrace.nextBoundaryAfterNow(), m.mayRest(shown_));
    }
}

bool BrowserHost::mouseDetect() { return impl_->started; }

void BrowserHost::mouseReset() { impl_->pointer.set(kPointerCentreX, kPointerCentreY); }

// The host draws no pointer of its own (the game draws its cursor sprite); the
// page hides the browser's over the canvas.
void BrowserHost::mouseHide() {}

int BrowserHost::mouseX() { return impl_->pointer.x; }
int BrowserHost::mouseY() { return impl_->pointer.y; }
bool BrowserHost::mouseLeft() { return impl_->mouse.left() || impl_->touch.left || impl_->pad.left(); }
bool BrowserHost::mouseRight() {
    return impl_->mouse.right() || impl_->touch.right || impl_->pad.right() || impl_->wheel.right();
}

void BrowserHost::setMouse(int x, int y) { impl_->pointer.set(x, y); }

void BrowserHost::loadSound(int sound, const std::string& name) { impl_->mixer.load(sound, name); }
void BrowserHost::playSound(int sound, int voice, int pan, int gain) {
    impl_->mixer.play(sound, voice, pan, gain);
    impl_->syncAudio();
}
void BrowserHost::stopVoice(int voice) { impl_->mixer.stop(voice); }

void BrowserHost::setSoundSettings(const SoundSettings& sound) { impl_->mixer.setSettings(sound); }
void BrowserHost::setFullscreen(bool on) { vx_js_set_fullscreen(on ? 1 : 0); }
bool BrowserHost::fullscreen() const { return vx_js_fullscreen() != 0; }
void BrowserHost::setMouseSensitivity(double sensitivity) { impl_->sensitivity = sensitivity; }
void BrowserHost::setPicture(const PictureOptions& picture) {
    impl_->pictureOptions = picture;
    impl_->stale = true;
}
void BrowserHost::setKeyBindings(const KeyBindings& keys) { impl_->bindings = keys; }
const SoundSettings& BrowserHost::soundSettings() const { return impl_->mixer.settings(); }

void BrowserHost::setPresentHook(PresentHook* hook) {
    impl_->hook = hook;
    impl_->stale = true;
    impl_->tellStatus();
}

void BrowserHost::mainLoopEntered() {
    Impl& m = *impl_;
    m.inMainLoop = true;
    m.wheel.mainLoopEntered();
    if (m.hook) m.hook->mainLoopEntered();
    m.knownFiles = listFolder(".");
    m.lineEnded = false;
    if (vx_js_frame_done(m.frames)) vx_js_frame_held();
}

// The page counts frames; a test page may hold the game here until it has given
// its input for the next frame.
void BrowserHost::frameCompleted() {
    impl_->touchFrame();
    Impl& m = *impl_;
    if (m.mixer.playing() == 0) ++m.silentFrames;
    m.readPads();
    GamepadActions pad;
    m.pad.frameCompleted(m.pointer.x, m.pointer.y, pad);
    m.padActions(pad);
    m.wheel.frameCompleted(m.pointer.x, m.pointer.y);
    if (m.hook) m.hook->frameCompleted();
    if (m.lineEnded) {
        m.lineEnded = false;
        m.offerNewFiles(".", m.knownFiles);
    }
    m.frames += 1;
    // The frame's picture has just been copied onto layer 0. It goes to the
    // canvas when the next frame starts to wait for its tick, together with what
    // that frame prints straight onto layer 0 (the follow flag), about a
    // millisecond later: one picture handed over a frame, not two. A game the
    // page holds here shows its frame while it waits.
    if (vx_js_frame_done(m.frames)) {
        m.present(shown_);
        vx_js_frame_held();
    }
}

const uint8_t* BrowserHost::pictureOf(void* impl) { return static_cast<Impl*>(impl)->picture(); }
double BrowserHost::soundsStartedOf(void* impl) { return static_cast<double>(static_cast<Impl*>(impl)->mixer.started()); }
bool BrowserHost::soundHeldOf(void* impl) { return static_cast<Impl*>(impl)->mixer.held(); }
int BrowserHost::soundPlayingOf(void* impl) { return static_cast<Impl*>(impl)->mixer.playing(); }
const SoundSettings& BrowserHost::soundSettingsOf(void* impl) { return static_cast<Impl*>(impl)->mixer.settings(); }

void BrowserHost::showEnded(int status) { vx_js_ended(status, impl_->stopMessage.c_str()); }

}  // namespace vx

// The page's tests read the game's own picture (without the layer above) and
// the mixer's record here.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* vx_browser_picture(void* host) {
    return vx::BrowserHost::pictureOf(host);
}
extern "C" EMSCRIPTEN_KEEPALIVE double vx_browser_sounds_started(void* host) {
    return vx::BrowserHost::soundsStartedOf(host);
}
extern "C" EMSCRIPTEN_KEEPALIVE int vx_browser_sound_held(void* host) { return vx::BrowserHost::soundHeldOf(host) ? 1 : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE int vx_browser_sound_playing(void* host) { return vx::BrowserHost::soundPlayingOf(host); }
// The volume plus one, negative while muted.
extern "C" EMSCRIPTEN_KEEPALIVE int vx_browser_sound_volume(void* host) {
    const vx::SoundSettings& s = vx::BrowserHost::soundSettingsOf(host);
    return s.mute ? -(s.volume + 1) : s.volume + 1;
}
