/*
 * Hooks the battle sounds to the host for one program run.
 */
#include "app/battle_play.h"

#include "app/startup.h"
#include "core/game.h"
#include "sound/battle_sounds.h"

namespace vx {

// The guard, declared after sounds, clears the host's pointer before sounds is destroyed.
int playWithBattleSounds(Game& g) {
    BattleSounds sounds(g);
    struct Watching {
        Host* host;
        ~Watching() { host->setFrameWatcher(nullptr); }
    } watching{g.host};
    g.host->setFrameWatcher(&sounds);
    return runProgram(g);
}

}  // namespace vx
