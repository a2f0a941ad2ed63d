// Vantorix: no arguments; the data files come from the working directory.
#include "core/game.h"
#include "app/startup.h"
#include "platform/window_host.h"

int main() {
    vx::WindowHost host;
    vx::Game game;
    game.host = &host;
    return vx::runProgram(game);
}
