/*
 * Checks which ground materials a level uses and that ground pieces put them in the right slots.
 * The level number selects a ground, the resources manager returns its wall, floor and bridge
 * materials, and each selector applies them when it is set up and again on the LoadLevel event.
 * The pieces live in the assembled game scene, because the level number comes from its managers.
 */
#include <gtest/gtest.h>

#include "game/appearance/EnvironmentManager.h"
#include "game/appearance/GroundColorSelector.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/GameData.h"
#include "game/resources/ResourcesManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

TEST(EnvironmentGround, TenLevelsPerGroundRepeatingAfterTheLastLayout) {
    // The expected values fit (level - 1) / 10 wrapped at six grounds: 60 gives 5, 61 gives 6 and
    // wraps to 0, 120 gives 11 and wraps to 5.
    const std::pair<int, int> cases[] = {{1, 0},  {10, 0}, {11, 1},  {60, 5},  {61, 0},
                                         {70, 0}, {71, 1}, {119, 5}, {120, 5}, {121, 0}};
    for (auto [level, ground] : cases) EXPECT_EQ(EnvironmentManager::GetGroundNumber(level, 60), ground) << level;
}

// Ground pieces of a level: a bridge, a floor-first piece and a wall-first piece, in the real
// game scene whose level number the test sets.
struct GroundFixture : ::testing::Test {
    test::GameSceneFixture fixture;
    // Members are initialised in declaration order, so this must stay above the references and
    // pieces, which need the assembled scene.
    Scene& scene = fixture.Assemble().GetScene();
    GameManager& game = *fixture.Refs().gameManager;
    LevelManager& levels = *fixture.Refs().levelManager;
    MeshRenderer* bridge = Piece(true, false);
    MeshRenderer* floorFirst = Piece(false, true);
    MeshRenderer* wallFirst = Piece(false, false);

    MeshRenderer* Piece(bool isBridge, bool floorIsFirst) {
        SceneObject& o = scene.CreateObject("Piece");
        MeshRenderer* r = &o.AddComponent<MeshRenderer>();
        GroundColorSelector& s = o.AddComponent<GroundColorSelector>();
        s.itsGroundBridge = isBridge;
        s.floorIsFirst = floorIsFirst;
        return r;
    }
    void SetLevel(int levelNumber) {
        GameData data;
        data.levelNumber = std::to_string(levelNumber);
        levels.LoadData(data);
    }
    void ExpectGround(int ground) {
        const auto [wall, floor, bridgeMaterial] = ResourcesManager::GetGroundMaterials(ground);
        // Without this check, missing materials could match empty slots and let the comparisons
        // pass.
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(bridge->materials, (std::vector<std::shared_ptr<Material>>{bridgeMaterial})) << ground;
        EXPECT_EQ(floorFirst->materials, (std::vector<std::shared_ptr<Material>>{floor, wall})) << ground;
        EXPECT_EQ(wallFirst->materials, (std::vector<std::shared_ptr<Material>>{wall, floor})) << ground;
    }
};

TEST_F(GroundFixture, PiecesTakeTheGroundOfTheLevelAndFollowEachLevelLoad) {
    fixture.Start();
    SetLevel(13);
    scene.Tick(0.0f);   // the selectors set themselves up before their first frame
    ExpectGround(1);
    SetLevel(47);
    // Level 47 gives (47 - 1) / 10 = 4. No tick follows, so the event itself must update the
    // pieces.
    game.gameEvent.InvokeEvent(GameEventType::LoadLevel);
    ExpectGround(4);
}

}   // namespace
}   // namespace br
