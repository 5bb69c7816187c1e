#pragma once
#include <memory>
#include <string>

#include "game/bricks/BrickTemplates.h"
#include "game/bricks/NewBrick.h"
#include "game/bricks/NewBrickManager.h"
#include "platform/resources/Resources.h"
#include "tests/game/appearance/SkinTestScene.h"

namespace br::test {

// The game scene (SkinTestScene) with its loose-brick manager, and a "level" with four brick
// points.
class LooseBrickWorld {
public:
    explicit LooseBrickWorld(std::optional<GameData> saved = std::nullopt)
        : skins(SkinTestScene::Prices{}, std::move(saved)), scene(skins.scene) {
        manager = scene.FindComponent<NewBrickManager>(true);
        // Off the origin, so "back at the origin" means something.
        manager->Object().SetPosition({50.0f, -20.0f, 7.0f});
        skins.Create();
        level = &scene.CreateObject("Level");
        for (int i = 0; i < 4; ++i) {
            SceneObject& point = scene.CreateObject("Point" + std::to_string(i), level);
            point.SetPosition({static_cast<float>(i) * 2.0f, 0.0f, 3.0f});
            points[i] = &point;
        }
        // The game manager raises its first Reset and LoadLevel before the first frame.
        Frame();
    }

    NewBrick* Lay(int point, int colour, bool kinematic = true) {
        return manager->SetNewBrick(points[point], points[point]->Position(), colour, kinematic);
    }
    void Frame() { scene.Tick(1.0f / 60.0f); }
    // Reset then LoadLevel, as the game continues.
    void RaiseReset() { skins.game->gameEvent.InvokeEvent(GameEventType::Reset); }
    SceneObject& ManagerObject() const { return manager->Object(); }
    std::size_t Created() const { return manager->pool().CountCreated(); }

    SkinTestScene skins;
    Scene& scene;
    NewBrickManager* manager = nullptr;
    SceneObject* level = nullptr;
    SceneObject* points[4] = {};
};

}   // namespace br::test
