#pragma once
#include "game/bricks/NewBrick.h"
#include "game/bricks/ObjectPoolBase.h"
#include "game/flow/Singleton.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Template.h"

namespace br {

class SceneObject;

// Hands out loose bricks from one pool kept under its own object. A brick handed out lies
// under the parent it is given (a brick point, or a stage's neutral-brick parent) until it is
// collected or the level is reset, and then waits hidden under the manager again.
class NewBrickManager : public Singleton<NewBrickManager> {
public:
    Template newBrickPrefab;   // set by the assembly: a copy carries NewBrick on its root

    // A loose brick of slot `brickNumber` under `parent`, at world `position`; a resting
    // trigger when `isKinematic`, else a falling solid body. Null only without a template.
    NewBrick* SetNewBrick(SceneObject* parent, Vec3 position, int brickNumber, bool isKinematic);
    // The same, left under the manager's object.
    NewBrick* SetNewBrick(Vec3 position, int brickNumber, bool isKinematic);

    // Waiting in the pool when a race starts, beyond the bricks the level laid: dropped
    // columns and fresh bricks are handed out during the race without copying the template.
    static constexpr std::size_t kSpareBricks = 48;

    const ObjectPoolBase<NewBrick>& pool() const { return _pool; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    ObjectPoolBase<NewBrick> _pool;
    Subscription _playSubscription;
};

}   // namespace br
