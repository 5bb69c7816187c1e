#pragma once
#include "platform/core/EventList.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class SceneObject;

// The game camera's follow: a fixed offset from the player's racer, exact sideways, eased in
// height and depth, looking 2 units above the racer, backing off as the column grows.
class CameraController : public Component {
public:
    SceneObject* target = nullptr;       // set by the assembly
    Vec3 distance{0.0f, 10.0f, -8.0f};   // set by the assembly

    static constexpr float _speed = 10.0f;

    void SetHight(float hight) { _hight = hight; }
    float hight() const { return _hight; }
    // Where the camera rests: target + distance + (0, h, -h).
    Vec3 targetPosition() const;

    void OnCreate() override;
    void OnPhysicsStep(float dt) override;
    // A level just loaded: the camera stands in its place, looking at the target, before the
    // frame is drawn, even when no physics step ran in it (an ad holds the game's clock).
    void OnFrame(float dt) override;
    void OnDestroy() override;

private:
    void Move(float dt);
    void Place();

    Subscription _loadLevelSubscription;

    float _hight = 0.0f;
    bool _reset = false;
    bool _placeBeforeDrawing = false;
};

}   // namespace br
