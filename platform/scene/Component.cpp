/*
 * Passes a component's enable changes, routines and timers to its scene, which does the actual
 * work. The scene is reached through `_object`, so that must be set before these calls.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"

namespace br {

Scene& Component::GetScene() const { return _object->GetScene(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_destroyed) return;
    // Under an inactive object only the flag changes, and the scene is not told.
    if (enabled && _object->ActiveInHierarchy()) {
        _object->GetScene().EnableComponent(*this);
    } else if (!enabled) {
        _object->GetScene().DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const { return _enabled && !_destroyed && _object->ActiveInHierarchy(); }

void Component::StartRoutine(Routine routine) { GetScene().StartRoutine(*this, std::move(routine)); }
void Component::StopAllRoutines() { GetScene().StopRoutines(*this); }
void Component::CallLater(float seconds, std::function<void()> fn) {
    GetScene().CallLater(*this, seconds, std::move(fn));
}

}   // namespace br
