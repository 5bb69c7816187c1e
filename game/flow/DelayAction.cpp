/*
 * Runs each delayed callback in a coroutine of its own, which waits at least one frame before
 * calling it.
 */
#include "game/flow/DelayAction.h"

namespace br {

void DelayAction::StartAction(std::function<void()> action, float delay) {
    StartRoutine(ActionIE(std::move(action), delay));
}

Routine DelayAction::ActionIE(std::function<void()> action, float delay) {
    if (delay > 0.0f) {
        co_await WaitSeconds{delay};
    } else {
        co_await NextFrame{};
    }
    if (action) action();
}

}   // namespace br
