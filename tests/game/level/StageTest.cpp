/*
 * Tests a Stage in scenes that LevelTestScene builds: how brick points are dealt to four slots,
 * refilled, searched, hidden and recoloured, and how colours claim bridges. A test writes a spec,
 * calls Create and then Init, and takes the stage from t.stages; the points are dealt by the time
 * Init returns. After that the tests read and empty stage.points, one list per slot in dealing
 * order. Some answers are drawn at random, so tests compare sets of draws or repeat a rule over
 * several seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/game/level/LevelTestScene.h"

namespace br {
namespace {

using test::LevelTestScene;

// Gives stage 0 `first` points and stage 1 `second`. Counts that divide by four deal evenly, so 8
// means two points per slot and 12 means three, which the tests below count on.
LevelTestScene::Spec WithPoints(int first, int second = 4) {
    LevelTestScene::Spec spec;
    spec.stages = {{first, {10, 10, 10}, 0}, {second, {6, 6}, 0}};
    return spec;
}

// Points are split evenly and the remainder goes to the lowest slots: 30 is 4 * 7 + 2, so slots 0
// and 1 get 8 and the others 7; 9 leaves one over, so only slot 0 gets 3.
TEST(StageDealing, SlotsGetTheirShareOfPointsAndEachPointABrickOfItsSlot) {
    struct Case {
        int points;
        std::array<int, 4> dealt;
    };
    const Case cases[] = {
        {30, {8, 8, 7, 7}},
        {5, {2, 1, 1, 1}},
        {4, {1, 1, 1, 1}},
        {9, {3, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            LevelTestScene t(WithPoints(c.points), seed);
            t.Create();
            t.Init();
            const Stage& stage = *t.stages[0].stage;
            std::set<SceneObject*> seen;
            for (int slot = 0; slot < 4; ++slot) {
                const auto& list = stage.points[static_cast<std::size_t>(slot)];
                EXPECT_EQ(static_cast<int>(list.size()), c.dealt[static_cast<std::size_t>(slot)])
                    << c.points << " slot " << slot;
                EXPECT_EQ(stage.GetNumberOfNewBricks(slot), c.dealt[static_cast<std::size_t>(slot)]);
                for (SceneObject* point : list) {
                    EXPECT_TRUE(seen.insert(point).second) << "a point dealt twice";
                    ASSERT_EQ(point->ChildCount(), 1u);
                    NewBrick* brick = LevelTestScene::BrickOn(*point);
                    ASSERT_NE(brick, nullptr);
                    EXPECT_EQ(brick->brickNumber(), slot);
                    EXPECT_EQ(brick->Object().Position(), point->Position());
                }
            }
            // The insert above catches a point dealt twice; this comparison catches one that was
            // left out.
            EXPECT_EQ(seen, std::set<SceneObject*>(t.stages[0].points.begin(), t.stages[0].points.end()));
            EXPECT_EQ(stage.numberOfBricks(), c.points);
        }
    }
}

TEST(StageDealing, DependsOnTheSeedOnly) {
    // Each call builds its own scene, and names are gathered slot by slot, so a changed order
    // inside a slot counts as a difference too.
    auto deal = [](std::uint64_t seed) {
        LevelTestScene t(WithPoints(12), seed);
        t.Create();
        t.Init();
        std::vector<std::string> names;
        for (const auto& list : t.stages[0].stage->points)
            for (SceneObject* p : list) names.push_back(p->Name());
        return names;
    };
    EXPECT_EQ(deal(5), deal(5));
    EXPECT_NE(deal(5), deal(6));
}

TEST(StageDealing, DealtCountStaysWhileBricksAreCollected) {
    LevelTestScene t(WithPoints(30));
    t.Create();
    t.Init();
    Stage& stage = *t.stages[0].stage;
    // Slot 1 holds 8 of the 30 points. Emptying all of them must not lower the reported number,
    // which counts the dealt points and not the bricks lying there. Slot 5 is outside 0 to 3 and
    // reports 0.
    for (SceneObject* point : stage.points[1]) LevelTestScene::Collect(*point);
    EXPECT_EQ(stage.points[1][0]->ChildCount(), 0u);
    EXPECT_EQ(stage.GetNumberOfNewBricks(1), 8);
    EXPECT_EQ(stage.GetNumberOfNewBricks(5), 0);
}

// Slot 0 of a 30-point stage has 8 points; `collected` of them, first in dealing order, are
// emptied before the call.
TEST(StageSetNewBrick, FillsTheFirstEmptyPointOnlyAndRespectsTheLimitAfterAFall) {
    struct Case {
        bool withLimited;
        std::vector<int> emptied;   // indices in dealing order
        int lyingAfter;
        int filled;   // index that gets the new brick, -1 for none
    };
    // A limited refill adds a brick only while fewer than five lie in the slot. Emptying three of
    // 8 leaves 5, so nothing comes; emptying four leaves 4, and one brick goes to index 0 to make
    // 5. Without the limit, 8 - 2 = 6 becomes 7.
    const Case cases[] = {
        {false, {}, 8, -1},           // all occupied: nothing
        {false, {3, 6}, 7, 3},        // two empty: the first in dealing order only
        {true, {0, 1, 2}, 5, -1},     // five lying: the fall refill stops
        {true, {0, 1, 2, 3}, 5, 0},   // four lying: one more
        {true, {0, 1, 2, 3, 4, 5, 6, 7}, 1, 0},
        {false, {0, 1, 2, 3, 4}, 4, 0},
    };
    for (const Case& c : cases) {
        LevelTestScene t(WithPoints(30));
        t.Create();
        t.Init();
        Stage& stage = *t.stages[0].stage;
        auto& list = stage.points[0];
        for (int i : c.emptied) LevelTestScene::Collect(*list[static_cast<std::size_t>(i)]);
        stage.SetNewBrick(0, c.withLimited);
        int lying = 0;
        for (SceneObject* p : list) lying += static_cast<int>(p->ChildCount());
        EXPECT_EQ(lying, c.lyingAfter) << "limited " << c.withLimited << " emptied " << c.emptied.size();
        if (c.filled >= 0) {
            NewBrick* brick = LevelTestScene::BrickOn(*list[static_cast<std::size_t>(c.filled)]);
            ASSERT_NE(brick, nullptr);
            EXPECT_EQ(brick->brickNumber(), 0);
        }
    }
}

TEST(StageSetNewBrick, ReusesTheCollectedBrickAndIgnoresSlotsOutsideTheTable) {
    LevelTestScene t(WithPoints(8));
    t.Create();
    t.Init();
    Stage& stage = *t.stages[0].stage;
    SceneObject* point = stage.points[2][0];
    NewBrick* collected = LevelTestScene::BrickOn(*point);
    // Taken before the brick is collected: the refill has to hand back that same brick, leaving
    // the pool's count of created bricks unchanged.
    const std::size_t made = t.bricks->pool().CountCreated();
    LevelTestScene::Collect(*point);
    stage.SetNewBrick(2, false);
    EXPECT_EQ(LevelTestScene::BrickOn(*point), collected);
    EXPECT_EQ(t.bricks->pool().CountCreated(), made);
    stage.SetNewBrick(-1, false);
    stage.SetNewBrick(4, true);
    EXPECT_EQ(t.bricks->pool().CountCreated(), made);
}

// Stage 0 with its points laid out along a line from the probe position.
struct NearestFixture : ::testing::Test {
    LevelTestScene t{WithPoints(12)};
    Stage* stage = nullptr;
    void SetUp() override {
        t.Create();
        t.Init();
        stage = t.stages[0].stage;
        // Slot 1's points at distances 1, 2, 3 from the origin of stage 0.
        const Vec3 origin = t.stages[0].root->Position();
        for (std::size_t i = 0; i < stage->points[1].size(); ++i) {
            stage->points[1][i]->SetPosition(origin + Vec3(static_cast<float>(i + 1), 0.0f, 0.0f));
        }
    }
    Vec3 Origin() const { return t.stages[0].root->Position(); }
    // Repeats the lookup and keeps the distinct answers, nullptr included, because the choice
    // between candidates is random. If two candidates are equally likely, 64 draws miss one of
    // them with a chance of 2 in 2^64, so a test may expect the full set.
    std::set<NewBrick*> Draws(int brickNumber, int times = 64) {
        std::set<NewBrick*> out;
        for (int i = 0; i < times; ++i) out.insert(stage->GetNewBrickPosition(brickNumber, Origin()));
        return out;
    }
};

TEST_F(NearestFixture, ChoosesBetweenTheTwoNearestOfItsColourOnly) {
    ASSERT_EQ(stage->points[1].size(), 3u);
    const std::set<NewBrick*> expected = {LevelTestScene::BrickOn(*stage->points[1][0]),
                                          LevelTestScene::BrickOn(*stage->points[1][1])};
    EXPECT_EQ(Draws(1), expected);
}

TEST_F(NearestFixture, HiddenPointsStillOfferTheirBrick) {
    stage->SetActiveBricks(1, false);
    EXPECT_EQ(Draws(1).size(), 2u);
    // One brick and a nullptr would also make a set of two, so nullptr is ruled out separately.
    EXPECT_EQ(Draws(1).count(nullptr), 0u);
}

TEST_F(NearestFixture, OneCandidateIsReturnedAndNoneGivesNothing) {
    LevelTestScene::Collect(*stage->points[1][0]);
    LevelTestScene::Collect(*stage->points[1][1]);
    EXPECT_EQ(Draws(1), std::set<NewBrick*>{LevelTestScene::BrickOn(*stage->points[1][2])});
    LevelTestScene::Collect(*stage->points[1][2]);
    EXPECT_EQ(Draws(1), std::set<NewBrick*>{nullptr});
    EXPECT_EQ(stage->GetNewBrickPosition(7, Origin()), nullptr);
}

TEST_F(NearestFixture, ANeutralBrickNearerThanAnyColouredOneCanBeChosen) {
    NewBrick* neutral = t.ScatterNeutral(t.stages[0], Origin() + Vec3(0.0f, 0.0f, 0.5f));
    ASSERT_NE(neutral, nullptr);
    // The neutral brick at 0.5 and slot 1's brick at 1 are now the two nearest, which pushes the
    // brick at 2 out of the choice.
    const std::set<NewBrick*> expected = {neutral, LevelTestScene::BrickOn(*stage->points[1][0])};
    EXPECT_EQ(Draws(1), expected);
    // Neutral bricks are for every colour, even one without lying bricks.
    for (SceneObject* p : stage->points[3]) LevelTestScene::Collect(*p);
    EXPECT_EQ(Draws(3), std::set<NewBrick*>{neutral});
}

TEST_F(NearestFixture, EquallyNearCandidatesKeepTheirOrder) {
    // All three at distance 1: the first two in dealing order are the ones offered.
    const Vec3 o = Origin();
    // The directions differ but each distance is 1, so only dealing order can separate them. Index
    // 2 must drop out, which a sort that reorders equal distances would not guarantee.
    stage->points[1][0]->SetPosition(o + Vec3(0.0f, 0.0f, 1.0f));
    stage->points[1][1]->SetPosition(o + Vec3(-1.0f, 0.0f, 0.0f));
    stage->points[1][2]->SetPosition(o + Vec3(1.0f, 0.0f, 0.0f));
    const std::set<NewBrick*> expected = {LevelTestScene::BrickOn(*stage->points[1][0]),
                                          LevelTestScene::BrickOn(*stage->points[1][1])};
    EXPECT_EQ(Draws(1), expected);
}

LevelTestScene::Spec WithBridges(std::vector<int> bridges) {
    LevelTestScene::Spec spec;
    spec.stages = {{8, std::move(bridges), 0}, {4, {6}, 0}};
    return spec;
}

// The first request from a colour claims a free bridge and returns its step 0. selectedBridges()
// holds one entry per bridge: the colour that claimed it, or -1. Which bridge goes to whom may
// differ by seed, so the test looks at distinct steps and at sorted claims.
TEST(StageBridgeClaims, ThreeOpponentsOnThreeBridgesEachKeepTheirOwn) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        LevelTestScene t(WithBridges({10, 10, 10}), seed);
        t.Create();
        t.Init();
        Stage& stage = *t.stages[0].stage;
        EXPECT_EQ(stage.selectedBridges(), (std::vector<int>{-1, -1, -1}));
        std::set<BridgeStep*> firstSteps;
        for (int colour = 1; colour <= 3; ++colour) {
            BridgeStep* step = stage.GetLastChangeableStep(colour);
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(step->stepIndex(), 0);
            firstSteps.insert(step);
        }
        EXPECT_EQ(firstSteps.size(), 3u) << "seed " << seed;
        std::vector<int> claims = stage.selectedBridges();
        std::sort(claims.begin(), claims.end());
        EXPECT_EQ(claims, (std::vector<int>{1, 2, 3}));
        // Asking again keeps the claim and follows the building.
        const auto& bridges = stage.bridges();
        // An index in selectedBridges() is also the index in bridges(), a link the sorted copy has
        // lost. The iterators come from separate calls, so selectedBridges() has to return a
        // reference to one list.
        const auto claimed =
            static_cast<std::size_t>(std::find(stage.selectedBridges().begin(), stage.selectedBridges().end(), 2) -
                                     stage.selectedBridges().begin());
        // Once step 0 carries colour 2, the next step that colour 2 can change on the same bridge
        // is step 1.
        bridges[claimed]->bridgeSteps()[0]->SetStep(2);
        EXPECT_EQ(stage.GetLastChangeableStep(2), bridges[claimed]->bridgeSteps()[1]);
    }
}

// Both bridges are already claimed when colour 3 asks, so it has to take one over instead of going
// without. For example, claims of {1, 2} become {3, 2} or {1, 3}.
TEST(StageBridgeClaims, WithTwoBridgesTheThirdTakesAClaimAndTheLoserDrawsAgain) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        LevelTestScene t(WithBridges({10, 10}), seed);
        t.Create();
        t.Init();
        Stage& stage = *t.stages[0].stage;
        stage.GetLastChangeableStep(1);
        stage.GetLastChangeableStep(2);
        std::vector<int> claims = stage.selectedBridges();
        std::sort(claims.begin(), claims.end());
        ASSERT_EQ(claims, (std::vector<int>{1, 2}));

        ASSERT_NE(stage.GetLastChangeableStep(3), nullptr);
        const std::vector<int> after = stage.selectedBridges();
        ASSERT_EQ(std::count(after.begin(), after.end(), 3), 1) << "seed " << seed;
        // With two entries and one of them 3, either 1 or 2 is missing. For {3, 2} the count of 1
        // is zero and the loser is 1; otherwise 2 is assumed, and the next line confirms it.
        const int loser = std::count(after.begin(), after.end(), 1) == 0 ? 1 : 2;
        EXPECT_EQ(std::count(after.begin(), after.end(), loser), 0);

        // The colour that lost its bridge claims one again when it next asks.
        ASSERT_NE(stage.GetLastChangeableStep(loser), nullptr);
        EXPECT_EQ(std::count(stage.selectedBridges().begin(), stage.selectedBridges().end(), loser), 1);
    }
}

TEST(StageBridgeClaims, AStageWithoutBridgesOffersNoStep) {
    LevelTestScene t(WithBridges({}));
    t.Create();
    t.Init();
    EXPECT_EQ(t.stages[0].stage->GetLastChangeableStep(1), nullptr);
}

TEST(StageBricks, HidingASlotHidesItsBricksOnly) {
    LevelTestScene t(WithPoints(8));
    t.Create();
    t.Init();
    Stage& stage = *t.stages[0].stage;
    stage.SetActiveBricks(2, false);
    for (int slot = 0; slot < 4; ++slot)
        for (SceneObject* p : stage.points[static_cast<std::size_t>(slot)])
            EXPECT_EQ(LevelTestScene::BrickOn(*p)->Object().ActiveInHierarchy(), slot != 2);
    stage.SetActiveBricks(2, true);
    for (SceneObject* p : stage.points[2]) EXPECT_TRUE(LevelTestScene::BrickOn(*p)->Object().ActiveInHierarchy());
}

TEST(StageBricks, RecolouringTurnsTheLyingBricksOfOneColourInPlace) {
    LevelTestScene t(WithPoints(12));
    t.Create();
    t.Init();
    Stage& stage = *t.stages[0].stage;
    // Slot 2 has three points. Emptying the first leaves two bricks to turn and one gap that
    // recolouring must not fill.
    LevelTestScene::Collect(*stage.points[2][0]);
    NewBrick* neutral = t.ScatterNeutral(t.stages[0], Vec3(0.0f));
    stage.SetAllBricks(2, 1);
    EXPECT_EQ(stage.points[2][0]->ChildCount(), 0u) << "an empty point stays empty";
    for (std::size_t i = 1; i < stage.points[2].size(); ++i) {
        NewBrick* brick = LevelTestScene::BrickOn(*stage.points[2][i]);
        EXPECT_EQ(brick->brickNumber(), 1);
        EXPECT_EQ(&brick->Object(), stage.points[2][i]->Child(0));
    }
    for (SceneObject* p : stage.points[3]) EXPECT_EQ(LevelTestScene::BrickOn(*p)->brickNumber(), 3);
    EXPECT_EQ(neutral->brickNumber(), -1);
    EXPECT_EQ(stage.GetNumberOfNewBricks(2), 3) << "the points stay in their slot";
    // A replacement for slot 2 is still of colour 2.
    stage.SetNewBrick(2, false);
    // Point 0 is the only gap, so the refill lands there. Its brick gets the slot's number, 2,
    // though its neighbours in the slot now show 1.
    EXPECT_EQ(LevelTestScene::BrickOn(*stage.points[2][0])->brickNumber(), 2);
}

TEST(StageWalls, AWallWithoutShadowIsMadeOnlyWhenAsked) {
    for (bool hasWall : {false, true}) {
        LevelTestScene t(WithPoints(8));
        t.Create();
        t.Init(hasWall);
        for (const auto& s : t.stages) {
            // The count is settled first, as Child(0) is read only when a wall exists.
            ASSERT_EQ(s.walls->ChildCount(), hasWall ? 1u : 0u);
            if (hasWall) {
                EXPECT_FALSE(s.walls->Child(0)->GetComponent<MeshRenderer>()->castShadows);
            }
        }
    }
}

TEST(StageRandomPoint, IsAlwaysOneOfItsBrickPoints) {
    LevelTestScene t(WithPoints(8));
    t.Create();
    t.Init();
    std::set<std::pair<float, float>> positions;
    for (SceneObject* p : t.stages[0].points) positions.insert({p->Position().x, p->Position().z});
    std::set<std::pair<float, float>> drawn;
    // With eight points equally likely, 200 draws miss a given one with a chance of (7/8)^200,
    // below 1 in 10^11, so all eight can be expected in `drawn`. Positions are compared by x and z
    // alone.
    for (int i = 0; i < 200; ++i) {
        const Vec3 p = t.stages[0].stage->GetRandomPoint();
        EXPECT_TRUE(positions.count({p.x, p.z}));
        drawn.insert({p.x, p.z});
    }
    EXPECT_EQ(drawn, positions);
}

}   // namespace
}   // namespace br
