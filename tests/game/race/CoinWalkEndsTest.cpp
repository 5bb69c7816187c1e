#include <gtest/gtest.h>

#include "game/bricks/BrickHolder.h"
#include "tests/game/characters/CoinWalkFixture.h"

namespace br::test {
namespace {

// The winner's walk over the coin grounds when its count changes on the way (a magnet still
// pulling bricks, a brick lost): started with a multiple of 5 it walks on without bricks, and
// used to walk for ever against the first step it could not lay. It stops there now.
TEST(CoinWalkEnds, WhenItsBricksRunOutOnABridge) {
    struct Case {
        const char* what;
        int bricks;
        int change;                 // bricks gained (+) or lost (-) once the walk has begun
        std::vector<int> rewards;   // grounds reached, in order
    };
    const Case cases[] = {
        {"one gained", 10, +1, {100, 150}},
        {"one lost", 10, -1, {100}},
        {"three gained", 5, +3, {100}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CoinWalk t(k.bricks);
        RacerWorld& w = t.w;
        CharacterController& c = *t.c;
        Player* player = t.player;
        ASSERT_TRUE(w.StepUntil([&] { return player->goingToCoin(); }, 2.0f));
        if (k.change > 0) c.AddBrick(k.change);
        for (int i = 0; i < -k.change; ++i) c.brickHolder->RemoveBrick(false);

        ASSERT_TRUE(w.StepUntil([&] { return !player->goingToCoin(); }, 20.0f)) << "the walk never ends";
        EXPECT_EQ(t.panels, 1);
        EXPECT_EQ(w.rewards, k.rewards);
        EXPECT_EQ(c.numberOfBricks(), 0);
        EXPECT_EQ(w.PlayerParts().animation->currentAnimation(), CharacterAnimationType::SadIdle);
    }
}

// With Speed upgrades a physics step carries the racer further than the walk's 0.1 ray, which
// then could pass a ground's edge between two steps and start inside it, where it finds
// nothing: the winner walked on past the last ground and fell for ever. Every ground is
// reached and the walk stops on the chest.
TEST(CoinWalkEnds, AFastWinnerReachesEveryGround) {
    for (float additional : {0.0f, 1.5f, 2.5f, 3.2f, 4.4f, 6.0f}) {
        SCOPED_TRACE("additional speed " + std::to_string(additional));
        CoinWalk t(50, additional);
        const float startY = t.c->Object().Position().y;
        ASSERT_TRUE(t.w.StepUntil([&] { return t.panels == 1; }, 20.0f)) << "the walk never ends";
        EXPECT_EQ(t.w.rewards, (std::vector<int>{100, 150, 200, 250, 300}));
        EXPECT_EQ(t.w.PlayerParts().animation->currentAnimation(), CharacterAnimationType::Victory);
        EXPECT_GT(t.c->Object().Position().y, startY + 4.0f) << "it left the staircase";
    }
}

}   // namespace
}   // namespace br::test
