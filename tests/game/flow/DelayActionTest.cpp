/*
 * Checks when DelayAction runs what it is given, on a bare scene whose time moves only by the
 * ticks made here. SetUp lets the component live through one frame; after that a test queues
 * lambdas with StartAction and looks at what has run after each tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/DelayAction.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

class DelayActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        delay = &scene.CreateObject("DelayAction").AddComponent<DelayAction>();
        scene.FinishAssembly();
        scene.Tick(kFrame);
    }
    static constexpr float kFrame = 1.0f / 60.0f;
    Scene scene;
    DelayAction* delay = nullptr;
    std::vector<std::string> calls;
};

class NextFrameDelay : public DelayActionTest, public ::testing::WithParamInterface<float> {};

TEST_P(NextFrameDelay, RunsOnTheNextFrameNotDuringTheCall) {
    int n = 0;
    delay->StartAction([&n] { ++n; }, GetParam());
    EXPECT_EQ(n, 0);
    scene.Tick(kFrame);
    EXPECT_EQ(n, 1);
    scene.Tick(kFrame);
    EXPECT_EQ(n, 1);
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNegative, NextFrameDelay, ::testing::Values(0.0f, -1.0f),
                         [](const auto& info) { return std::string(info.param == 0.0f ? "Zero" : "MinusOne"); });

TEST_F(DelayActionTest, WaitsItsDelayInGameTime) {
    int n = 0;
    delay->StartAction([&n] { ++n; }, 1.4f);
    // 1.38 s is short of the delay and 1.38 + 0.03 = 1.41 s is past it, so float rounding at
    // exactly 1.4 cannot decide either check.
    scene.Tick(1.38f);
    EXPECT_EQ(n, 0);
    scene.Tick(0.03f);
    EXPECT_EQ(n, 1);
}

TEST_F(DelayActionTest, WaitsItsDelayAtTheFixedFrameRate) {
    int n = 0;
    delay->StartAction([&n] { ++n; }, 1.4f);
    int frames = 0;
    // The cap ends the loop if the action never runs, so the test fails on the count instead of
    // hanging.
    while (n == 0 && frames < 200) {
        scene.Tick(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 84);   // 1.4 s at 60 frames a second
}

TEST_F(DelayActionTest, PendingActionsKeepTheirOwnTimers) {
    delay->StartAction([this] { calls.push_back("late"); }, 0.5f);
    delay->StartAction(
        [this] {
            calls.push_back("early");
            delay->StartAction([this] { calls.push_back("chained"); }, 0.0f);
        },
        0.2f);
    // At 0.25 s only "early" is due; the zero-delay action it queues must wait for the tick to
    // 0.35 s, and "late" comes with the tick to 0.55 s.
    scene.Tick(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
    scene.Tick(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "chained"}));
    scene.Tick(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "chained", "late"}));
}

}   // namespace
}   // namespace br
