// The game state as JSON, as vantorix-replay writes it, for the page's tests
// (Module.vx.state() in page.js). Linked into the browser build only.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/game.h"
#include "app/state_json.h"

// The caller frees the string.
extern "C" EMSCRIPTEN_KEEPALIVE char* vx_state_json(const vx::Game* game) {
    const std::string s = vx::stateJson(*game).dump();
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out) std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}
