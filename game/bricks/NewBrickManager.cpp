/*
 * Serves loose bricks from one pool: OnCreate readies it, the PlayGame event tops up its spares,
 * and both SetNewBrick forms take a brick and then set its colour and physics mode. A brick finds
 * its own way back through NewBrick::Reset.
 */
#include "game/bricks/NewBrickManager.h"

#include "game/bricks/Brick.h"
#include "game/flow/GameManager.h"
#include "platform/scene/Scene.h"

namespace br {

void NewBrickManager::OnCreate() {
    Singleton<NewBrickManager>::OnCreate();
    Scene& scene = GetScene();
    _pool.Init(
        newBrickPrefab, &Object(),
        [&scene](const Template& prefab, SceneObject* parent) {
            return prefab.Instantiate(scene, parent).GetComponent<NewBrick>();
        },
        [&scene](SceneObject& object) { scene.Destroy(object); });
    // A second manager gets a pool but no listener, so only the singleton prewarms.
    if (Instance() != this) return;
    if (GameManager* game = GameManager::Instance())
        _playSubscription = game->SubscribeEvent(GameEventType::PlayGame, [this] {
            // Counts the bricks already waiting: with 30 in the store, 18 are made.
            _pool.Prewarm(kSpareBricks, [](NewBrick& b) {
                if (b.brick) b.brick->SetColor(-1);
            });
        });
}

void NewBrickManager::OnDestroy() { _playSubscription.Release(); }

NewBrick* NewBrickManager::SetNewBrick(SceneObject* parent, Vec3 position, int brickNumber, bool isKinematic) {
    NewBrick* brick = _pool.GetNewObject(parent, position);
    // Needed at every hand-out, as a reused brick still has its last colour and physics mode.
    if (brick) brick->Init(brickNumber, isKinematic);
    return brick;
}

NewBrick* NewBrickManager::SetNewBrick(Vec3 position, int brickNumber, bool isKinematic) {
    NewBrick* brick = _pool.GetNewObject(nullptr, position);
    if (brick) brick->Init(brickNumber, isKinematic);
    return brick;
}

}   // namespace br
