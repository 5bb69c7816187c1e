#include <filesystem>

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
    RacerWorld w(layout, RacerWorldOptions::Racers(false, 1));
    w.Start();
    CharacterController& c = *w.Racer(1).character;
    const bool arrived = w.StepUntil([&] { return !w.log.lastStage.empty() || c.isDead(); }, 240.0f);
    EXPECT_TRUE(arrived && !w.log.lastStage.empty())
        << "after " << w.scene.Time() << " s: stage " << c.stageNumber() << " of " << layout.stages.size()
        << ", carrying " << c.numberOfBricks() << ", at (" << c.Object().Position().x << ", "
        << c.Object().Position().y << ", " << c.Object().Position().z << ")";
    EXPECT_FALSE(c.isDead());
    EXPECT_EQ(c.stageNumber(), static_cast<int>(layout.stages.size()) - 1);
    RecordProperty("seconds", std::to_string(w.scene.Time()));
}

INSTANTIATE_TEST_SUITE_P(FirstTenLayouts, OpponentAloneOnLayout, ::testing::Range(1, 11));

} // namespace
} // namespace br::test
