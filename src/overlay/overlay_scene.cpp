// The overlay's look at the game: ship centres through the game's own camera
// transform and projection, so tags sit where the renderer puts each ship.
#include "overlay/overlay_scene.h"

#include "core/game.h"
#include "platform/raster.h"
#include "view/camera.h"
#include "view/textures.h"

namespace vx {

OverlayScene sceneOf(const Game& g) {
    OverlayScene scene;
    scene.placingMove = g.moveMode == 1;
    const int n = g.shipCount;
    for (int i = 1; i <= n; ++i) {
        if (!g.ships.inRange(i)) break;
        const Ship& s = g.ships(i);
        if (s.destroyed != 0) continue;
        ShipMark m;
        m.ship = static_cast<int16_t>(i);
        m.side = s.side == 0 ? int16_t{0} : int16_t{1};
        ++scene.alive[m.side];
        const Point16 v = cameraTransform(g, s.posX, s.posY, s.posZ);
        if (v.z > 0) {
            const ScreenPos p = projectPoint32(v.x, v.y, atLeastMinDepth(v.z), g.viewScale);
            m.inView = p.x >= 0 && p.x <= kScreenRight && p.y >= 0 && p.y <= kScreenBottom;
            m.x = p.x;
            m.y = p.y;
            m.dirX = p.x - 160.0;
            m.dirY = p.y - 100.0;
        } else {
            // Behind the camera the projection turns round; the camera-space offset
            // still says which way to turn.
            m.dirX = v.x;
            m.dirY = v.y;
        }
        if (!m.inView && m.dirX == 0 && m.dirY == 0) m.dirY = 1;  // straight behind: any way will do
        scene.ships.push_back(m);
    }
    return scene;
}

}  // namespace vx
