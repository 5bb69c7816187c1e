#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

LevelLayout RealLayout(int number) {
    const std::filesystem::path file =
        std::filesystem::path(BR_SOURCE_ASSET_DIR) / "levels" / (std::to_string(number) + ".json");
    LevelParseResult parsed = LoadLevelLayoutFile(file.string());
    EXPECT_TRUE(parsed.Ok()) << parsed.Describe(file.string());
    return parsed.Ok() ? *parsed.layout : LevelLayout{};
}

class OpponentAloneOnLayout : public ::testing::TestWithParam<int> {};

// From a fresh start, with the race callbacks handed over by the test, an opponent alone
// collects, builds its bridges stage by stage and touches the last stage's edge.
TEST_P(OpponentAloneOnLayout, ReachesTheLastStageWithinFourMinutes) {
    const LevelLayout layout = RealLayout(GetParam());
    ASSERT_FALSE(layout.stages.empty());
    // Lone opponents walked off these layouts on most seeds while their agents braked to a stop
    // at every target (one at rest is pushed a unit back, which near an edge is a fall).
    for (std::uint64_t seed : {1u, 4u, 9u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RacerWorldOptions o = RacerWorldOptions::Racers(false, 1);
        o.seed = seed;
        RacerWorld w(layout, o);
        w.Start();
        CharacterController& c = *w.Racer(1).character;
        const bool arrived = w.StepUntil([&] { return !w.log.lastStage.empty() || c.isDead(); }, 240.0f);
        EXPECT_TRUE(arrived && !w.log.lastStage.empty())
            << "after " << w.GetScene().Time() << " s: stage " << c.stageNumber() << " of " << layout.stages.size()
            << ", carrying " << c.numberOfBricks() << ", at (" << c.Object().Position().x << ", "
            << c.Object().Position().y << ", " << c.Object().Position().z << ")";
        EXPECT_FALSE(c.isDead());
        EXPECT_EQ(c.stageNumber(), static_cast<int>(layout.stages.size()) - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstTenLayouts, OpponentAloneOnLayout, ::testing::Range(1, 11),
                         [](const auto& info) { return "Layout" + std::to_string(info.param); });

struct BridgeCase {
    int layout;
    int bridge;   // of stage 0
};

class PlayerClimbsARealBridge : public ::testing::TestWithParam<BridgeCase> {};

// On the layouts as shipped, the player walks up a bridge it pays for in about its length
// over its speed (as the slope allows), without bouncing, and arrives on the next stage alive.
TEST_P(PlayerClimbsARealBridge, InAboutItsLengthOverTheSpeed) {
    const BridgeCase k = GetParam();
    const LevelLayout layout = RealLayout(k.layout);
    ASSERT_FALSE(layout.stages.empty());
    const BridgeLayout& b = layout.stages[0].bridges[static_cast<std::size_t>(k.bridge)];
    RacerWorld w(layout);
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    c.AddBrick(b.steps + 2);
    w.Place(0, b.start - b.Direction() * 0.8f);
    w.Step(2);
    w.joystick->SetScriptedInput({b.Direction().x, b.Direction().z});
    const Vec3 foot = b.start;
    ASSERT_TRUE(w.StepUntil([&] { return glm::dot(c.Object().Position() - foot, b.Direction()) >= 0.0f; }, 3.0f));
    const double start = w.GetScene().Time();
    float lastY = c.Object().Position().y, worstDrop = 0.0f;
    ASSERT_TRUE(w.StepUntil(
        [&] {
            worstDrop = std::max(worstDrop, lastY - c.Object().Position().y);
            lastY = c.Object().Position().y;
            return c.stageNumber() == 1 || c.isDead();
        },
        b.Length() / c.speed() * 3.0f));
    const double took = w.GetScene().Time() - start;
    EXPECT_FALSE(c.isDead());
    EXPECT_EQ(c.stageNumber(), 1);
    // The drive is horizontal and the ramp turns it along its slope: the racer gains cos² of
    // the slope's angle of its speed along the ground (about 0.9 on the usual 0.2-in-0.5
    // bridges, 0.7 on a 0.2-in-0.3 ladder), never less.
    const double cos2 = 1.0 / (1.0 + (b.rise / b.depth) * (b.rise / b.depth));
    const double ideal = b.Length() / (c.speed() * cos2);
    EXPECT_LT(took, ideal * 1.12) << "length " << b.Length() << " speed " << c.speed();
    EXPECT_GT(took, b.Length() / c.speed() * 0.95);
    EXPECT_LT(worstDrop, 0.02f);
    SceneObject* steps = w.Bridge(0, k.bridge).bridgeStepParent;
    for (SceneObject* s : steps->Children()) EXPECT_EQ(s->GetComponent<BridgeStep>()->colorNumber(), 0);
    EXPECT_NEAR(c.Object().Position().y, b.start.y + b.Height(), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlayerClimbsARealBridge,
                         ::testing::Values(BridgeCase{1, 0}, BridgeCase{5, 2}, BridgeCase{10, 3}, BridgeCase{30, 1},
                                           BridgeCase{45, 0}),
                         [](const auto& info) {
                             return "Layout" + std::to_string(info.param.layout) + "Bridge" +
                                 std::to_string(info.param.bridge);
                         });

}   // namespace
}   // namespace br::test
