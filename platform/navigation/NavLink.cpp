/*
 * Works out a link's world ends from its object's current position on each call.
 */
#include "platform/navigation/NavLink.h"

#include "platform/scene/SceneObject.h"

namespace br {

Vec3 NavLink::WorldStart() const { return Object().Position() + startPoint; }
Vec3 NavLink::WorldEnd() const { return Object().Position() + endPoint; }

}   // namespace br
