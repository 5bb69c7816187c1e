/*
 * Moves a carried brick to its slot in a column and fades its two trails once it is there.
 * SetTargetPosition gives the slot and turns the trails on, then MoveToTargetPosition has to be
 * called every frame to advance the flight and start FadeIE on arrival. _distance marks whether a
 * slot is held and _fade whether the fade has begun; Reset clears both, which makes the brick
 * ready for another flight.
 */
#include "game/bricks/Brick.h"

#include <array>

#include "game/appearance/ColorSelector.h"
#include "platform/render/Material.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"

namespace br {

namespace {

// Alpha rises from 0 to the peak within the first 5% of the trail, then falls back to 0 at its
// end.
Gradient TrailGradient(std::span<const GradientColorKey> colors, float peakAlpha) {
    const std::array<GradientAlphaKey, 3> alphas{{{0.0f, 0.0f}, {peakAlpha, 0.05f}, {0.0f, 1.0f}}};
    Gradient g;
    g.SetKeys(colors, alphas);
    return g;
}

}   // namespace

void Brick::SetTrails(bool on) {
    for (TrailRenderer* trail : {leftTrailRenderer, rightTrailRenderer}) {
        if (!trail) continue;
        // Drops the points of an earlier flight, which would otherwise still be drawn when the
        // trail comes back on.
        trail->Clear();
        trail->emitting = on;
        trail->SetEnabled(on);
    }
}

void Brick::Reset() {
    SetTrails(false);
    Object().SetActive(false);
    _distance = -1.0f;
    _fade = false;
    _parentTransform = nullptr;
    Object().SetPosition(Vec3(0.0f));
    // Comes last, so that the pool receives a brick whose state is already cleared.
    Release(*this);
}

void Brick::SetColor(int colorNumber) {
    if (!colorSelector) return;
    colorSelector->Init(colorNumber);
    // A loose brick's model has no trails; it is coloured on every hand-out.
    if (!leftTrailRenderer && !rightTrailRenderer) return;
    const std::shared_ptr<Material> m = colorSelector->GetMaterial();
    const Color c = m ? m->mainColor : Color::White();
    const std::array<GradientColorKey, 2> colors{{{c, 0.0f}, {c, 1.0f}}};
    // Full peak alpha also undoes an earlier fade, which leaves the gradient at a peak of 0.05.
    const Gradient g = TrailGradient(colors, 1.0f);
    for (TrailRenderer* trail : {leftTrailRenderer, rightTrailRenderer})
        if (trail) trail->colorGradient = g;
}

void Brick::SetTargetPosition(float distance, SceneObject* parentTransform) {
    // Any value above -1 counts as a held slot, so later calls are ignored until Reset.
    if (_distance > -1.0f) return;
    _distance = distance;
    _parentTransform = parentTransform;
    SetTrails(true);
}

void Brick::MoveToTargetPosition() {
    if (!_parentTransform || _distance <= -1.0f) return;
    // Worked out anew each frame, so the brick follows a column that moves or tilts, even after
    // arriving.
    const Vec3 target = _parentTransform->Position() + _parentTransform->Up() * _distance;
    SceneObject& object = Object();
    const Vec3 position = math::MoveTowards(object.Position(), target, _speed * GetScene().DeltaTime());
    object.SetPosition(position);
    // A resting brick asks every frame; only the first request of a stay starts the fade,
    // and asking first keeps a resting column from making a routine per brick per frame.
    if (math::Distance(position, target) < kArriveDistance && !_fade) StartRoutine(FadeIE());
}

void Brick::ReserveFades(std::size_t count) {
    ReserveRoutineFrames(count, [this] { return FadeIE(); });
}

Routine Brick::FadeIE() {
    if (_fade) co_return;
    // Stays true after the routine ends, so a resting brick does not fade again before Reset.
    _fade = true;
    // Twenty steps of 0.05 s take about one second, with the peak going from 1.0 down to 0.05;
    // switching the trails off afterwards removes the rest.
    for (int i = 0; i < 20; ++i) {
        if (leftTrailRenderer) {
            const float peak = 1.0f - 0.05f * static_cast<float>(i);
            const Gradient g = TrailGradient(leftTrailRenderer->colorGradient.ColorKeys(), peak);
            leftTrailRenderer->colorGradient = g;
            if (rightTrailRenderer) rightTrailRenderer->colorGradient = g;
        }
        co_await WaitSeconds{0.05f};
    }
    for (TrailRenderer* trail : {leftTrailRenderer, rightTrailRenderer})
        if (trail) {
            trail->emitting = false;
            trail->SetEnabled(false);
        }
}

}   // namespace br
