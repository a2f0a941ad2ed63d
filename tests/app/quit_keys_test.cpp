/*
 * Runs one frame for each quit key and expects ProgramExit to leave it before the frame count
 * rises, with the host shut down and out of graphics mode; an ordinary key lets the frame
 * complete.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "base/stop.h"
#include "platform/host.h"
#include "support/ui_game.h"

namespace vx::test {
namespace {

TEST(Keys, QuitKeysEndTheRunningFrameInOrder) {
    for (const std::string& key : std::vector<std::string>{"q", "Q", kKeyEsc}) {
        // A new game per key, since each exit shuts its host down.
        UiGame t;
        t.host.graphicsMode();
        t.host.queueKey(key);
        EXPECT_THROW(runFrame(t.g), ProgramExit) << key;
        EXPECT_EQ(t.g.frame, 0) << key;
        EXPECT_FALSE(t.host.inGraphicsMode) << key;
        EXPECT_TRUE(t.host.shutDown) << key;
    }
    UiGame t;
    t.host.queueKey("x");
    EXPECT_NO_THROW(runFrame(t.g));
    EXPECT_EQ(t.g.frame, 1);
    EXPECT_FALSE(t.host.shutDown);
}

}  // namespace
}  // namespace vx::test
