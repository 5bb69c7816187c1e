/*
 * Keeps a trail's points in a ring, dropping the expired from the old end before adding at the
 * new.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/scene/Scene.h"

namespace br {

void TrailRenderer::OnFrame(float) {
    const double now = GetScene().Time();
    while (_count > 0 && now - GetPoint(0).birth > time) --_count;
    if (!emitting) return;
    const Vec3 p = Object().Position();
    if (_count > 0) {
        const float moved = glm::distance(GetPoint(_count - 1).position, p);
        if (moved < minVertexDistance) return;
        // Zeroing the count is enough, since GetPoint works back from _head: head 5 and count 3
        // start at slot 2.
        if (moved > breakDistance) _count = 0;
    }
    _points[_head] = {p, now};
    _head = (_head + 1) % kMaxPoints;
    if (_count < kMaxPoints) ++_count;
}

}   // namespace br
