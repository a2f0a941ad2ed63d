// Placeholders for game-core operations not written yet; each is replaced by its real file.
#include "core/angles.h"
#include "core/frame_loop.h"
#include "core/game.h"
#include "core/stop.h"
#include "platform/host.h"

namespace vx {

void runFrame(Game&) {}
void runMainLoop(Game& g) {
    for (;;) runFrame(g);
}
void orderlyExit(Game& g) {
    g.host->textMode();
    g.host->shutdown();
    throw ProgramExit{0};
}

}  // namespace vx
