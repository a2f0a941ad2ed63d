// Placeholders for view operations not written yet; each is replaced by its real file.
#include "view/renderer.h"

namespace vx {

void drawShips(Game&) {}

}  // namespace vx
