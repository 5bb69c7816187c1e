/*
 * Tests the end of a level: a row of coin grounds that each grant a reward and reveal their items,
 * and a podium coloured after the first three racers. Init creates the coin grounds hidden,
 * ShowCoinGround reveals the row, and ShowItems on a ground reports its amount and starts its
 * items appearing over time. The scene helper records rewards, vibrations and sounds, which the
 * tests read after stepping frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/level/LevelTestScene.h"

namespace br {
namespace {

using test::LevelTestScene;

// A level set up as at a level load: the coin grounds exist and are hidden.
struct LastStageFixture : ::testing::Test {
    LevelTestScene t;
    CoinGroundManager* manager = nullptr;
    std::vector<CoinGround*> grounds;

    void SetUp() override {
        t.Create();
        t.Init();
        manager = t.lastStage->coinGroundManager();
        ASSERT_NE(manager, nullptr);
        grounds = manager->coinGrounds;
        // The tests index grounds up to 4, so a different count stops them here.
        ASSERT_EQ(grounds.size(), 5u);
    }
    // Counts items by their own active flag, so a hidden parent does not change the number.
    static int Shown(const CoinGround& g) {
        int n = 0;
        for (SceneObject* item : g.items()) n += item->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(LastStageFixture, CoinGroundsAreLabelledInWalkingOrderAndStartHidden) {
    const char* labels[] = {"+100", "+150", "+200", "+250", "+300"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(grounds[i]->coinText->text, labels[i]);
        EXPECT_EQ(grounds[i]->itsLast(), i == 4);
        EXPECT_FALSE(grounds[i]->itemsObject->ActiveSelf());
        EXPECT_EQ(Shown(*grounds[i]), 0);
        EXPECT_EQ(grounds[i]->items().size(), 3u);
    }
    EXPECT_FALSE(manager->coinGroundsParentObject->ActiveSelf());
    t.level->ShowCoinGround();
    EXPECT_TRUE(manager->coinGroundsParentObject->ActiveInHierarchy());
}

TEST_F(LastStageFixture, InitAgainReusesTheOneCoinGroundsCopy) {
    const std::size_t children = t.lastStage->Object().ChildCount();
    t.lastStage->Init(
        LevelTestScene::kCoins, [](int) {}, 1);
    // An unchanged child count shows that the second Init added no further copy beside the first.
    EXPECT_EQ(t.lastStage->Object().ChildCount(), children);
    EXPECT_EQ(t.lastStage->coinGroundManager(), manager);
}

TEST_F(LastStageFixture, EachGroundReachedReplacesTheRewardWithItsAmount) {
    t.level->ShowCoinGround();
    for (std::size_t i = 0; i < 3; ++i) grounds[i]->ShowItems();
    // Each report is the ground's own amount and not a running total, which would read 100, 250,
    // 450. No frame passes, so the reward comes with the call itself.
    EXPECT_EQ(t.rewards, (std::vector<int>{100, 150, 200}));
}

TEST_F(LastStageFixture, ItemsAppearOnePerTenthOfASecondWithATinyVibrationEach) {
    t.level->ShowCoinGround();
    CoinGround& ground = *grounds[1];
    ground.ShowItems();
    EXPECT_TRUE(ground.itemsObject->ActiveSelf());
    EXPECT_EQ(Shown(ground), 1) << "the first at once";
    // Time since the first item is 0.095 s here, just short of a tenth; the next step brings it to
    // 0.105 s and the second item, and the one after to 0.215 s and the third.
    t.StepFrame(0.095f);
    EXPECT_EQ(Shown(ground), 1);
    t.StepFrame(0.01f);
    EXPECT_EQ(Shown(ground), 2);
    // Reaching it again, while or after the items appear, changes nothing.
    ground.ShowItems();
    t.StepFrame(0.11f);
    EXPECT_EQ(Shown(ground), 3);
    ground.ShowItems();
    // Leaves time for a repeated run to show itself: it would add rewards or vibrations to the
    // lists checked below.
    t.StepFrame(0.5f);
    EXPECT_EQ(t.rewards, (std::vector<int>{150}));
    EXPECT_EQ(t.vibration.Vibrations(), (std::vector<long>{20, 20, 20}));
    EXPECT_TRUE(t.audio.Played().empty()) << "no chest here";
}

TEST_F(LastStageFixture, OnlyTheLastGroundOpensItsChest) {
    t.level->ShowCoinGround();
    // All five are reached at once, so a chest opened by any ground but the last would raise the
    // counts below.
    for (CoinGround* g : grounds) g->ShowItems();
    t.StepFrame(0.5f);
    Animator* chest = grounds[4]->chestAnimator;
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->TriggerCount("Open"), 1);
    ASSERT_EQ(t.audio.Played().size(), 1u);
    EXPECT_EQ(t.audio.Played()[0].clip, "chest");
    int small = 0;
    // Items vibrate with 20, so counting the 25s singles out the chest's own vibration.
    for (long v : t.vibration.Vibrations()) small += v == 25 ? 1 : 0;
    EXPECT_EQ(small, 1);
    EXPECT_EQ(t.rewards.back(), 300);
}

TEST_F(LastStageFixture, CoinGroundsGetTheGroundMaterials) {
    MeshRenderer* renderer = grounds[0]->Object().GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer->materials.size(), 2u);
    const auto [wall, floor, bridge] = ResourcesManager::GetGroundMaterials(0);
    // The wall material goes in slot 0 and the floor in slot 1.
    EXPECT_EQ(renderer->materials[0], wall);
    EXPECT_EQ(renderer->materials[1], floor);
}

TEST_F(LastStageFixture, PodiumTakesTheRacersMaterialsAndBringsTheEffectsOn) {
    for (SceneObject* e : t.effects) EXPECT_FALSE(e->ActiveSelf());
    const std::vector<MeshRenderer*>& steps = t.lastStage->meshRenderers();
    ASSERT_EQ(steps.size(), 3u);
    // The slots are taken out of order, so a podium that coloured its steps by slot number instead
    // of by place would fail.
    const std::shared_ptr<Material> first = t.SlotMaterial(2), second = t.SlotMaterial(0), third = t.SlotMaterial(3);
    t.level->SetStepColor(first, second, third);
    for (SceneObject* e : t.effects) EXPECT_TRUE(e->ActiveSelf());
    // Lets the steps settle on their final colours before they are compared.
    t.Step(20);
    const std::shared_ptr<Material> expected[] = {first, second, third};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(steps[i]->GetMaterial(0)->mainColor.ApproxEquals(expected[i]->mainColor)) << i;
        EXPECT_TRUE(steps[i]->IsVisible());
        // Ties each renderer to the podium object of its place, so the order of the list is
        // checked along with the colours.
        EXPECT_TRUE(steps[i]->Object().IsChildOf(*t.podium[i]));
    }
    // The side settles on a shade of the top moved a little toward white.
    const Color side = steps[0]->GetMaterial(1)->mainColor;
    EXPECT_GT(side.r + side.g + side.b, first->mainColor.r + first->mainColor.g + first->mainColor.b);
}

TEST(CoinGroundManager, GroundsWithoutAnAmountAreLeftOut) {
    LevelTestScene t;
    t.Create();
    // Three amounts for five grounds leaves those at index 3 and 4 without one. Init is called on
    // the last stage directly so that this shorter list can be passed.
    const int three[] = {100, 150, 200};
    std::vector<int> rewards;
    LogCapture log;
    t.lastStage->Init(
        three, [&](int v) { rewards.push_back(v); }, 1);
    CoinGroundManager* manager = t.lastStage->coinGroundManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->coinGrounds[2]->coinText->text, "+200");
    EXPECT_EQ(manager->coinGrounds[3]->coinText->text, "");
    // The logged number is the zero-based index, so this is the fourth ground.
    EXPECT_TRUE(log.Contains("coin ground 3 has no amount"));
    t.lastStage->ShowCoinGround();
    manager->coinGrounds[2]->ShowItems();
    // The last ground that has an amount still pays it in full.
    EXPECT_EQ(rewards, std::vector<int>{200});
}

}   // namespace
}   // namespace br
