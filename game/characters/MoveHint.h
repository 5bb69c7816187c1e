#pragma once
#include "platform/core/EventList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace br {

class GameManager;
class Joystick;
class SceneObject;

// The first race's hint ("drag to move"): shown when a race on level 1 starts, hidden for
// good the first time the player steers, and hidden whenever a level is reset or loaded.
class MoveHint : public Component {
public:
    Joystick* joystick = nullptr;   // set by the assembly: the player's stick
    SceneObject* hint = nullptr;    // set by the assembly: the hint's widgets, hidden at first

    bool HasMoved() const { return _moved; }

    void OnCreate() override;
    void OnFrame(float dt) override;
    void OnDestroy() override;

private:
    void Show(bool value);

    Ref<GameManager> _gameManager;
    Subscription _play, _reset, _load;
    bool _moved = false;
};

}   // namespace br
