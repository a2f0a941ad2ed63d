#include "load_set.h"

#include "core/angles.h"
#include "core/game.h"
#include "data/loaders.h"
#include "data/startup.h"

namespace vx::check {

void loadDataSet(Game& g) {
    g.screenPos.size(256);
    g.loadedFiles.size(kMaxLoadedFiles);
    g.loadedCount = 1;
    for (const char* name : {"report2.wav", "report1.wav", "gun.wav", "expl3.wav", "vantorix.bmp"})
        appendLoadedFile(g, name);
    g.faceList.size(50);
    g.drawOrder.size(256);
    buildCosTable(g);
    loadGameData(g);
}

}  // namespace vx::check
