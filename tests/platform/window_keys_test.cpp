// Key delivery of the window host, fed with SDL events as a real keyboard sends
// them (a key press, then the text it types, if any), on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window_host.h"

namespace vx {
namespace {

// Queues made-up key presses in SDL's event queue and checks which keystroke strings the host's
// readKey hands back. push adds the events and drain reads until readKey returns an empty string,
// so a test pushes a batch, drains it and compares the whole list. The queue belongs to SDL and
// not to a host, which is why push takes no host; the fixture's init has to come before the first
// push. The last test also attaches a hook and compares the calls it receives with the keystrokes
// from the same presses.
struct Press {
    SDL_Scancode scan;
    SDL_Keycode sym;
    Uint16 mod;
    const char* text;  // the text SDL sends after the press, or nullptr
    bool repeat = false;
};

// A failed ASSERT_EQ returns from this helper only, so the calling test carries on; the macro also
// needs the function to return void.
void push(const Press& p) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = p.repeat ? 1 : 0;
    e.key.keysym.scancode = p.scan;
    e.key.keysym.sym = p.sym;
    e.key.keysym.mod = p.mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    if (!p.text) return;
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds; t was zeroed, so the text stays
    // terminated.
    std::strncpy(t.text.text, p.text, sizeof t.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&t), 1) << SDL_GetError();
}

class WindowKeys : public ::testing::Test {
protected:
    WindowHost host;
    void SetUp() override {
        // Set before init, because SDL picks its video driver when video starts; the 1 replaces a
        // value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (host.init(3) != 0) GTEST_SKIP() << "SDL's dummy video driver is not available: " << SDL_GetError();
        // Discards keystrokes already waiting after init, so that the first drain of a test
        // returns only what the test pushed.
        while (!host.readKey().empty()) {
        }
    }
    std::vector<std::string> drain() {
        std::vector<std::string> got;
        for (std::string k = host.readKey(); !k.empty(); k = host.readKey()) got.push_back(k);
        return got;
    }
};

// Builds two bytes, a zero and then the code: ext(0x48) is 00 48. The explicit length matters,
// since a plain "\0" literal would convert to an empty string, which drain takes as the end.
std::string ext(int code) { return std::string(1, '\0') + static_cast<char>(code); }

TEST_F(WindowKeys, EveryKeyGivesAKeystrokeAndKeysWithoutCharactersCarryTheirScanCode) {
    struct Case {
        const char* what;
        Press press;
        // The full list expected from one press: an empty list means no keystroke, and a surplus
        // keystroke fails the case too.
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"letter", {SDL_SCANCODE_A, SDLK_a, 0, "a"}, {"a"}},
        {"digit", {SDL_SCANCODE_0, SDLK_0, 0, "0"}, {"0"}},
        {"space", {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " "}, {" "}},
        {"Esc", {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, nullptr}, {"\x1b"}},
        {"Enter", {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, nullptr}, {"\r"}},
        {"Backspace", {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, nullptr}, {"\b"}},
        {"Tab", {SDL_SCANCODE_TAB, SDLK_TAB, 0, nullptr}, {"\t"}},
        {"up", {SDL_SCANCODE_UP, SDLK_UP, 0, nullptr}, {ext(0x48)}},
        {"down", {SDL_SCANCODE_DOWN, SDLK_DOWN, 0, nullptr}, {ext(0x50)}},
        {"left", {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, nullptr}, {ext(0x4B)}},
        {"right", {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, nullptr}, {ext(0x4D)}},
        {"F1", {SDL_SCANCODE_F1, SDLK_F1, 0, nullptr}, {ext(0x3B)}},
        {"F10", {SDL_SCANCODE_F10, SDLK_F10, 0, nullptr}, {ext(0x44)}},
        {"F12", {SDL_SCANCODE_F12, SDLK_F12, 0, nullptr}, {ext(0x86)}},
        {"Home", {SDL_SCANCODE_HOME, SDLK_HOME, 0, nullptr}, {ext(0x47)}},
        {"End", {SDL_SCANCODE_END, SDLK_END, 0, nullptr}, {ext(0x4F)}},
        {"PgUp", {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, nullptr}, {ext(0x49)}},
        {"PgDn", {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, nullptr}, {ext(0x51)}},
        {"Insert", {SDL_SCANCODE_INSERT, SDLK_INSERT, 0, nullptr}, {ext(0x52)}},
        {"Delete", {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, nullptr}, {ext(0x53)}},
        {"letter outside ASCII", {SDL_SCANCODE_E, SDLK_e, 0, "\xc3\xa9"}, {ext(0x12)}},
        {"Ctrl with a letter", {SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, nullptr}, {ext(0x10)}},
        {"keypad digit, Num Lock off", {SDL_SCANCODE_KP_4, SDLK_KP_4, 0, nullptr}, {"4"}},
        {"keypad digit, Num Lock on", {SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NUM, "6"}, {"6"}},
        {"Shift alone", {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, nullptr}, {}},
        {"Caps Lock", {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0, nullptr}, {}},
    };
    for (const Case& c : cases) {
        push(c.press);
        EXPECT_EQ(drain(), c.keys) << c.what;
    }
}

TEST_F(WindowKeys, ARepeatIsDroppedWhileAKeystrokeWaitsButNoPressIsLost) {
    const Press six{SDL_SCANCODE_6, SDLK_6, 0, "6"};
    // Still carries the text "6", so a dropped repeat must not leave a keystroke behind through
    // its text event either.
    Press repeat = six;
    repeat.repeat = true;
    push(six);
    for (int i = 0; i < 20; ++i) push(repeat);  // held down: the repeats come while "6" waits
    EXPECT_EQ(drain(), std::vector<std::string>{"6"});
    // Once the game has taken the key, the next repeat is a keystroke again.
    push(repeat);
    EXPECT_EQ(drain(), std::vector<std::string>{"6"});
    // Presses are typed keys: each one is kept, however fast they come.
    const Press up{SDL_SCANCODE_UP, SDLK_UP, 0, nullptr};
    Press upRepeat = up;
    upRepeat.repeat = true;
    push({SDL_SCANCODE_A, SDLK_a, 0, "a"});
    push({SDL_SCANCODE_B, SDLK_b, 0, "b"});
    push(up);
    push(upRepeat);
    push({SDL_SCANCODE_C, SDLK_c, 0, "c"});
    // Five presses went in and four come out: the repeated Up arrived while "a", "b" and Up were
    // waiting, while "c" is a new press and is kept behind them.
    EXPECT_EQ(drain(), (std::vector<std::string>{"a", "b", ext(0x48), "c"}));
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// The layer's keys follow the bindings; the game's keystrokes do not. While a
// panel takes the input the arrows are its own, whatever Down is bound to.
TEST_F(WindowKeys, TheLayersKeysFollowTheBindingsAndTheGameGetsTheSameKeystrokes) {
    struct Hook : PresentHook {
        std::vector<HostKey> keys;
        std::vector<PanelKey> panelKeys;
        // Returned by takesInput, so the test opens and closes the panel by setting this flag.
        bool panel = false;
        void keyPressed(HostKey k) override { keys.push_back(k); }
        bool takesInput() const override { return panel; }
        void panelKey(PanelKey k) override { panelKeys.push_back(k); }
        void drawOver(WindowCanvas&) override {}
    } hook;
    host.setPresentHook(&hook);
    const Press f1{SDL_SCANCODE_F1, SDLK_F1, 0, nullptr}, f2{SDL_SCANCODE_F2, SDLK_F2, 0, nullptr}, f4{SDL_SCANCODE_F4, SDLK_F4, 0, nullptr};
    const Press f10{SDL_SCANCODE_F10, SDLK_F10, 0, nullptr}, ctrlF10{SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, nullptr};
    const Press home{SDL_SCANCODE_HOME, SDLK_HOME, 0, nullptr}, end{SDL_SCANCODE_END, SDLK_END, 0, nullptr};
    const Press down{SDL_SCANCODE_DOWN, SDLK_DOWN, 0, nullptr};
    for (const Press& p : {f1, f4, f10, ctrlF10, down}) push(p);
    // F10 is pushed twice, plain and with Ctrl, yet 0x44 is expected once: five presses, four
    // keystrokes. Draining comes before the look at hook.keys because push only queues events.
    EXPECT_EQ(drain(), (std::vector<std::string>{ext(0x3B), ext(0x3E), ext(0x44), ext(0x50)}));
    EXPECT_EQ(hook.keys, (std::vector<HostKey>{HostKey::Help, HostKey::Menu, HostKey::HelpPage}));

    KeyBindings keys = defaultKeyBindings();
    bindKey(keys, HostKey::Help, BindableKey::F2);  // the tags take F1
    bindKey(keys, HostKey::Menu, BindableKey::Home);
    bindKey(keys, HostKey::HelpPage, BindableKey::End);
    // The edits above change only the local copy; the host gets them here.
    host.setKeyBindings(keys);
    hook.keys.clear();
    for (const Press& p : {f1, f2, f10, home, down, end}) push(p);
    // F10 still gives its keystroke although it no longer triggers a layer key: six presses give
    // six keystrokes but four hook calls.
    EXPECT_EQ(drain(), (std::vector<std::string>{ext(0x3B), ext(0x3C), ext(0x44), ext(0x47), ext(0x50), ext(0x4F)}));
    EXPECT_EQ(hook.keys, (std::vector<HostKey>{HostKey::Tags, HostKey::Help, HostKey::Menu, HostKey::HelpPage}));

    // Puts Menu on an arrow key, so the panel's claim on Down and the binding compete for the same
    // press.
    bindKey(keys, HostKey::Menu, BindableKey::Down);
    host.setKeyBindings(keys);
    hook.keys.clear();
    hook.panel = true;
    for (const Press& p : {down, end}) push(p);
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(hook.panelKeys, (std::vector<PanelKey>{PanelKey::Down}));
    // Down went to panelKey and not to Menu, while End still arrives as its bound key; neither
    // reaches the game.
    EXPECT_EQ(hook.keys, (std::vector<HostKey>{HostKey::HelpPage}));
    // The hook is a local that dies with the test body, before the fixture's host, so it is
    // detached first.
    host.setPresentHook(nullptr);
}

}  // namespace
}  // namespace vx
