#include <gtest/gtest.h>

#include "game/bricks/Brick.h"
#include "game/bricks/BrickHolder.h"
#include "game/bricks/ObjectPoolBase.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/CurrencyObjectManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {
namespace {

// What grows during races is made when the game starts, so memory stays flat over any number
// of races. 130 bricks is taller than all but two columns of 200 autoplay races (159 and 143,
// the player's, whose starting amount is upgraded; no opponent passed 77).
TEST(PoolsMadeAhead, ColumnsAsTallAsRacesReachCopyNoBrick) {
    GameSceneFixture f;
    GameSession& session = f.Start();
    f.Step();
    Scene& scene = session.GetScene();
    const auto holders = scene.FindComponents<BrickHolder>(true);
    ASSERT_EQ(holders.size(), 4u);
    const std::size_t objects = scene.ObjectCount();
    for (BrickHolder* holder : holders) {
        const std::size_t made = holder->pool->CountCreated();
        holder->SetNumberOfBricks(130);
        EXPECT_EQ(holder->numberOfBricks(), 130);
        EXPECT_EQ(holder->pool->CountCreated(), made) << holder->Object().Parent()->Name();
    }
    EXPECT_EQ(scene.ObjectCount(), objects);
}

// A key picked up mid-race flies as a picture made before the first frame.
TEST(PoolsMadeAhead, AKeyPictureAndACoinBurstCopyNoTemplate) {
    GameSceneFixture f;
    GameSession& session = f.Start();
    f.Step();
    Scene& scene = session.GetScene();
    const std::size_t objects = scene.ObjectCount();
    ChestKeyManager& keys = *f.Refs().economy.chestKeyManager;
    keys.AddKey(Vec3(0.0f, 1.0f, 5.0f));
    EXPECT_EQ(keys.numberOfKey(), 1);
    f.Refs().economy.currencyObjectManager->AddCurrencyObjects(CurrencyType::Coin, Vec3(500.0f), nullptr, 21);
    EXPECT_EQ(f.Refs().economy.currencyObjectManager->Object().ChildCount(), 22u);
    EXPECT_EQ(scene.ObjectCount(), objects);
}

}   // namespace
}   // namespace br::test
