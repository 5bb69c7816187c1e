// Every shipped layout loads, sets up as the level manager does it, and keeps the stage
// invariants: the four point lists are disjoint and cover every point, and every point holds
// one loose brick of its slot's colour.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/bricks/NewBrick.h"
#include "game/bricks/NewBrickManager.h"
#include "game/flow/GameManager.h"
#include "game/level/CoinGround.h"
#include "game/level/CoinGroundManager.h"
#include "game/level/LastStage.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelLayout.h"
#include "game/level/Stage.h"
#include "platform/core/Paths.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

TEST(LevelBuilderSetUp, EveryShippedLayoutSetsUpWithOneBrickOfItsSlotOnEveryPoint) {
    static constexpr int kCoins[] = {100, 150, 200, 250, 300};
    // The game scene without its level manager or racers: the test lays the levels.
    test::GameSceneFixture game;
    game.options.seed = 3;
    game.options.levelManager = false;
    game.options.player = false;
    game.options.opponents = 0;
    game.options.camera = false;
    Scene& scene = game.Start().GetScene();
    SceneObject& parent = scene.CreateObject("Levels");
    scene.FlushCreated();

    for (int n = 1; n <= kLayoutCount; ++n) {
        SCOPED_TRACE("layout " + std::to_string(n));
        std::string label = "levels/" + std::to_string(n) + ".json";
        std::string error;
        Level* level = LevelBuilder::BuildFile(
            scene, (Paths::AssetDirectory() / "levels" / (std::to_string(n) + ".json")).string(), label, &parent, {},
            error);
        ASSERT_NE(level, nullptr) << error;
        int navBuilds = 0;
        level->Init(
            kCoins, [](int) {}, [&navBuilds] { ++navBuilds; }, n <= 20);

        ASSERT_GE(level->stageCount(), 2);
        for (int s = 0; s < level->stageCount(); ++s) {
            Stage* stage = level->stages()[static_cast<std::size_t>(s)];
            EXPECT_EQ(stage->stageNumber(), s);
            std::set<const SceneObject*> dealt;
            std::size_t total = 0;
            for (int slot = 0; slot < Stage::kSlotCount; ++slot)
                for (const SceneObject* point : stage->points[static_cast<std::size_t>(slot)]) {
                    ++total;
                    dealt.insert(point);
                    ASSERT_EQ(point->ChildCount(), 1u);
                    const NewBrick* brick = point->Child(0)->GetComponent<NewBrick>();
                    ASSERT_NE(brick, nullptr);
                    EXPECT_EQ(brick->brickNumber(), slot);
                }
            EXPECT_EQ(total, dealt.size());   // disjoint
            EXPECT_EQ(dealt, std::set<const SceneObject*>(stage->brickPoints().begin(), stage->brickPoints().end()));
            EXPECT_GE(stage->bridges().size(), static_cast<std::size_t>(kMinBridgesPerStage));
            // Walls only where the level number allows them.
            EXPECT_EQ(stage->wallsParent->ChildCount() > 0, n <= 20);
        }
        ASSERT_NE(level->lastStage->coinGroundManager(), nullptr);
        EXPECT_EQ(level->lastStage->coinGroundManager()->coinGrounds.size(), 5u);
        EXPECT_TRUE(level->lastStage->coinGroundManager()->coinGrounds.back()->itsLast());
        EXPECT_EQ(level->GetStepPositions().size(), 3u);

        // The next Reset: loose bricks go home, the copy goes at the end of the frame.
        GameManager::Instance()->gameEvent.InvokeEvent(GameEventType::Reset);
        scene.Destroy(level->Object());
        scene.Tick(0.0f);
        EXPECT_TRUE(parent.Children().empty());
    }
}

}   // namespace
}   // namespace br
