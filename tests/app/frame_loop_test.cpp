#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/frame_loop.h"
#include "core/game.h"
#include "base/stop.h"
#include "platform/host.h"
#include "support/game_fixture.h"

namespace vx {
namespace {

// A headless host that logs the loop's keyboard and timing calls and answers the
// tick query from a virtual clock: while waiting, a tick arrives after
// `falsePollsPerTick` false answers; ticks set one pending flag, so they do not add up.
class RecordingHost : public HeadlessHost {
public:
    std::vector<std::string> log;
    int falsePollsPerTick = 2;
    bool tickFlag = false;
    int pollsWaited = 0;
    // What layers 0 and 3 held at pixel (300, 150) when the retrace came.
    int layer0AtRetrace = -1, layer3AtRetrace = -1;

    void timerTick() { tickFlag = true; }

    bool tickPending() override {
        if (tickFlag) {
            tickFlag = false;
            pollsWaited = 0;
            log.push_back("tick:1");
            return true;
        }
        log.push_back("tick:0");
        // Time passes while the loop polls: the tick comes after this many false answers.
        if (++pollsWaited == falsePollsPerTick) tickFlag = true;
        return false;
    }
    void waitRetrace() override {
        layer0AtRetrace = shown_->visible[150 * kScreenWidth + 300];
        layer3AtRetrace = shown_->pick[150 * kScreenWidth + 300];
        log.push_back("retrace");
        HeadlessHost::waitRetrace();
    }
    std::string readKey() override {
        std::string k = HeadlessHost::readKey();
        log.push_back("read:" + k);
        return k;
    }
    std::string peekKey() override {
        std::string k = HeadlessHost::peekKey();
        log.push_back("peek:" + k);
        return k;
    }
    void frameCompleted() override {
        log.push_back("frame");
        HeadlessHost::frameCompleted();
    }
};

struct LoopGame {
    RecordingHost host;
    Game g;
    LoopGame() {
        g.host = &host;
        host.show(g.screen);
        test::sizeTables(g, 4);
        g.buttonImages.size(3);
        host.init(3);
        host.graphicsMode();
    }
};

// Runs frames until the game ends; returns the exit status, or -1 if it did not end.
int runUntilExit(Game& g, int maxFrames) {
    try {
        for (int n = 0; n < maxFrames; ++n) runFrame(g);
    } catch (const ProgramExit& e) {
        return e.status;
    }
    return -1;
}

TEST(FrameLoop, KeyboardTimingAndPresentationInStepOrder) {
    LoopGame t;
    t.host.queueKey("x");
    t.host.queueKey("y");
    t.g.screen.back[150 * kScreenWidth + 300] = 9;  // drawn during the frame
    t.g.screen.pick[150 * kScreenWidth + 300] = 3;  // a ship number in the pick layer
    runFrame(t.g);

    const std::vector<std::string> expected = {
        "peek:x",                        // the first look leaves it pending
        "read:x",                        // the command point consumes it
        "peek:y",                        // the second look sees the next one
        "tick:0", "tick:0", "tick:1",    // the wait polls until the tick
        "retrace",                       // the picture shown
        "peek:y",                        // the Esc test: not Esc, stays pending
        "frame"};
    EXPECT_EQ(t.host.log, expected);
    EXPECT_EQ(t.g.frame, 1);
    EXPECT_EQ(t.g.lastKey, "y");
    // Nothing of the frame is visible before the copy at the retrace; the pick
    // layer was cleared before the wait.
    EXPECT_EQ(t.host.layer0AtRetrace, 0);
    EXPECT_EQ(t.host.layer3AtRetrace, 0);
    EXPECT_EQ(t.g.screen.visible[150 * kScreenWidth + 300], 9);
    EXPECT_EQ(t.g.screen.back, Layer{});
}

TEST(FrameLoop, EveryKeystrokeReachesTheCommandPointOnePerFrame) {
    LoopGame t;
    t.host.queueText("xyw");
    const std::pair<std::string, std::string> afterFrame[] = {{"y", "y"}, {"w", "w"}, {"", ""}};
    for (const auto& [pending, lastKey] : afterFrame) {
        runFrame(t.g);
        EXPECT_EQ(t.host.HeadlessHost::peekKey(), pending) << "frame " << t.g.frame;
        EXPECT_EQ(t.g.lastKey, lastKey) << "frame " << t.g.frame;
    }
    std::vector<std::string> reads;
    for (const auto& e : t.host.log)
        if (e.rfind("read:", 0) == 0) reads.push_back(e);
    EXPECT_EQ(reads, (std::vector<std::string>{"read:x", "read:y", "read:w"}));
}

TEST(FrameLoop, OverrunFrameStartsNextAtOnceAndTheOneAfterWaits) {
    LoopGame t;
    t.host.falsePollsPerTick = 4;
    auto pollsOfFrame = [&] {
        t.host.log.clear();
        runFrame(t.g);
        int polls = 0;
        for (const auto& e : t.host.log) polls += e.rfind("tick:", 0) == 0;
        return polls;
    };
    EXPECT_EQ(pollsOfFrame(), 5);  // waits for the tick
    // Two ticks pass while the next frame overruns: they count as one.
    t.host.onFrameCompleted = [&] {
        t.host.timerTick();
        t.host.timerTick();
    };
    EXPECT_EQ(pollsOfFrame(), 5);
    t.host.onFrameCompleted = nullptr;
    EXPECT_EQ(pollsOfFrame(), 1);  // the tick is already pending: no wait
    EXPECT_EQ(pollsOfFrame(), 5);  // no catching up: a fresh tick is waited for
}

TEST(FrameLoop, CameraYawBroughtIntoRangeAtFrameStart) {
    // Below 0 gets 360 added once, then the remainder keeps the dividend's sign.
    const std::pair<int16_t, int16_t> cases[] = {{-5, 355}, {365, 5},   {0, 0},     {359, 359},
                                                 {360, 0},  {725, 5},   {-360, 0},  {-365, -5}};
    for (auto [before, after] : cases) {
        LoopGame t;
        t.g.cameraYaw = before;
        runFrame(t.g);
        EXPECT_EQ(t.g.cameraYaw, after) << "yaw " << before;
    }
}

TEST(FrameLoop, ShotLoopVisitsAtMostFourMountsAndTwoBarrels) {
    LoopGame t;
    t.g.shipCount = 2;
    t.g.shipClasses(1).mountCount = 5;
    const int16_t barrels[] = {0, 3, 1, 0, 2, 3};  // mounts 1..5
    for (int m = 1; m <= 5; ++m) t.g.mounts(1, m).barrelCount = barrels[m];
    for (int i = 1; i <= 2; ++i) {
        Ship& s = t.g.ships(i);
        s.classIndex = 1;
        s.life = 100;
        s.posX = static_cast<int16_t>(i * 5000);
        for (int m = 1; m <= 5; ++m)
            for (int b = 1; b <= 3; ++b) t.g.shots(i, m, b).active = 1;
    }
    // A destroyed ship's shots keep flying.
    t.g.ships(2).destroyed = 1;
    t.g.ships(2).life = 0;
    runFrame(t.g);

    for (int i = 1; i <= 2; ++i)
        for (int m = 1; m <= 5; ++m)
            for (int b = 1; b <= 3; ++b) {
                const bool visited = m <= 4 && b <= 2 && b <= barrels[m];
                EXPECT_EQ(t.g.shots(i, m, b).age, visited ? 1 : 0)
                    << "ship " << i << " mount " << m << " barrel " << b;
            }
}

TEST(FrameLoop, ShipsWithoutLifeMarkedDestroyedAtFrameEnd) {
    LoopGame t;
    const std::pair<int16_t, int16_t> lifeToDestroyed[] = {{0, 1}, {-5, 1}, {-32768, 1}, {1, 0}, {32767, 0}};
    t.g.shipCount = 5;
    for (int i = 1; i <= 5; ++i) {
        Ship& s = t.g.ships(i);
        s.classIndex = 1;
        s.life = lifeToDestroyed[i - 1].first;
        s.posX = static_cast<int16_t>(i * 3000);
    }
    t.g.ships(6).life = 0;  // beyond shipCount: not a ship in play
    runFrame(t.g);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(t.g.ships(i).destroyed, lifeToDestroyed[i - 1].second) << "life " << lifeToDestroyed[i - 1].first;
    EXPECT_EQ(t.g.ships(6).destroyed, 0);
}

TEST(FrameLoop, PointerMotionScaledByTenAtStep21) {
    const std::pair<std::pair<int, int>, std::pair<int16_t, int16_t>> cases[] = {
        {{160, 100}, {0, 0}}, {{170, 95}, {100, -50}}, {{0, 0}, {-1600, -1000}}, {{319, 199}, {1590, 990}}};
    for (const auto& [pointer, motion] : cases) {
        LoopGame t;
        t.host.setPointer(pointer.first, pointer.second);
        runFrame(t.g);
        EXPECT_EQ(t.g.mouseDX, motion.first) << pointer.first;
        EXPECT_EQ(t.g.mouseDY, motion.second) << pointer.second;
    }
}

TEST(FrameLoop, EveryExitIsOrderlyInTextMode) {
    struct Case {
        std::vector<std::string> keys;
        int64_t framesDone;
    };
    const Case cases[] = {
        {{kKeyEsc}, 0},              // Esc at the command point
        {{"q"}, 0},
        {{"Q"}, 0},
        {{"x", kKeyEsc}, 0},         // Esc found pending by the Esc test
        {{"x", "y", kKeyEsc}, 1},    // next frame's command point
    };
    for (const auto& k : cases) {
        LoopGame t;
        for (const auto& key : k.keys) t.host.queueKey(key);
        EXPECT_EQ(runUntilExit(t.g, 5), 0) << k.keys.back();
        EXPECT_FALSE(t.host.inGraphicsMode) << k.keys.back();
        EXPECT_TRUE(t.host.shutDown) << k.keys.back();
        EXPECT_EQ(t.g.frame, k.framesDone) << k.keys.back();
        EXPECT_FALSE(t.host.keysQueued()) << k.keys.back();
    }
}

TEST(FrameLoop, MainLoopAnnouncesItselfOnceThenRunsFrames) {
    struct CountingHost : HeadlessHost {
        int entered = 0;
        void mainLoopEntered() override { ++entered; }
    } host;
    Game g;
    g.host = &host;
    test::sizeTables(g, 4);
    host.onFrameCompleted = [&] {
        if (g.frame == 3) throw ProgramExit{0};
    };
    EXPECT_THROW(runMainLoop(g), ProgramExit);
    EXPECT_EQ(host.entered, 1);
    EXPECT_EQ(g.frame, 3);
}

}  // namespace
}  // namespace vx
