/*
 * Derives one scale from the screen size, the reference size and the match value; the canvas size
 * follows from it on demand. Each setter opens its KeepAnchoredPositions scope before writing, so
 * positions are read under the old size and restored under the new.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace br {

void Canvas::SetScreenSize(const Vec2& pixels) {
    UiRect::KeepAnchoredPositions keep(Object());
    // The floor of 1 keeps ScaleFactor's divisions and logarithms finite when a zero size is
    // passed.
    _screenSize = glm::max(pixels, Vec2(1.0f));
}

void Canvas::SetMatchWidthOrHeight(float match) {
    UiRect::KeepAnchoredPositions keep(Object());
    _match = math::Clamp01(match);
}

void Canvas::SetReferenceSize(const Vec2& size) {
    UiRect::KeepAnchoredPositions keep(Object());
    _referenceSize = glm::max(size, Vec2(1.0f));
}

float Canvas::ScaleFactor() const {
    // For a 1080 x 1920 reference and a 2160 x 1920 screen, logW is 1 and logH is 0; match 0.5
    // gives 2^0.5, about 1.414.
    const float logW = std::log2(_screenSize.x / _referenceSize.x);
    const float logH = std::log2(_screenSize.y / _referenceSize.y);
    return std::exp2(logW + (logH - logW) * _match);
}

Vec2 Canvas::Size() const { return _screenSize / ScaleFactor(); }

Canvas* Canvas::Of(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

}   // namespace br
