#pragma once
#include "platform/core/EventList.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

enum class JoystickAxes { Both, Horizontal, Vertical };

// The one-thumb stick. A floating stick: it appears where the finger lands and reads how far
// the finger has dragged from there. Pointer positions are screen pixels (origin bottom-left,
// as Canvas uses). Tests and the autoplay bot steer it with a scripted input, which wins over
// the pointer while set.
//
// The input is the drag divided by the handle's travel (backgroundRadius x handleRange, in
// canvas units, times canvasScale pixels per unit), limited to length 1, reduced to the
// chosen axes; an input shorter than deadZone reads as zero. The same rules apply to
// scripted input, so a bot can not steer in ways a thumb cannot.
class Joystick : public Component {
public:
    static constexpr bool kListedInScene = true;   // the window feeds and draws the joystick each frame
    float deadZone = 0.0f;                         // [0, 1)
    float handleRange = 1.0f;                      // handle travel as a fraction of the background radius
    float backgroundRadius = 128.0f;               // canvas units
    float canvasScale = 1.0f;                      // screen pixels per canvas unit (Canvas::ScaleFactor)
    JoystickAxes axes = JoystickAxes::Both;
    // Raised whenever the stick is let go: the finger lifts, PointerUp() is called by code
    // (level reset, a panel opening), or a scripted input is released.
    EventList<> onPointerUp;

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vec2 Direction() const;

    // Pointer entry points. A press on an inactive or disabled stick is ignored.
    void PointerDown(const Vec2& screen);
    void Drag(const Vec2& screen);
    // The pointer-release handler: input back to zero (scripted input too), then onPointerUp.
    void PointerUp();

    void SetScriptedInput(const Vec2& input);
    void ReleaseScripted();
    bool IsScripted() const { return _scripted; }

    // For drawing: whether a finger holds the stick, where the stick appeared and where its
    // handle is, in screen pixels.
    bool IsHeld() const { return _held; }
    Vec2 StickCenter() const { return _center; }
    Vec2 HandlePosition() const;

    // A stick that is hidden lets go, so a finger held while its panel closes does not keep
    // steering.
    void OnDisable() override;

private:
    Vec2 Shape(Vec2 input) const;   // limit, axes, dead zone

    bool _held = false;
    Vec2 _center{0.0f};
    Vec2 _pointer{0.0f};
    bool _scripted = false;
    Vec2 _scriptedInput{0.0f};
};

}   // namespace br
