// The window host: layer 0 is video memory, shown through the screen palette at
// every emulated retrace (70 Hz), also while the game waits for a tick or a key.
// 320x200 is shown at 4:3 (each pixel 1.2 times as high as wide), nearest
// neighbour, letterboxed. Every wait sleeps until the next tick or retrace (or an
// event), so a waiting game uses next to no processor time.
#include "platform/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "platform/gamepad.h"
#include "platform/host_input.h"
#include "platform/orderly_exit.h"
#include "platform/pad_input.h"
#include "platform/palette.h"
#include "platform/picture_scale.h"
#include "platform/pointer_speed.h"
#include "platform/text_screen.h"
#include "platform/tick_timer.h"
#include "platform/wheel_zoom.h"

namespace vx {

namespace {

const char* const kTitleCaptured = "Vantorix";
const char* const kTitleReleased = "Vantorix - click in the window to capture the mouse (Ctrl+F10 releases it)";
const char* const kTitleKeyWait = "Vantorix - press any key";

// The largest 4:3 rectangle centred in a w x h area; with integer scaling the
// largest whole multiple of 320x200 (at least 1x, cut by the window if need be).
SDL_Rect pictureRect(int w, int h, bool integer) {
    if (integer) {
        const int k = std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
        const int pw = std::min(w, k * kScreenWidth), ph = std::min(h, k * kScreenHeight);
        return {(w - pw) / 2, (h - ph) / 2, pw, ph};
    }
    int pw = w, ph = w * 3 / 4;
    if (ph > h) {
        ph = h;
        pw = h * 4 / 3;
    }
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

// SDL numbers its scan codes as USB usages, which the PC key table is keyed by.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_SPACE == 44 && SDL_SCANCODE_F1 == 58 &&
              SDL_SCANCODE_UP == 82 && SDL_SCANCODE_NONUSBACKSLASH == 100);

// The keys the layer's keys can be bound to, in BindableKey order.
constexpr SDL_Scancode kBindable[kBindableKeyCount] = {
    SDL_SCANCODE_F1,  SDL_SCANCODE_F2,   SDL_SCANCODE_F3,     SDL_SCANCODE_F4,     SDL_SCANCODE_F5,
    SDL_SCANCODE_F6,  SDL_SCANCODE_F7,   SDL_SCANCODE_F8,     SDL_SCANCODE_F9,     SDL_SCANCODE_F10,
    SDL_SCANCODE_F11, SDL_SCANCODE_F12,  SDL_SCANCODE_HOME,   SDL_SCANCODE_END,    SDL_SCANCODE_INSERT,
    SDL_SCANCODE_DELETE, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_PAUSE, SDL_SCANCODE_DOWN,
};

std::optional<BindableKey> bindableKey(SDL_Scancode scan) {
    for (int i = 0; i < kBindableKeyCount; ++i)
        if (kBindable[i] == scan) return static_cast<BindableKey>(i);
    return std::nullopt;
}

// The pad buttons and sticks the game uses, as SDL's game controller names them.
struct PadButtonOf {
    SDL_GameControllerButton sdl;
    PadButton pad;
};
constexpr PadButtonOf kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};

}  // namespace

struct WindowHost::Impl {
    SDL_Window* window = nullptr;
    bool sdlStarted = false;
    bool closed = false;  // the window was closed, or the host shut down
    WindowOptions options;
    KeyBuffer keys;
    MouseButtons mouse;
    Pointer pointer;
    WheelZoom wheel;
    // Game controllers come and go while the game runs; all of them drive the one pad.
    Gamepad pad;
    std::vector<SDL_GameController*> controllers;

    SoundMixer mixer;
    bool inMainLoop = false, inKeyWait = false;

    PeriodicTimer tick{steadyClock(), kTickNumerator, kTickDenominator};
    PeriodicTimer retrace{steadyClock(), kRetraceNumerator, kRetraceDenominator};

    // What the window shows now, to present only when something changed.
    Layer shownLayer{};
    Palette shownPalette{};
    bool stale = true;
    int surfaceW = 0, surfaceH = 0;
    PictureScaler scaler;

    bool live() const { return window && !closed; }

    // The layer above the picture, and what it is told.
    PresentHook* hook = nullptr;
    bool focused = false, hadFocus = false;

    HostStatus status() const {
        return {mouse.captured(), focused, options.focusPause && hadFocus && !focused};
    }
    void tellStatus() {
        if (hook) hook->statusChanged(status());
    }
    // No tick reaches the game while the focus is gone (after having been there)
    // or while the layer above holds the clock (pause, help).
    bool clockHeld() const { return status().focusPaused || (hook && hook->holdsClock()); }

    void focusEvent(Uint8 event) {
        if (event != SDL_WINDOWEVENT_FOCUS_GAINED && event != SDL_WINDOWEVENT_FOCUS_LOST) return;
        focused = event == SDL_WINDOWEVENT_FOCUS_GAINED;
        hadFocus = hadFocus || focused;
        stale = true;
        tellStatus();
    }

    // The layer's keys (F1 help, F2, F3, Pause, F10 menu... as bound) belong
    // to the layer above, which sees every press here; what the game gets for
    // the same press is keyDown's business. With Ctrl, F10 releases the mouse
    // and the menu key does nothing.
    void hookKey(const SDL_KeyboardEvent& k) {
        if (!hook || k.repeat) return;
        const std::optional<BindableKey> key = bindableKey(k.keysym.scancode);
        if (!key) return;
        const std::optional<HostKey> action = actionOf(options.keys, *key);
        if (!action || (*action == HostKey::Menu && (k.keysym.mod & KMOD_CTRL))) return;
        hook->keyPressed(*action);
    }

    // A panel of the layer above takes the input: the mouse is let go and the
    // desktop's pointer shows over the window while it does.
    bool panelMode = false;
    void syncPanelMode() {
        const bool want = hook && hook->takesInput();
        if (want == panelMode || !window) return;
        panelMode = want;
        if (want) {
            setCaptured(false);
            pending.clear();
            pad.released();  // the pad drives the panel now: nothing stays held for the game
        }
        SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
        stale = true;
    }

    // The events a panel takes; false for those handled as ever (focus, close,
    // resize). Keys and clicks never reach the game meanwhile.
    bool panelEvent(const SDL_Event& e) {
        switch (e.type) {
            case SDL_TEXTINPUT:
            case SDL_TEXTEDITING:
            case SDL_MOUSEBUTTONUP:
                return true;
            case SDL_KEYDOWN: {
                const SDL_Keycode sym = e.key.keysym.sym;
                if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) return false;
                const std::optional<BindableKey> bindable = bindableKey(e.key.keysym.scancode);
                if (bindable && !e.key.repeat && hook->panelBindableKey(*bindable)) return true;
                // The arrows move in the panel, whatever Down is bound to.
                if (e.key.keysym.scancode != SDL_SCANCODE_DOWN) hookKey(e.key);
                switch (sym) {
                    case SDLK_UP: hook->panelKey(PanelKey::Up); break;
                    case SDLK_DOWN: hook->panelKey(PanelKey::Down); break;
                    case SDLK_LEFT: hook->panelKey(PanelKey::Left); break;
                    case SDLK_RIGHT: hook->panelKey(PanelKey::Right); break;
                    case SDLK_TAB: hook->panelKey(PanelKey::Down); break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER: hook->panelKey(PanelKey::Enter); break;
                    case SDLK_ESCAPE: hook->panelKey(PanelKey::Back); break;
                    case SDLK_BACKSPACE: hook->panelKey(PanelKey::Erase); break;
                    default: break;
                }
                return true;
            }
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN: {
                int w = 0, h = 0;
                SDL_GetWindowSize(window, &w, &h);
                const SDL_Rect r = pictureRect(w, h, options.picture.integerScaling);
                const bool click = e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT;
                const int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
                const int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
                hook->panelPointer(x - r.x, y - r.y, click);
                return true;
            }
            default:
                return false;
        }
    }

    // The clock runs at the rate the layer above asks for: both timers start
    // again from now at their new period.
    ClockRate rate{};
    void syncClockRate() {
        setClockRate(hook ? hook->clockRate() : ClockRate{}, rate, tick, retrace);
    }

    // M mutes or unmutes, - and = (+) turn the volume down and up, while the
    // game runs; the keys reach the game as well, which ignores them. While the
    // game waits for typed keys (its start-up waits, a screenshot's name) they
    // are only typed.
    void soundKey(const SDL_KeyboardEvent& k) {
        if (k.repeat || !inMainLoop || inKeyWait || (k.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) return;
        switch (k.keysym.scancode) {
            case SDL_SCANCODE_M: mixer.toggleMute(); break;
            case SDL_SCANCODE_MINUS:
            case SDL_SCANCODE_KP_MINUS: mixer.changeVolume(-kVolumeStep); break;
            case SDL_SCANCODE_EQUALS:
            case SDL_SCANCODE_KP_PLUS: mixer.changeVolume(kVolumeStep); break;
            default: break;
        }
    }

    void setCaptured(bool on) {
        if (!window) return;
        mouse.setCaptured(on);
        SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
        showTitle();
        tellStatus();
    }

    // While the game waits for a key the title says so.
    void showTitle() {
        if (window)
            SDL_SetWindowTitle(window, inKeyWait ? kTitleKeyWait : mouse.captured() ? kTitleCaptured : kTitleReleased);
    }

    void movePointer(int xrel, int yrel) {
        pointer.move(xrel * pointerStepX(options.mouseSensitivity), yrel * pointerStepY(options.mouseSensitivity));
    }

    // A key press gives a keystroke of its own (Esc, Enter, Backspace, Tab, the
    // characterless keys as character 0 and the PC scan code) or waits in pending
    // for the text SDL sends after it: printable ASCII text is the keystroke; with
    // other text (a letter outside ASCII) or none (Ctrl with a letter) the press
    // gives pending, character 0 and its scan code. Modifier keys alone give nothing.
    std::string pending;
    // A repeat the key buffer drops takes the text it brings with it.
    bool dropText = false;

    void flushPending() {
        if (!pending.empty()) keys.push(pending);
        pending.clear();
    }

    void keyDown(const SDL_KeyboardEvent& k) {
        dropText = false;
        SDL_Keycode sym = k.keysym.sym;
        Uint16 mod = k.keysym.mod;
        bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        if (enter && (mod & KMOD_ALT)) {
            if (!k.repeat) {
                bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                stale = true;
            }
            return;
        }
        if (sym == SDLK_F10 && (mod & KMOD_CTRL)) {
            setCaptured(false);
            return;
        }
        if (k.repeat && keys.dropsRepeat()) {
            dropText = true;
            return;
        }
        const PcKey* key = pcKeyByUsage(k.keysym.scancode);
        if (sym == SDLK_ESCAPE) keys.push(kKeyEsc);
        else if (enter) keys.push(kKeyEnter);
        else if (sym == SDLK_BACKSPACE) keys.push(kKeyBackspace);
        else if (sym == SDLK_TAB) keys.push(kKeyTab);
        else if (sym >= SDLK_KP_1 && sym <= SDLK_KP_0 && !(mod & KMOD_NUM)) {
            // Keypad digits with Num Lock off send no text: they still type their digit,
            // unless the text comes after all (some keymaps send it).
            pending = std::string(1, sym == SDLK_KP_0 ? '0' : static_cast<char>('1' + (sym - SDLK_KP_1)));
        } else if (key && key->characterless) {
            keys.push(scanCodeKeystroke(*key));
        } else if (key) {
            pending = scanCodeKeystroke(*key);
        }
    }

    void textTyped(const char* text) {
        if (dropText) {
            dropText = false;
            pending.clear();
            return;
        }
        bool ascii = *text != 0;
        for (const char* c = text; *c; ++c) ascii = ascii && *c >= 32 && *c <= 126;
        if (!ascii) {
            flushPending();  // no character the game knows: the key's scan code stands for it
            return;
        }
        pending.clear();
        for (const char* c = text; *c; ++c) keys.push(std::string(1, *c));
    }

    void mouseButton(const SDL_MouseButtonEvent& b, bool down) {
        if (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT) return;
        if (mouse.button(b.button == SDL_BUTTON_LEFT ? MouseButtons::Left : MouseButtons::Right, down))
            setCaptured(true);
    }

    // What the pad asks for, as in every host (platform/pad_input.h).
    void padActions(GamepadActions& a) {
        applyPadActions(a, {hook, keys, wheel, inMainLoop, inKeyWait, mouse.right() || pad.right()});
    }

    void controllerEvent(const SDL_Event& e) {
        GamepadActions a;
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers.push_back(c);
                return;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = controllers.begin(); it != controllers.end(); ++it) {
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != e.cdevice.which) continue;
                    SDL_GameControllerClose(*it);
                    controllers.erase(it);
                    pad.released();
                    return;
                }
                return;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                for (const PadButtonOf& b : kPadButtons)
                    if (b.sdl == e.cbutton.button)
                        pad.button(b.pad, e.type == SDL_CONTROLLERBUTTONDOWN, a, panelMode);
                padActions(a);
                return;
            case SDL_CONTROLLERAXISMOTION: {
                const double v = e.caxis.value / 32767.0;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: pad.axis(PadAxis::LeftX, v); break;
                    case SDL_CONTROLLER_AXIS_LEFTY: pad.axis(PadAxis::LeftY, v); break;
                    case SDL_CONTROLLER_AXIS_RIGHTX: pad.axis(PadAxis::RightX, v); break;
                    case SDL_CONTROLLER_AXIS_RIGHTY: pad.axis(PadAxis::RightY, v); break;
                    default: break;
                }
                return;
            }
            default:
                return;
        }
    }

    void handle(const SDL_Event& e) {
        if (e.type == SDL_TEXTINPUT) {
            // Typed text goes to a panel while one takes the input, never to the game.
            if (panelMode) hook->panelText(e.text.text);
            else textTyped(e.text.text);
            return;
        }
        syncPanelMode();
        if (panelMode && panelEvent(e)) return;
        if (e.type == SDL_TEXTEDITING) return;  // an input method composing: its text comes later
        flushPending();
        if (e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED) {
            controllerEvent(e);
            return;
        }
        if (e.type == SDL_KEYDOWN) hookKey(e.key);
        if (e.type == SDL_KEYDOWN) soundKey(e.key);
        if (e.type == SDL_WINDOWEVENT) focusEvent(e.window.event);
        switch (e.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                setCaptured(false);
                pad.released();  // the pad's events stay with the window that has the focus
            }
            else stale = true;  // exposed, resized, shown...
            break;
        case SDL_KEYDOWN:
            keyDown(e.key);
            break;
        case SDL_MOUSEMOTION:
            if (mouse.captured()) movePointer(e.motion.xrel, e.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
            mouseButton(e.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            mouseButton(e.button, false);
            break;
        case SDL_MOUSEWHEEL:
            if (mouse.captured())
                wheel.turn(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y, mouse.right());
            break;
        default:
            break;
        }
    }

    void pump() {
        // A signal to end is a closed window: the game ends in order.
        if (endSignalled()) closed = true;
        if (!window) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        flushPending();
        syncPanelMode();
        syncClockRate();
        // Sound stands still whenever the game's clock does.
        mixer.setHeld(clockHeld());
    }

    // Scales layer 0 into the window surface ourselves: each picture row is built
    // once through the palette and copied to the window rows that repeat it. This
    // costs a fraction of a millisecond, where a general scaler (or a software
    // OpenGL behind a renderer) takes several per frame.
    void present(const Layer& layer, const Palette& palette) {
        if (!live()) return;
        const bool hookRedraw = hook && hook->redrawWanted();
        if (!stale && !hookRedraw && layer == shownLayer && palette == shownPalette) return;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || surface->format->BytesPerPixel != 4) return;
        const bool whole = stale || surface->w != surfaceW || surface->h != surfaceH;
        shownLayer = layer;
        shownPalette = palette;
        stale = false;
        std::array<uint32_t, 256> lut{};
        for (size_t i = 0; i < 256; ++i)
            lut[i] = SDL_MapRGB(surface->format, widenLevel(palette[3 * i]), widenLevel(palette[3 * i + 1]),
                                widenLevel(palette[3 * i + 2]));
        const SDL_Rect dst = pictureRect(surface->w, surface->h, options.picture.integerScaling);
        if (dst.w <= 0 || dst.h <= 0) return;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        if (whole) {
            // Letterbox bars: black, drawn when the window size or contents were lost.
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            surfaceW = surface->w;
            surfaceH = surface->h;
        }
        const SDL_PixelFormat* f = surface->format;
        ScaledPicture to;
        to.pixels = pixelAt(surface, dst);
        to.width = dst.w;
        to.height = dst.h;
        to.pitch = surface->pitch / 4;
        to.halfMask = (0x7Fu << f->Rshift) | (0x7Fu << f->Gshift) | (0x7Fu << f->Bshift);
        scaler.draw(layer, lut, to, options.picture.filter);
        drawHook(surface, dst);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (whole) {
            SDL_UpdateWindowSurface(window);
        } else {
            SDL_Rect r = dst;
            SDL_UpdateWindowSurfaceRects(window, &r, 1);
        }
    }

    // The surface's 32-bit pixel at the top-left corner of rect.
    static uint32_t* pixelAt(SDL_Surface* surface, const SDL_Rect& rect) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                           static_cast<size_t>(rect.y) * surface->pitch) + rect.x;
    }

    // The layer above draws over the picture rectangle, in window pixels.
    void drawHook(SDL_Surface* surface, const SDL_Rect& dst) {
        if (!hook) return;
        const SDL_PixelFormat* f = surface->format;
        WindowCanvas canvas;
        canvas.pixels = pixelAt(surface, dst);
        canvas.width = dst.w;
        canvas.height = dst.h;
        canvas.pitch = surface->pitch / 4;
        canvas.shiftR = f->Rshift;
        canvas.shiftG = f->Gshift;
        canvas.shiftB = f->Bshift;
        hook->drawOver(canvas);
    }

    // Sleeps until the clock reaches deadline or an event arrives.
    void sleepUntil(int64_t deadline) {
        int64_t wait = deadline - tick.now();
        if (wait <= 0) return;
        int ms = static_cast<int>(std::min<int64_t>((wait + 999999) / 1000000, 1000));
        if (window) SDL_WaitEventTimeout(nullptr, ms);
        else SDL_Delay(static_cast<Uint32>(ms));
    }
};

WindowHost::WindowHost(const WindowOptions& options) : impl_(new Impl) {
    impl_->options = options;
    impl_->mixer.setSettings(options.sound);
}

void WindowHost::present() {
    if (shown_) impl_->present(shown_->visible, shown_->palette);
}

WindowHost::~WindowHost() {
    shutdown();
    delete impl_;
}

int WindowHost::init(int offscreenLayers) {
    if (offscreenLayers < 0 || offscreenLayers > 3) return 5;  // a Screen has three off-screen layers
    Impl& m = *impl_;
    // The game's own message names only the error number: this line says why.
    auto noDisplay = [](const char* why) {
        std::cerr << "vantorix: no display could be opened (" << why
                  << "): run the game from a desktop session, or set DISPLAY\n";
        return 1;
    };
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return noDisplay(SDL_GetError());
    m.sdlStarted = true;
    // Game controllers are optional: without the subsystem the game plays on without them.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Without a display SDL falls back to an invisible off-screen driver: the game
    // would wait for keys nobody can give. Only take it when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0))
        return noDisplay("only SDL's off-screen driver is at hand");
    // On X11 the window surface comes straight from the server (shared memory),
    // not through a renderer: a software OpenGL behind it costs more than the game.
    // Other drivers (Wayland has no such surface) keep SDL's own choice.
    if (driver && SDL_strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The size is the window's when full screen is left again.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (m.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.window = SDL_CreateWindow(kTitleReleased, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(m.options.width, 1), std::max(m.options.height, 1), flags);
    if (!m.window) return 2;
    SDL_Surface* surface = SDL_GetWindowSurface(m.window);
    if (!surface) return 3;
    if (surface->format->BytesPerPixel != 4) return 4;  // every desktop of today is 32-bit
    SDL_ShowCursor(SDL_DISABLE);  // the game draws its own pointer
    SDL_StartTextInput();
    m.closed = false;
    m.mixer.open(kSoundVoices);  // without a device the game plays on silently
    return 0;
}

void WindowHost::shutdown() {
    Impl& m = *impl_;
    if (m.window) SDL_SetRelativeMouseMode(SDL_FALSE);
    m.mixer.close();
    for (SDL_GameController* c : m.controllers) SDL_GameControllerClose(c);
    m.controllers.clear();
    if (m.window) SDL_DestroyWindow(m.window);
    m.window = nullptr;
    if (m.sdlStarted) SDL_Quit();
    m.sdlStarted = false;
    m.closed = true;
}

// The message goes to stderr always; with a window it is also printed on the text
// screen in white, and the window stays until a key is pressed (or it is closed).
void WindowHost::explainStop(const std::string& cause) { std::cerr << "vantorix: " << cause << '\n'; }

void WindowHost::reportStop(Screen& screen, const std::string& message) {
    std::cerr << message << '\n';
    Impl& m = *impl_;
    if (!m.live()) return;
    show(screen);
    SDL_ShowWindow(m.window);
    const bool whiteIsBlack = screen.palette[45] == 0 && screen.palette[46] == 0 && screen.palette[47] == 0;
    if (whiteIsBlack) setPalette(*this, screen, defaultPalette());
    vx::textColour(screen, 15);
    if (screen.text.column != 1) textNewLine(screen);
    textPrint(screen, message);
    textNewLine(screen);
    present();
    waitKey();
}

void WindowHost::graphicsMode() {
    Impl& m = *impl_;
    if (!m.window) return;
    SDL_ShowWindow(m.window);
    SDL_RaiseWindow(m.window);
    m.stale = true;
    present();
}

void WindowHost::textMode() {
    Impl& m = *impl_;
    if (m.window) {
        m.setCaptured(false);
        SDL_HideWindow(m.window);
    }
}

void WindowHost::paletteChanged() { present(); }

bool WindowHost::tickPending() {
    Impl& m = *impl_;
    if (!m.live()) return true;  // nothing to show: no reason to wait
    m.pump();
    if (m.retrace.pending()) present();
    if (m.clockHeld()) return heldTick();
    if (m.tick.pending()) return true;
    m.sleepUntil(std::min(m.tick.nextBoundaryAfterNow(), m.retrace.nextBoundaryAfterNow()));
    m.pump();
    if (m.retrace.pending()) present();
    return m.tick.pending();
}

// While the clock is held the game gets no tick: each call sleeps until the next
// retrace (or event), answers the window and says no. The tick boundaries that
// pass meanwhile count as one, so the game goes on with one frame, not a burst.
bool WindowHost::heldTick() {
    Impl& m = *impl_;
    m.sleepUntil(m.retrace.nextBoundaryAfterNow());
    m.pump();
    if (m.retrace.pending()) present();
    return !m.live();
}

void WindowHost::setWindowSize(int width, int height) {
    Impl& m = *impl_;
    m.options.width = std::max(width, 1);
    m.options.height = std::max(height, 1);
    if (m.window && !fullscreen()) SDL_SetWindowSize(m.window, m.options.width, m.options.height);
    m.stale = true;
}

void WindowHost::setFullscreen(bool on) {
    Impl& m = *impl_;
    m.options.fullscreen = on;
    if (m.window && on != fullscreen()) SDL_SetWindowFullscreen(m.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m.stale = true;
}

bool WindowHost::fullscreen() const {
    const Impl& m = *impl_;
    return m.window ? (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 : m.options.fullscreen;
}

void WindowHost::setPicture(const PictureOptions& picture) {
    impl_->options.picture = picture;
    impl_->stale = true;
}

void WindowHost::setSound(const SoundSettings& sound) { impl_->mixer.setSettings(sound); }

void WindowHost::setMouseSensitivity(double sensitivity) { impl_->options.mouseSensitivity = sensitivity; }

void WindowHost::setKeyBindings(const KeyBindings& keys) { impl_->options.keys = keys; }

void WindowHost::setPresentHook(PresentHook* hook) {
    impl_->hook = hook;
    impl_->stale = true;
    impl_->tellStatus();
}

void WindowHost::mainLoopEntered() {
    impl_->wheel.mainLoopEntered();
    impl_->inMainLoop = true;
    if (impl_->hook) impl_->hook->mainLoopEntered();
}

void WindowHost::loadSound(int sound, const std::string& name) { impl_->mixer.load(sound, name); }
void WindowHost::playSound(int sound, int voice, int pan, int gain) { impl_->mixer.play(sound, voice, pan, gain); }
void WindowHost::stopVoice(int voice) { impl_->mixer.stop(voice); }
const SoundSettings& WindowHost::soundSettings() const { return impl_->mixer.settings(); }

void WindowHost::frameCompleted() {
    Impl& m = *impl_;
    GamepadActions pad;
    m.pad.frameCompleted(m.pointer.x, m.pointer.y, pad);
    m.padActions(pad);
    impl_->wheel.frameCompleted(impl_->pointer.x, impl_->pointer.y);
    if (impl_->hook) impl_->hook->frameCompleted();
}

void WindowHost::waitRetrace() {
    Impl& m = *impl_;
    if (!m.live()) return;
    const int64_t start = m.retrace.nextBoundaryAfterNow();
    for (;;) {
        m.pump();
        if (!m.live() || m.retrace.now() >= start) break;
        m.sleepUntil(start);
    }
    m.retrace.pending();
    present();
}

std::string WindowHost::readKey() {
    Impl& m = *impl_;
    m.pump();
    if (m.closed) return kKeyEsc;
    if (m.retrace.pending()) present();
    return m.keys.take();
}

std::string WindowHost::peekKey() {
    Impl& m = *impl_;
    m.pump();
    if (m.closed) return kKeyEsc;
    return m.keys.peek();
}

std::string WindowHost::waitKey() {
    Impl& m = *impl_;
    m.inKeyWait = true;
    m.showTitle();
    for (;;) {
        std::string k = readKey();
        if (!k.empty()) {
            m.inKeyWait = false;
            m.showTitle();
            return k;
        }
        m.sleepUntil(m.retrace.nextBoundaryAfterNow());
    }
}

bool WindowHost::mouseDetect() { return impl_->window != nullptr; }

void WindowHost::mouseReset() { impl_->pointer.set(kPointerCentreX, kPointerCentreY); }

// The host draws no pointer of its own (the game draws its cursor sprite).
void WindowHost::mouseHide() {}

int WindowHost::mouseX() {
    impl_->pump();
    return impl_->pointer.x;
}

int WindowHost::mouseY() {
    impl_->pump();
    return impl_->pointer.y;
}

bool WindowHost::mouseLeft() {
    impl_->pump();
    return impl_->mouse.left() || impl_->pad.left();
}

bool WindowHost::mouseRight() {
    impl_->pump();
    return impl_->mouse.right() || impl_->pad.right() || impl_->wheel.right();
}

void WindowHost::setMouse(int x, int y) { impl_->pointer.set(x, y); }

}  // namespace vx
