#include <gtest/gtest.h>

#include "game/bricks/BrickHolder.h"
#include "tests/game/characters/RacerWorld.h"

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
        RacerWorld w{FixtureLevel::Make()};
        w.Start();
        CharacterController& c = w.PlayerCharacter();
        Player* player = w.PlayerParts().player;
        const LevelLayout layout = FixtureLevel::Make();
        w.Place(0, {0.0f, FixtureLevel::FloorY(1, 10), FixtureLevel::FloorFront(1) + 2.0f});
        w.Step(2);
        w.playing = false;
        w.Place(0, layout.lastStage.podium[0]);
        w.Step(2);
        c.AddBrick(k.bricks);
        w.level->ShowCoinGround();
        int panels = 0;
        w.game->SubscribeEvent(GameEventType::LevelWonPanel, [&panels] { ++panels; });
        w.game->LevelWon();
        ASSERT_TRUE(w.StepUntil([&] { return player->goingToCoin(); }, 2.0f));
        if (k.change > 0) c.AddBrick(k.change);
        for (int i = 0; i < -k.change; ++i) c.brickHolder->RemoveBrick(false);

        ASSERT_TRUE(w.StepUntil([&] { return !player->goingToCoin(); }, 20.0f)) << "the walk never ends";
        EXPECT_EQ(panels, 1);
        EXPECT_EQ(w.rewards, k.rewards);
        EXPECT_EQ(c.numberOfBricks(), 0);
        EXPECT_EQ(w.PlayerParts().animation->currentAnimation(), CharacterAnimationType::SadIdle);
    }
}

} // namespace
} // namespace br::test
