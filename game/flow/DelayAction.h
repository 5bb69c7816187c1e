#pragma once
#include <functional>

#include "game/flow/Singleton.h"

namespace br {

// Calls a callback later on the main thread, each on its own timer. Pending actions live in
// routines on this object, so they stop if the object is destroyed or deactivated.
class DelayAction : public Singleton<DelayAction> {
public:
    // Returns at once. `action` runs `delay` seconds of game time later, or on the next frame
    // when delay <= 0; never inside this call. There is no cancel.
    void StartAction(std::function<void()> action, float delay);

private:
    Routine ActionIE(std::function<void()> action, float delay);
};

}   // namespace br
