#pragma once
#include "game/bricks/PooledObject.h"
#include "platform/core/EventList.h"

namespace br {

class Animator;
class Brick;
class Collider;
class Rigidbody;

// A loose brick lying on a stage (a resting trigger) or tumbling after a scatter (a solid
// body). Its object carries the tag "NewBrick". It belongs to NewBrickManager's pool and goes
// back there when collected or when a level is reset.
class NewBrick : public PooledObject<NewBrick> {
public:
    static constexpr const char* kTag = "NewBrick";
    static constexpr const char* kShowState = "Show Brick";

    Brick* brick = nullptr;             // set by the brick templates: the model, used for its colour
    Rigidbody* myRigidbody = nullptr;   // set by the assembly and the brick templates
    Collider* myCollider = nullptr;     // set by the assembly and the brick templates
    Animator* animator = nullptr;       // set by the assembly, the level builder and the brick templates

    // Colours the brick with slot `number` (-1 neutral) and makes it a resting trigger
    // (kinematic) or a falling solid body. Also recolours a brick in play, in place.
    void Init(int number, bool isKinematic);
    // Pools the brick when slot `number` may collect it (its own colour or neutral).
    bool Remove(int number);
    // Back to the pool, unless it is already there (hidden).
    void Reset();

    // The colour slot, 0..3, or -1 for a neutral brick anyone may collect.
    int brickNumber() const { return _brickNumber; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    int _brickNumber = 0;
    Subscription _resetSubscription;
};

}   // namespace br
