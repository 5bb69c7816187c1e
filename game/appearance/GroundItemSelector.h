#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/EventList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace br {

class EnvironmentManager;

// Places the decoration of a ground number under its own object: the current group of ten
// levels, or the following one (isNextGround). It follows environment changes; earlier
// copies stay (the selector belongs to a level, which goes with all its copies).
class GroundItemSelector : public Component {
public:
    std::vector<Template> items;             // set by the assembly: decoration by ground number, 0 to 5
    bool isNextGround = false;               // a setting left at its default
    std::uint32_t GroundItemLayerMask = 1;   // set by the assembly: the one layer the copies are put on

    // The layer index of a one-layer mask: log2 rounded to the nearest (halves to even);
    // 0 for an empty mask.
    static int LayerOf(std::uint32_t mask);

    void Set(int groundNumber);

    void OnStart() override;
    void OnDestroy() override;

private:
    Ref<EnvironmentManager> _environmentManager;
    Subscription _subscription;
};

}   // namespace br
