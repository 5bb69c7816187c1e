#pragma once
#include <cstdint>

#include "platform/core/MathUtil.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/scene/ComponentCache.h"
#include "platform/scene/Ref.h"

union SDL_Event;
struct _SDL_GameController;

namespace br {

class Canvas;
class Joystick;
class Scene;
class UiButton;

// Where the pointer's window points land this frame.
struct InputFrame {
    PixelRect viewport;   // the game's rectangle, drawable pixels from the bottom-left
    int drawableHeight = 0;
    float pixelsPerPoint = 1.0f;   // drawable pixels per window point
    int drawableWidth = 0;
};

// The window's input turned into the game's: the mouse or a finger presses interface buttons
// (a click is a press and a release on the same button) or, off the buttons, holds the
// floating joystick where it went down; WASD and the arrow keys, or a gamepad's left stick,
// steer through the joystick's scripted input; Tab picks the button that Enter (or the
// gamepad's A or Start) presses, the screen's default button or else the largest one when
// none is picked. A modal layer takes presses, focus and steering from what lies beneath it. Escape asks to quit,
// F1 and F2 toggle the inspector and the frame-time line, F11 full screen.
class SdlInput {
public:
    // What a key asked of the window this frame.
    struct Requests {
        bool quit = false;
        bool toggleInspector = false;
        bool toggleFrameOverlay = false;
        bool toggleFullscreen = false;
    };

    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // `pointerTaken`: ImGui's windows have the pointer (presses go to them, not the game).
    void Handle(const SDL_Event& event, Scene& scene, const InputFrame& frame, bool pointerTaken, bool keysTaken);
    // Once a frame after the events: keys and stick steer the joystick.
    void Update(Scene& scene);

    Requests TakeRequests();
    // Lets go of the buttons it held on to (a press, the Tab pick): the scene they were in
    // is going away.
    void Forget();
    // The button Enter presses now, nullptr for none; `shown` when the player picked it with
    // Tab (the window draws a ring around it then).
    UiButton* FocusedButton(Scene& scene, bool* shown = nullptr);
    // The button Tab picked while it can still be pressed (the one to draw a ring round), else
    // nullptr. Cheap: no look through the scene.
    UiButton* PickedButton() const;

    // Keys and stick: the direction they steer in, screen right and up, limited to length 1.
    Vec2 KeyDirection() const;
    Vec2 StickDirection() const;
    static constexpr float kStickDeadZone = 0.1f;

    // The gamepad that rumbles for vibrations (the last one used), or none.
    _SDL_GameController* Gamepad() const { return _gamepad; }

private:
    Joystick* FindJoystick(Scene& scene);
    Canvas* FirstCanvas(Scene& scene);
    std::vector<UiButton*> ClickableButtons(Scene& scene);
    void PointerDown(Scene& scene, const Vec2& viewportPoint);
    void PointerMove(Scene& scene, const Vec2& viewportPoint);
    void PointerUp(Scene& scene, const Vec2& viewportPoint);
    Vec2 ToViewport(float windowX, float windowY, const InputFrame& frame) const;
    void CycleFocus(Scene& scene);
    void OpenGamepad(int deviceIndex);

    // Keys held: left, right, up, down.
    bool _keys[4] = {false, false, false, false};
    float _axisX = 0.0f, _axisY = 0.0f;
    bool _steering = false;   // this input set the joystick's scripted input
    bool _pointerDown = false;
    std::int64_t _finger = -1;   // the finger that holds the pointer, -1 for the mouse
    // Looked up again only when the scene's tree changes, not walked every frame.
    ComponentCache<Joystick> _joysticks;
    ComponentCache<Canvas> _canvases;
    Ref<UiButton> _pressed;
    bool _onJoystick = false;
    Vec2 _lastPoint{0.0f};
    Ref<UiButton> _focus;
    bool _focusShown = false;
    bool _pressFocus = false;
    Requests _requests;
    _SDL_GameController* _gamepad = nullptr;
};

}   // namespace br
