#pragma once
#include <vector>

#include "game/appearance/EnvironmentConfig.h"
#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

class SceneLighting;

// Puts the sky and light of the current ground number on the scene's lighting whenever the
// environment changes (and before the first frame), so each environment has its own day,
// dusk or night.
class EnvironmentLighting : public Component {
public:
    std::vector<GroundSky> skies;        // set by the assembly: index = ground number
    SceneLighting* lighting = nullptr;   // set by the assembly

    // Takes the sky of `groundNumber`; a number without one leaves the lighting as it is.
    void Set(int groundNumber);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Subscription _subscription;
};

}   // namespace br
