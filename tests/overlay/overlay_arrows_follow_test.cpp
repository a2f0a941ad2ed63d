// A player who turned away finds the ships again by pushing the pointer to the
// screen edge where the arrow stands: the game's own edge turning then brings
// the ship into view.
#include <gtest/gtest.h>

#include "overlay/canvas_drawing.h"
#include "overlay/overlay.h"
#include "support/overlay_canvas.h"
#include "support/view_scene.h"
#include "ui/camera_controls.h"

namespace vx::test {
namespace {

TEST(OverlayArrows, FollowingThemWithTheScreenEdgeBringsTheShipIntoView) {
    struct Case {
        const char* name;
        int16_t x, y, z;
    };
    const Case cases[] = {
        {"right", 3000, 0, 800},        {"left", -3000, 0, 800},         {"above", 0, -3000, 800},
        {"below", 0, 3000, 800},        {"behind, right", 400, 0, -800}, {"behind, left", -400, 0, -800},
        {"behind, above", 0, -600, -800}, {"up and right", 2500, -2500, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewScene s;
        s.setSquareModel(1, 20, 1);
        s.addShip(1, c.x, c.y, c.z);
        Overlay overlay(s.g, [] { return int64_t{0}; });
        TestCanvas picture(480, 360);  // the smallest picture the host shows at 4:3 with room to spare
        overlay.mainLoopEntered();
        ASSERT_FALSE(sceneOf(s.g).ships.at(0).inView);
        int frames = 0;
        for (; frames < 400; ++frames) {
            overlay.frameCompleted();
            if (sceneOf(s.g).ships.at(0).inView) break;
            picture.clear();
            overlay.drawOver(picture.canvas);
            double x, y;
            ASSERT_TRUE(picture.centre(kFriendColour, x, y)) << "no arrow after " << frames << " frames";
            // The pointer goes to the edge band the arrow stands in.
            const int gx = gameColumn(picture.canvas, static_cast<int>(x));
            const int gy = gameRow(picture.canvas, static_cast<int>(y));
            const int px = gx >= 300 ? 319 : gx <= 19 ? 0 : gx;
            const int py = gy >= 180 ? 199 : gy <= 30 ? 0 : gy;
            ASSERT_TRUE(px != gx || py != gy) << "the arrow at " << gx << "," << gy << " is not at an edge";
            s.host.setPointer(px, py);
            edgeTurning(s.g);
        }
        EXPECT_LT(frames, 400) << "still out of view; yaw " << s.g.cameraYaw << ", pitch " << s.g.cameraPitch;
    }
}

}  // namespace
}  // namespace vx::test
