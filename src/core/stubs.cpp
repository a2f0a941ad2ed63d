// Placeholders for game-core operations not written yet; each is replaced by its real file.
#include "core/angles.h"
#include "core/frame_loop.h"
#include "core/game.h"
#include "core/stop.h"
#include "platform/host.h"

namespace vx {

void buildCosTable(Game& g) { g.cosTable.size(459); }
int16_t normalizeAngle(int32_t a) {
    int32_t r = a % 360;
    return static_cast<int16_t>(r < 0 ? r + 360 : r);
}
Point16 rotatePoint(const Game&, int16_t x, int16_t y, int16_t z, int16_t, int16_t, int16_t) {
    return {x, y, z};
}
int16_t vectorHeading(const Game&, int16_t&, int16_t&, int16_t&) { return 0; }
int16_t vectorElevation(const Game&, int16_t&, int16_t&, int16_t&, int16_t&) { return 360; }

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
