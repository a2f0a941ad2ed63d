// Placeholder for the start-up sequence until it is written.
#include "data/startup.h"

namespace vx {

void startUp(Game&) {}
int runProgram(Game&) { return 0; }

}  // namespace vx
