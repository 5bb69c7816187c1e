/*
 * Checks Level through the small level of LevelTestScene: numbering and dealing at Init, the
 * queries that take a stage number, the chest key and the podium. A test constructs the scene,
 * calls Create and then Init, and compares what the level reports with the parts the fixture kept
 * while building. Random results depend on the seed given to the scene, so the counts repeat from
 * run to run.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/game/level/LevelTestScene.h"

namespace br {
namespace {

using test::LevelTestScene;

TEST(LevelInit, NumbersStagesBottomUpWithTheirFloorsAndBridges) {
    LevelTestScene t;
    t.Create();
    t.Init();
    // The fixture puts a plain "Decoration" object after the first stage, so numbering by child
    // index would give the second stage 2 instead of 1.
    ASSERT_EQ(t.level->stageCount(), 2) << "children without a Stage are skipped";
    for (int i = 0; i < 2; ++i) {
        const auto& parts = t.stages[static_cast<std::size_t>(i)];
        EXPECT_EQ(t.level->stages()[static_cast<std::size_t>(i)], parts.stage);
        EXPECT_EQ(parts.stage->stageNumber(), i);
        for (StageGround* g : parts.grounds) EXPECT_EQ(g->stageNumber(), i);
        for (const auto& b : parts.bridges) {
            EXPECT_EQ(b.bridge->stageNumber(), i);
            for (BridgeStep* s : b.steps) EXPECT_TRUE(s->CheckStageNumber(i));
        }
    }
    // The coin grounds' bridges belong to the top stage.
    CoinGroundManager* grounds = t.lastStage->coinGroundManager();
    ASSERT_NE(grounds, nullptr);
    for (CoinGround* g : grounds->coinGrounds) EXPECT_EQ(g->bridgeController->stageNumber(), 1);
    EXPECT_EQ(t.navMeshBuilds, 0) << "Init only keeps the way to build";
    t.level->BuildNavMesh();
    EXPECT_EQ(t.navMeshBuilds, 1);
}

// Asks for the mesh from its physics step, as racers touching a floor off the mesh do.
struct NavMeshAsker : Component {
    Level* level = nullptr;
    int* builds = nullptr;
    std::vector<int> buildsSeen;   // by the asker, right after asking
    void OnPhysicsStep(float) override {
        // Does nothing until the test has set `level`, so steps run before that are not recorded.
        if (!level) return;
        level->BuildNavMesh();
        // The second request in the same step must not lead to a second build.
        level->BuildNavMesh();
        buildsSeen.push_back(*builds);
    }
};

TEST(LevelInit, AMeshAskedForDuringAPhysicsStepIsBuiltOnceTheStepIsOver) {
    LevelTestScene t;
    t.Create();
    t.Init();
    auto& asker = t.GetScene().CreateObject("Asker").AddComponent<NavMeshAsker>();
    t.GetScene().FlushCreated();
    asker.level = t.level;
    asker.builds = &t.navMeshBuilds;
    t.StepFrame(0.04f);   // two steps
    // The first step sees 0 builds, as its own request is still waiting; the second sees 1, the
    // build made between the steps. The second request is met after that step, which makes 2 in
    // total.
    EXPECT_EQ(asker.buildsSeen, (std::vector<int>{0, 1})) << "not inside the step that asked";
    EXPECT_EQ(t.navMeshBuilds, 2) << "one build per step, however often asked";
}

TEST(LevelInit, EveryPointOfEveryStageHoldsOneBrickOfItsSlot) {
    LevelTestScene::Spec spec;
    // None of 30, 9 and 5 divides by the four slots, so this also covers uneven dealing.
    spec.stages = {{30, {10, 10}, 2}, {9, {8}, 1}, {5, {6}, 0}};
    LevelTestScene t(spec, 3);
    t.Create();
    t.Init();
    for (const auto& parts : t.stages) {
        std::size_t dealt = 0;
        for (int slot = 0; slot < 4; ++slot)
            for (SceneObject* p : parts.stage->points[static_cast<std::size_t>(slot)]) {
                ASSERT_EQ(p->ChildCount(), 1u);
                EXPECT_EQ(LevelTestScene::BrickOn(*p)->brickNumber(), slot);
                ++dealt;
            }
        // Adding up the four slot lists must give back the stage's point count, so no point was
        // left out.
        EXPECT_EQ(dealt, parts.points.size());
    }
    for (BrickGate* gate : t.gates) EXPECT_FALSE(gate->text->text.empty()) << "gates are dealt";
}

TEST(LevelQueries, StageNumbersOutsideTheLevelGiveNothing) {
    LevelTestScene t;
    t.Create();
    t.Init();
    // The level has stages 0 and 1: -1 lies just below, 2 just past the end and 7 well beyond.
    for (int stage : {-1, 2, 7}) {
        EXPECT_EQ(t.level->GetNewBrickPosition(stage, 1, Vec3(0.0f)), nullptr) << stage;
        EXPECT_EQ(t.level->GetLastChangeableStep(stage, 1), nullptr);
        EXPECT_EQ(t.level->GetNumberOfNewBricks(stage, 1), 0);
        EXPECT_EQ(t.level->GetNeutralBrickParent(stage), nullptr);
        // These three return nothing to compare; the test only needs them to come back without
        // touching a stage that does not exist.
        t.level->SetNewBrick(stage, 1, false);
        t.level->SetActiveBricks(stage, 1, false);
        t.level->SetAllBricks(stage, 1, 2);
    }
    // The same queries with a valid stage, to show that the empty answers above come from the
    // number.
    EXPECT_NE(t.level->GetNewBrickPosition(1, 1, Vec3(0.0f)), nullptr);
    EXPECT_NE(t.level->GetLastChangeableStep(1, 1), nullptr);
    EXPECT_EQ(t.level->GetNeutralBrickParent(1), t.stages[1].neutral);
}

TEST(LevelQueries, ForwardToTheStageOfTheNumber) {
    LevelTestScene t;
    t.Create();
    t.Init();
    Stage& upper = *t.stages[1].stage;
    EXPECT_EQ(t.level->GetNumberOfNewBricks(1, 0), upper.GetNumberOfNewBricks(0));

    SceneObject* point = upper.points[3][0];
    // Empties the point first, so the child counted below must be the brick SetNewBrick put back.
    LevelTestScene::Collect(*point);
    t.level->SetNewBrick(1, 3, true);
    EXPECT_EQ(point->ChildCount(), 1u);

    // The points remain in slot 3's list while the bricks on them change to number 2.
    t.level->SetAllBricks(1, 3, 2);
    EXPECT_EQ(LevelTestScene::BrickOn(*point)->brickNumber(), 2);
    EXPECT_EQ(LevelTestScene::BrickOn(*t.stages[0].stage->points[3][0])->brickNumber(), 3) << "other stages untouched";

    t.level->SetActiveAllBricks(1, false);
    for (const auto& s : t.stages)
        for (SceneObject* p : s.stage->points[1]) EXPECT_FALSE(p->ActiveSelf());
    // Turns slot 1 back on for stage 0 alone; the upper stage has to stay off.
    t.level->SetActiveBricks(0, 1, true);
    for (SceneObject* p : t.stages[0].stage->points[1]) EXPECT_TRUE(p->ActiveSelf());
    for (SceneObject* p : upper.points[1]) EXPECT_FALSE(p->ActiveSelf());
}

TEST(LevelChestKey, AboutHalfTheLevelsGetAKeyOnABrickPointOfTheSecondStage) {
    int withKey = 0;
    const int levels = 200;
    for (int i = 0; i < levels; ++i) {
        // Each level has its own seed, 1000 to 1199, so the draws differ between levels but not
        // between runs.
        LevelTestScene t({}, static_cast<std::uint64_t>(1000 + i));
        t.Create();
        t.Init();
        t.level->AddChestKey();
        std::vector<SceneObject*> keys = t.GetScene().FindObjectsWithTag("ChestKey");
        ASSERT_LE(keys.size(), 1u);
        if (keys.empty()) continue;
        ++withKey;
        SceneObject& key = *keys[0];
        EXPECT_EQ(key.Parent(), t.levelRoot);
        EXPECT_TRUE(math::RotationsEqual(key.Rotation(), math::kIdentity));
        bool onPoint = false;
        // The key may lie on any of the stage's points, so one match is enough.
        for (SceneObject* p : t.stages[1].points) onPoint |= math::Distance(p->Position(), key.Position()) < 1e-4f;
        EXPECT_TRUE(onPoint);
    }
    // An even chance gives about 100 of 200 with a standard deviation near 7, so these bounds sit
    // some four deviations out.
    EXPECT_GT(withKey, 70);
    EXPECT_LT(withKey, 130);
}

TEST(LevelPodium, StepPositionsAreThePodiumPointsFirstPlaceFirst) {
    LevelTestScene t;
    t.Create();
    t.Init();
    const std::vector<Vec3> positions = t.level->GetStepPositions();
    ASSERT_EQ(positions.size(), 3u);
    // Compared exactly and by index, so a swapped order fails as well as a wrong place.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(positions[i], t.podium[i]->Position());
}

}   // namespace
}   // namespace br
