// Vantorix in a browser: the same start-up and frame loop on the browser host.
// The page's data package mounts the data set at /data, the working directory.
#include <emscripten.h>
#include <unistd.h>

#include "core/game.h"
#include "app/startup.h"
#include "platform/browser_host.h"
#include "sound/battle_sounds.h"

// The page reads the game state (for its tests) through a function that holds
// the game's address; vx_state_json is web/state_export.cpp's.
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
    vx::BattleSounds sounds(game);  // only reads the game
    host.setFrameWatcher(&sounds);
    const int status = vx::runProgram(game);
    host.showEnded(status);
    return status;
}
