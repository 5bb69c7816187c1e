#pragma once
#include "platform/scene/Component.h"

namespace br {

// A one-shot effect object (landing dust, hit stars): shown by the racer, it hides itself
// when its time is up, so showing it again replays it.
class SelfHidingEffect : public Component {
public:
    float duration = 0.6f;   // seconds shown

    void OnEnable() override;
    void OnFrame(float dt) override;

private:
    float _remaining = 0.0f;
};

}   // namespace br
