#pragma once
#include "platform/core/EventList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace br {

class EnvironmentManager;
class MeshRenderer;

// Puts the current environment's ground materials on the renderer of its own object and
// follows environment changes.
class GroundColorSelector : public Component {
public:
    bool itsGroundBridge = false;   // set by the level builder: the renderer is a bridge (one Bridge material)
    bool floorIsFirst = false;      // set by the level builder: the renderer's first slot is the floor

    // Does its work once; also called early by the coin grounds before their first frame.
    void Init();
    // Bridge: [Bridge]; other renderers: [Floor, Wall] when floorIsFirst, else [Wall, Floor].
    void Set(int groundNumber);

    void OnStart() override;
    void OnDestroy() override;

private:
    MeshRenderer* _groundRenderer = nullptr;
    bool _initialized = false;
    Ref<EnvironmentManager> _environmentManager;
    Subscription _subscription;
};

}   // namespace br
