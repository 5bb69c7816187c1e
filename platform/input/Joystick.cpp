/*
 * Turns a finger's drag, or an input set by code, into a direction of length at most 1. Pointer
 * calls record the press point and the latest point, and Direction works out the result from them
 * on demand. Each release path clears its state before raising onPointerUp, so listeners already
 * see the stick let go.
 */
#include "platform/input/Joystick.h"

#include <algorithm>

namespace br {
namespace {
// The floor keeps the divisions by this value from dividing by zero when a radius or scale is 0.
float Travel(const Joystick& j) { return std::max(j.backgroundRadius * j.handleRange * j.canvasScale, 1e-3f); }
}   // namespace

Vec2 Joystick::Shape(Vec2 input) const {
    const float len = glm::length(input);
    // Limited before an axis is dropped: (3, 4) becomes (0.6, 0.8), so a horizontal stick reads
    // 0.6, not 1. The dead zone then judges what is left.
    if (len > 1.0f) input /= len;
    if (axes == JoystickAxes::Horizontal) input.y = 0.0f;
    if (axes == JoystickAxes::Vertical) input.x = 0.0f;
    if (glm::length(input) < deadZone) return Vec2(0.0f);
    return input;
}

Vec2 Joystick::Direction() const {
    if (_scripted) return Shape(_scriptedInput);
    if (_held) return Shape((_pointer - _center) / Travel(*this));
    return Vec2(0.0f);
}

Vec2 Joystick::HandlePosition() const {
    if (!_held) return _center;
    // Follows the finger without axes or dead zone, so the handle can move while Direction is
    // zero.
    Vec2 offset = (_pointer - _center) / Travel(*this);
    const float len = glm::length(offset);
    if (len > 1.0f) offset /= len;
    return _center + offset * Travel(*this);
}

void Joystick::PointerDown(const Vec2& screen) {
    if (!IsActiveAndEnabled()) return;
    _held = true;
    _center = screen;
    _pointer = screen;
}

void Joystick::Drag(const Vec2& screen) {
    if (_held) _pointer = screen;
}

void Joystick::PointerUp() {
    _held = false;
    _pointer = _center;
    _scripted = false;
    _scriptedInput = Vec2(0.0f);
    onPointerUp.Invoke();
}

void Joystick::SetScriptedInput(const Vec2& input) {
    _scripted = true;
    _scriptedInput = input;
}

void Joystick::ReleaseScripted() {
    if (!_scripted) return;
    _scripted = false;
    _scriptedInput = Vec2(0.0f);
    onPointerUp.Invoke();
}

void Joystick::OnDisable() {
    // Scripted input is left in place; only a finger's hold ends here.
    if (!_held) return;
    _held = false;
    _pointer = _center;
    onPointerUp.Invoke();
}

}   // namespace br
