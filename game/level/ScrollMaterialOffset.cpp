/*
 * Shifts one material's texture a step each frame, through the renderer looked up in OnStart, and
 * does nothing while there is no renderer or the material number is negative.
 */
#include "game/level/ScrollMaterialOffset.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"

namespace br {

void ScrollMaterialOffset::SetScrollSpeed(float value) { scrollSpeed = std::clamp(value, kMinSpeed, kMaxSpeed); }

void ScrollMaterialOffset::OnStart() {
    _renderer = GetComponent<MeshRenderer>();
    ApplyOffset();
}

void ScrollMaterialOffset::OnFrame(float dt) {
    const float step = dt * scrollSpeed;
    // From 0.995 a step of 0.01 would reach 1.005, so the offset restarts at 0 and the excess is
    // dropped.
    if (_offset + step < 1.0f)
        _offset += step;
    else
        _offset = 0.0f;
    ApplyOffset();
}

void ScrollMaterialOffset::ApplyOffset() {
    if (!_renderer || targetMaterialNumber < 0) return;
    // The renderer's own copy: other users of the shared material keep still.
    if (auto material = _renderer->GetMaterial(static_cast<std::size_t>(targetMaterialNumber)))
        material->textureOffset = Vec2(_offset, 0.0f);
}

}   // namespace br
