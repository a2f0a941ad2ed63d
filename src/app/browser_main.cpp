// Vantorix in a browser: the same start-up and frame loop on the browser host.
// The page's data package mounts the data set at /data, the working directory.
#include <emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/game.h"
#include "data/startup.h"
#include "platform/browser_host.h"
#include "replay/replay.h"

// The game state as JSON (as vantorix-replay writes it), for the page's tests;
// the caller frees the string.
extern "C" EMSCRIPTEN_KEEPALIVE char* vx_state_json(const vx::Game* game) {
    const std::string s = vx::stateJson(*game).dump();
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out) std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// The page reads the state through a function that holds the game's address.
EM_JS(void, vx_js_expose_state, (const void* game), {
    if (!Module.vx) return;
    Module.vx.state = () => {
        const p = _vx_state_json(game);
        const s = UTF8ToString(p);
        _free(p);
        return JSON.parse(s);
    };
});

int main() {
    if (chdir("/data") != 0) return 1;
    vx::BrowserHost host;
    vx::Game game;
    game.host = &host;
    vx_js_expose_state(&game);
    const int status = vx::runProgram(game);
    host.showEnded(status);
    return status;
}
