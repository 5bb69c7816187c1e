#pragma once
#include <vector>

#include "platform/scene/Component.h"

namespace br {

class SceneObject;

// A lasting booster: on until the racer is reset, dies or stands on the podium. The shield is
// a plain Booster.
class Booster : public Component {
public:
    std::vector<SceneObject*> boosterObjects;   // set by the assembly: shown while it is on

    virtual void SetBooster(bool value);
    bool isActive() const { return _isActive; }

protected:
    bool _isActive = false;
};

}   // namespace br
