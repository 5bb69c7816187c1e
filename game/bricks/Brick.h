#pragma once
#include <cstddef>

#include "game/bricks/PooledObject.h"
#include "platform/render/Gradient.h"
#include "platform/scene/Routine.h"

namespace br {

class ColorSelector;
class SceneObject;
class TrailRenderer;

// A carried brick: it flies from where it was picked up to its slot in a racer's column,
// drawing two trails that fade once it arrives. Loose bricks use it only for its colour.
class Brick : public PooledObject<Brick> {
public:
    static constexpr float kSpeed = 10.0f;   // units per second
    static constexpr float kArriveDistance = 0.01f;

    ColorSelector* colorSelector = nullptr;        // set by the assembly, the level builder and the brick templates
    TrailRenderer* leftTrailRenderer = nullptr;    // a setting left at its default
    TrailRenderer* rightTrailRenderer = nullptr;   // a setting left at its default
    Gradient gradient;                             // a setting left at its default; not read

    // Back to the pool: trails cleared and off, hidden, no slot, at the origin.
    void Reset();
    // Paints the brick with the slot's material (-1: neutral) and its trails in that colour.
    void SetColor(int colorNumber);
    // Gives the brick its slot, unless it already has one; the trails start afresh.
    void SetTargetPosition(float distance, SceneObject* parentTransform);
    // One frame of flight toward the slot; starts the trail fade on arrival.
    void MoveToTargetPosition();

    // Makes room in the routine pool for `count` trail fades running at once.
    void ReserveFades(std::size_t count);

    // The slot as a distance along the column; -1 without one.
    float distance() const { return _distance; }
    bool fading() const { return _fade; }

private:
    Routine FadeIE();
    void SetTrails(bool on);

    float _distance = -1.0f;
    SceneObject* _parentTransform = nullptr;
    float _speed = kSpeed;
    bool _fade = false;
};

}   // namespace br
