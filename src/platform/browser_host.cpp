// The browser host. Layer 0 is shown through the screen palette on a 320x200
// canvas, which the page scales to 4:3 with nearest neighbour. As in the window
// host the picture is shown at every emulated retrace (70 Hz) while the game
// waits, so text printed straight onto layer 0 is seen; it is handed to the
// canvas only when it changed. Every wait sleeps (emscripten_sleep, through
// ASYNCIFY) until the next tick or retrace: the browser runs its event handlers
// meanwhile, and they fill the key queue and move the pointer.
#include "platform/browser_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/browser_keys.h"
#include "platform/host_input.h"
#include "platform/palette.h"
#include "platform/sound_mixer.h"
#include "platform/text_screen.h"
#include "platform/tick_timer.h"

// The page side (web/page.js) keeps its part under Module.vx; these calls are
// harmless on a page without it.
EM_JS(void, vx_js_present, (const uint8_t* rgba, int firstRow, int endRow), {
    if (Module.vx) Module.vx.present(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4), firstRow, endRow);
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
EM_ASYNC_JS(void, vx_js_frame_done, (double frames), {
    if (Module.vx) await Module.vx.frameDone(frames);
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

namespace vx {

namespace {

const char* const kCanvas = "#canvas";

// A file of the working directory as last seen: size and modification time.
using FileStamp = std::pair<std::uintmax_t, std::filesystem::file_time_type>;

std::map<std::string, FileStamp> listWorkingDirectory() {
    namespace fs = std::filesystem;
    std::map<std::string, FileStamp> files;
    std::error_code ec;
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e1, e2;
        if (!it->is_regular_file(e1)) continue;
        files[it->path().filename().string()] = {it->file_size(e1), it->last_write_time(e2)};
    }
    return files;
}

}  // namespace

struct BrowserHost::Impl {
    bool started = false;
    bool closed = true;
    SoundMixer mixer;
    bool inMainLoop = false, inKeyWait = false;
    KeyBuffer keys;
    MouseButtons mouse;
    Pointer pointer;

    PeriodicTimer tick{steadyClock(), kTickNumerator, kTickDenominator};
    PeriodicTimer retrace{steadyClock(), kRetraceNumerator, kRetraceDenominator};

    Layer shownLayer{};
    Palette shownPalette{};
    bool stale = true;
    std::vector<uint8_t> rgba = std::vector<uint8_t>(kLayerSize * 4);

    double frames = 0;
    // Screenshots: the game writes them into the working directory after a typed
    // name; each new or rewritten file is offered as a download.
    bool lineEnded = false;
    std::map<std::string, FileStamp> knownFiles;
    std::string stopMessage;

    bool unseen(const Screen* screen) const {
        return screen && (stale || screen->visible != shownLayer || screen->palette != shownPalette);
    }

    // Puts the screen's 320x200 indices through its palette onto the canvas: the
    // one place that reads the picture. Only the rows that changed are handed
    // over when the palette stayed, so the browser redraws only those (text
    // printed on layer 0 between frames costs a few rows, not a picture).
    void present(const Screen* screen) {
        if (closed || !unseen(screen)) return;
        const Layer& layer = screen->visible;
        const Palette& palette = screen->palette;
        int first = 0, last = kScreenHeight;  // the rows to hand over: first .. last-1
        if (!stale && palette == shownPalette) {
            auto row = [&](const Layer& l, int y) { return l.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth; };
            auto same = [&](int y) { return std::equal(row(layer, y), row(layer, y + 1), row(shownLayer, y)); };
            while (first < last && same(first)) ++first;
            while (last > first && same(last - 1)) --last;
        }
        shownLayer = layer;
        shownPalette = palette;
        stale = false;
        std::array<uint32_t, 256> lut{};
        for (size_t i = 0; i < 256; ++i)  // bytes R, G, B, A in memory order
            lut[i] = widenLevel(palette[3 * i]) | widenLevel(palette[3 * i + 1]) << 8 |
                     widenLevel(palette[3 * i + 2]) << 16 | 0xffu << 24;
        const size_t end = static_cast<size_t>(last) * kScreenWidth;
        for (size_t p = static_cast<size_t>(first) * kScreenWidth; p < end; ++p) {
            const uint32_t c = lut[layer[p]];
            for (size_t b = 0; b < 4; ++b) rgba[4 * p + b] = static_cast<uint8_t>(c >> (8 * b));
        }
        vx_js_present(rgba.data(), first, last);
    }

    // Sleeps until the clock reaches deadline; a hidden page sleeps until it is
    // shown again (the game pauses, and does not catch up afterwards).
    void sleepUntil(int64_t deadline) {
        if (vx_js_hidden()) {
            mixer.setHeld(true);  // a hidden page is silent
            vx_js_wait_visible();
            mixer.setHeld(false);
            stale = true;
            return;
        }
        const int64_t wait = deadline - tick.now();
        if (wait <= 0) return;
        emscripten_sleep(static_cast<unsigned>(std::min<int64_t>((wait + 999999) / 1000000, 1000)));
    }

    void keyDown(const EmscriptenKeyboardEvent& e, bool& handled) {
        DomKeyResult r = mapDomKey({e.key, e.code, e.ctrlKey != 0, e.altKey != 0, e.metaKey != 0});
        handled = r.action != DomKeyAction::None && !r.browserToo;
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
    }

    void mouseButton(const EmscriptenMouseEvent& e, bool down) {
        if (e.button != 0 && e.button != 2) return;
        // The pointer lock, once granted, is told by onPointerLock.
        if (mouse.button(e.button == 0 ? MouseButtons::Left : MouseButtons::Right, down))
            emscripten_request_pointerlock(kCanvas, EM_TRUE);
    }

    // Motion in page pixels, turned into game pixels by the size the canvas has on
    // the page (the whole of it is the 4:3 picture).
    void mouseMove(const EmscriptenMouseEvent& e) {
        if (!mouse.captured()) return;
        double w = 0, h = 0;
        if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
        if (w <= 0 || h <= 0) return;
        pointer.move(e.movementX * static_cast<double>(kScreenWidth) / w,
                     e.movementY * static_cast<double>(kScreenHeight) / h);
    }

    void offerNewFiles() {
        auto now = listWorkingDirectory();
        for (const auto& [name, stamp] : now) {
            auto was = knownFiles.find(name);
            if (was == knownFiles.end() || was->second != stamp) vx_js_offer_file(name.c_str());
        }
        knownFiles = std::move(now);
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
    static EM_BOOL onPointerLock(int, const EmscriptenPointerlockChangeEvent* e, void* user) {
        static_cast<Impl*>(user)->mouse.setCaptured(e->isActive != 0);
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
    m.started = true;
    m.closed = false;
    m.mixer.open(kSoundVoices);  // without Web Audio the game plays on silently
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
    m.mixer.close();
    m.started = false;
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
    if (m.retrace.pending()) m.present(shown_);
    if (m.tick.pending()) return true;
    // Wake at the next retrace only when it has something new to show.
    m.sleepUntil(m.unseen(shown_) ? std::min(m.tick.nextBoundaryAfterNow(), m.retrace.nextBoundaryAfterNow())
                        : m.tick.nextBoundaryAfterNow());
    if (m.retrace.pending()) m.present(shown_);
    return m.tick.pending();
}

void BrowserHost::waitRetrace() {
    Impl& m = *impl_;
    if (m.closed) return;
    const int64_t start = m.retrace.nextBoundaryAfterNow();
    while (m.retrace.now() < start) m.sleepUntil(start);
    m.retrace.pending();
    m.present(shown_);
}

std::string BrowserHost::readKey() {
    Impl& m = *impl_;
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
        m.sleepUntil(m.retrace.nextBoundaryAfterNow());
    }
}

bool BrowserHost::mouseDetect() { return impl_->started; }

void BrowserHost::mouseReset() { impl_->pointer.set(kPointerCentreX, kPointerCentreY); }

// The host draws no pointer of its own (the game draws its cursor sprite); the
// page hides the browser's over the canvas.
void BrowserHost::mouseHide() {}

int BrowserHost::mouseX() { return impl_->pointer.x; }
int BrowserHost::mouseY() { return impl_->pointer.y; }
bool BrowserHost::mouseLeft() { return impl_->mouse.left(); }
bool BrowserHost::mouseRight() { return impl_->mouse.right(); }

void BrowserHost::setMouse(int x, int y) { impl_->pointer.set(x, y); }

void BrowserHost::loadSound(int sound, const std::string& name) { impl_->mixer.load(sound, name); }
void BrowserHost::playSound(int sound, int voice, int pan, int gain) { impl_->mixer.play(sound, voice, pan, gain); }
void BrowserHost::stopVoice(int voice) { impl_->mixer.stop(voice); }

void BrowserHost::mainLoopEntered() {
    Impl& m = *impl_;
    m.inMainLoop = true;
    m.knownFiles = listWorkingDirectory();
    m.lineEnded = false;
    vx_js_frame_done(m.frames);
}

// The page counts frames; a test page may hold the game here until it has given
// its input for the next frame.
void BrowserHost::frameCompleted() {
    Impl& m = *impl_;
    // The frame's picture has just been copied onto layer 0 (inside the retrace it
    // waited for): show it now rather than at the next retrace.
    m.present(shown_);
    if (m.lineEnded) {
        m.lineEnded = false;
        m.offerNewFiles();
    }
    m.frames += 1;
    vx_js_frame_done(m.frames);
}

void BrowserHost::showEnded(int status) { vx_js_ended(status, impl_->stopMessage.c_str()); }

}  // namespace vx
