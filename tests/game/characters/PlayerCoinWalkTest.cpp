/*
 * Sends the player over the coin grounds with a chosen number of bricks and checks the rewards,
 * the closing animation and the steps laid. The expected values rest on five bricks per bridge.
 * The last test covers game events instead, whose effects must show before another physics step
 * runs.
 */
#include "game/level/CoinGround.h"
#include "tests/game/characters/CoinWalkFixture.h"

namespace br::test {
namespace {

TEST(PlayerCoinWalk, WalksTheCoinGroundsUntilItsBricksRunOut) {
    struct Case {
        int bricks;
        std::vector<int> rewards;   // grounds reached, in order
        CharacterAnimationType last;
    };
    const Case cases[] = {
        {12, {100, 150}, CharacterAnimationType::SadIdle},
        {10, {100, 150}, CharacterAnimationType::SadIdle},   // a multiple of 5 walks on to the next ground
        {0, {}, CharacterAnimationType::SadIdle},            // 0 is not counted as a multiple of 5
        {27, {100, 150, 200, 250, 300}, CharacterAnimationType::Victory},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bricks);
        CoinWalk t(k.bricks);
        t.w.StepSeconds(1.4f);
        EXPECT_FALSE(t.player->goingToCoin());
        t.w.StepSeconds(0.2f);
        // The walk has to begin between 1.4 and 1.6 seconds. With 0 bricks it may already be over
        // by now, so a shown panel counts too.
        EXPECT_TRUE(t.player->goingToCoin() || t.panels == 1);
        EXPECT_EQ(t.player->numberOfBricksWhenGoingToCoin(), k.bricks);
        ASSERT_TRUE(t.w.StepUntil([&] { return !t.player->goingToCoin(); }, 20.0f));
        EXPECT_EQ(t.w.rewards, k.rewards);
        EXPECT_EQ(t.panels, 1);
        EXPECT_EQ(t.w.PlayerParts().animation->currentAnimation(), k.last);
        EXPECT_EQ(t.c->numberOfBricks(), 0);
        EXPECT_FALSE(t.c->isDead());
    }
}

TEST(PlayerCoinWalk, TwelveBricksStopOnTheThirdBridgeWithTwoStepsLaid) {
    CoinWalk t(12);
    ASSERT_TRUE(t.w.StepUntil([&] { return t.panels == 1; }, 20.0f));
    std::vector<CoinGround*> grounds = t.w.GetScene().FindComponents<CoinGround>();
    ASSERT_EQ(grounds.size(), 5u);
    // 12 bricks pay for two whole bridges, 12 - 5 - 5 = 2, which leaves two steps in the player's
    // colour 0 on the third.
    BridgeController* third = grounds[2]->bridgeController;
    int laid = 0;
    for (SceneObject* s : third->bridgeStepParent->Children())
        laid += s->GetComponent<BridgeStep>()->colorNumber() == 0 ? 1 : 0;
    EXPECT_EQ(laid, 2);
}

TEST(Player, ResetReleasesTheStickAndUpgradesReachTheCharacterAtOnce) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    w.joystick->SetScriptedInput({0.0f, 1.0f});
    w.game->gameEvent.InvokeEvent(GameEventType::Reset);
    EXPECT_EQ(w.joystick->Vertical(), 0.0f);

    CharacterController& c = w.PlayerCharacter();
    // Taken before the upgrades because their effects are added as children of the player's root.
    const std::size_t childrenBefore = w.PlayerParts().root->ChildCount();
    w.upgrades->upgradeEvent.InvokeEvent(UpgradeType::Speed, 1.0f);
    w.upgrades->upgradeEvent.InvokeEvent(UpgradeType::Push, 2.0f);
    EXPECT_FLOAT_EQ(c.speed(), 4.75f + 0.5f + 1.0f);
    EXPECT_FLOAT_EQ(c.hitPower(), 5.0f);
    // An upgrade effect for each delivery, gone a second later.
    EXPECT_EQ(w.PlayerParts().root->ChildCount(), childrenBefore + 2);
    w.StepSeconds(1.05f);
    EXPECT_EQ(w.PlayerParts().root->ChildCount(), childrenBefore);
}

}   // namespace
}   // namespace br::test
