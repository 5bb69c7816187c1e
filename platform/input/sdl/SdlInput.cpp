/*
 * Translates SDL mouse, touch, keyboard and gamepad events into button clicks, joystick steering
 * and window requests. Handle takes events as they come: pointer events act on the scene at once,
 * while keys and pad axes are only recorded. Update then turns the recorded state into a click on
 * the focused button and a scripted joystick input. One pointer is followed at a time, and what it
 * landed on, a button or the joystick, stays its target until release. Window requests wait until
 * TakeRequests collects them.
 */
#include "platform/input/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/input/Joystick.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiStack.h"
#include "platform/window/Letterbox.h"

namespace br {
namespace {

float Area(const UiButton& b) {
    const Vec2 s = b.GetComponent<UiRect>()->CanvasRect().Size();
    return s.x * s.y;
}

}   // namespace

SdlInput::SdlInput() = default;

SdlInput::~SdlInput() {
    // SDL may have been shut down before this object goes; the pad is closed only while its
    // subsystem still runs.
    if (_gamepad && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(_gamepad);
}

Vec2 SdlInput::ToViewport(float windowX, float windowY, const InputFrame& f) const {
    // Window positions come in points, so they are scaled to drawable pixels before the letterbox
    // mapping.
    return Letterbox::ToViewport(f.viewport, f.drawableHeight, Vec2(windowX, windowY) * f.pixelsPerPoint);
}

Joystick* SdlInput::FindJoystick(Scene& scene) { return _joysticks.FirstActive(scene); }

Canvas* SdlInput::FirstCanvas(Scene& scene) { return _canvases.FirstActive(scene); }

// The buttons a player can press now, in drawing order (none beneath a modal layer); asked on
// a key press, not every frame.
std::vector<UiButton*> SdlInput::ClickableButtons(Scene& scene) {
    std::vector<UiButton*> out;
    UiStack::PressableButtons(scene, out);
    return out;
}

// Buttons are asked first, so a press on one that overlaps the stick's area does not also steer.
void SdlInput::PointerDown(Scene& scene, const Vec2& p) {
    _pointerDown = true;
    _lastPoint = p;
    _pressed = nullptr;
    _onJoystick = false;
    Canvas* canvas = FirstCanvas(scene);
    if (canvas) {
        if (UiButton* b = UiButton::ButtonAt(scene, canvas->ScreenToCanvas(p))) {
            _pressed = b;
            return;
        }
    }
    // A press beneath a modal layer reaches nothing, the joystick neither.
    if (Joystick* j = FindJoystick(scene); j && !UiStack::BeneathModal(j->Object())) {
        j->PointerDown(p);
        // The stick ignores a press while inactive or disabled, so ask whether it took hold rather
        // than assume it.
        _onJoystick = j->IsHeld();
    }
}

void SdlInput::PointerMove(Scene& scene, const Vec2& p) {
    _lastPoint = p;
    if (!_onJoystick) return;
    for (Joystick* j : _joysticks.All(scene))
        if (j->Object().ActiveInHierarchy() && j->IsHeld()) j->Drag(p);
}

void SdlInput::PointerUp(Scene& scene, const Vec2& p) {
    _pointerDown = false;
    _lastPoint = p;
    if (_onJoystick) {
        // Cleared before the sticks are released, because PointerUp runs listeners. The loop has
        // no active check, unlike PointerMove, so a stick hidden during the drag is let go as
        // well.
        _onJoystick = false;
        for (Joystick* j : _joysticks.All(scene))
            if (j->IsHeld()) j->PointerUp();
    }
    if (UiButton* pressed = _pressed.Get()) {
        // Cleared before Click, so code run by the click does not meet the old press.
        _pressed = nullptr;
        // A press that slid off the button is no click, as on a touch screen.
        Canvas* canvas = FirstCanvas(scene);
        if (canvas && UiButton::ButtonAt(scene, canvas->ScreenToCanvas(p)) == pressed) pressed->Click();
    }
}

// pointerTaken blocks only the start of a press. Moves and releases of a press already begun still
// go through, otherwise it would stay down after the pointer moved onto something that takes it.
void SdlInput::Handle(const SDL_Event& e, Scene& scene, const InputFrame& f, bool pointerTaken, bool keysTaken) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event marked SDL_TOUCH_MOUSEID; skipping those
        // keeps one tap from counting twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pointerTaken || _pointerDown)
            break;
        // -1 marks a press by the mouse, so finger events can't move or end it, nor the mouse a
        // finger's.
        _finger = -1;
        PointerDown(scene, ToViewport(static_cast<float>(e.button.x), static_cast<float>(e.button.y), f));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !_pointerDown || _finger != -1) break;
        PointerMove(scene, ToViewport(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), f));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_pointerDown || _finger != -1)
            break;
        PointerUp(scene, ToViewport(static_cast<float>(e.button.x), static_cast<float>(e.button.y), f));
        break;
    case SDL_FINGERDOWN:
        if (pointerTaken || _pointerDown) break;   // one thumb steers; a second finger is ignored
        _finger = static_cast<std::int64_t>(e.tfinger.fingerId);
        // SDL gives finger positions as fractions of the window. Dividing by pixelsPerPoint undoes
        // the scaling in ToViewport: 0.5 of 2000 pixels at 2 per point is 500 points, which become
        // 1000 pixels again.
        PointerDown(scene,
                    ToViewport(e.tfinger.x * static_cast<float>(f.drawableWidth) / f.pixelsPerPoint,
                               e.tfinger.y * static_cast<float>(f.drawableHeight) / f.pixelsPerPoint, f));
        break;
    case SDL_FINGERMOTION:
        if (!_pointerDown || _finger != static_cast<std::int64_t>(e.tfinger.fingerId)) break;
        PointerMove(scene,
                    ToViewport(e.tfinger.x * static_cast<float>(f.drawableWidth) / f.pixelsPerPoint,
                               e.tfinger.y * static_cast<float>(f.drawableHeight) / f.pixelsPerPoint, f));
        break;
    case SDL_FINGERUP:
        if (!_pointerDown || _finger != static_cast<std::int64_t>(e.tfinger.fingerId)) break;
        PointerUp(scene,
                  ToViewport(e.tfinger.x * static_cast<float>(f.drawableWidth) / f.pixelsPerPoint,
                             e.tfinger.y * static_cast<float>(f.drawableHeight) / f.pixelsPerPoint, f));
        _finger = -1;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const SDL_Keycode k = e.key.keysym.sym;
        // The held state is in the order left, right, up, down. It is updated before the keysTaken
        // test, so a release that something else takes does not leave a key stuck.
        if (k == SDLK_a || k == SDLK_LEFT)
            _keys[0] = down;
        else if (k == SDLK_d || k == SDLK_RIGHT)
            _keys[1] = down;
        else if (k == SDLK_w || k == SDLK_UP)
            _keys[2] = down;
        else if (k == SDLK_s || k == SDLK_DOWN)
            _keys[3] = down;
        // From here on only a fresh press counts; auto-repeat would toggle the overlays over and
        // over.
        if (!down || e.key.repeat) break;
        // Escape and the function keys come before the keysTaken test, so they work even while
        // something else has the keyboard.
        if (k == SDLK_ESCAPE)
            _requests.quit = true;
        else if (k == SDLK_F1)
            _requests.toggleInspector = true;
        else if (k == SDLK_F2)
            _requests.toggleFrameOverlay = true;
        else if (k == SDLK_F11)
            _requests.toggleFullscreen = true;
        else if (keysTaken)
            break;
        else if (k == SDLK_TAB)
            CycleFocus(scene);
        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE)
            _pressFocus = true;
        break;
    }
    // For an added device, which is a device index; for a removed one it is an instance id, hence
    // the different lookup below.
    case SDL_CONTROLLERDEVICEADDED: OpenGamepad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (_gamepad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_gamepad)) == e.cdevice.which) {
            SDL_GameControllerClose(_gamepad);
            _gamepad = nullptr;
            // No more axis events will come from this pad, so a tilt left here would steer on.
            _axisX = _axisY = 0.0f;
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        // The axis runs from -32768 to 32767, so the lowest value lands just below -1 and needs
        // the clamp.
        const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            _axisX = v;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            _axisY = -v;   // the pad's y runs down
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A || e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
            _pressFocus = true;
        else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
                 e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
            CycleFocus(scene);
        break;
    default: break;
    }
}

void SdlInput::OpenGamepad(int deviceIndex) {
    if (_gamepad) return;   // the first pad keeps the stick; others are ignored
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    _gamepad = SDL_GameControllerOpen(deviceIndex);
}

Vec2 SdlInput::KeyDirection() const {
    // Opposite keys cancel out. Right and up give (1, 1), cut to about (0.71, 0.71) so that
    // diagonals are no stronger than straight directions.
    Vec2 d(static_cast<float>(_keys[1]) - static_cast<float>(_keys[0]),
           static_cast<float>(_keys[2]) - static_cast<float>(_keys[3]));
    const float len = glm::length(d);
    return len > 1.0f ? d / len : d;
}

Vec2 SdlInput::StickDirection() const {
    Vec2 d(_axisX, _axisY);
    const float len = glm::length(d);
    // Measured on the length of both axes, not on each alone. Past the dead zone the value is used
    // as it is, not rescaled from zero.
    if (len < kStickDeadZone) return Vec2(0.0f);
    return len > 1.0f ? d / len : d;
}

// Meant to run after the frame's events. The click comes first and the joystick is looked up
// afterwards, since a click may change which stick is active.
void SdlInput::Update(Scene& scene) {
    if (_pressFocus) {
        _pressFocus = false;
        if (UiButton* b = FocusedButton(scene)) b->Click();
    }
    Joystick* stick = FindJoystick(scene);
    Vec2 d = KeyDirection();
    // Keys win over the pad's stick while they give a direction.
    if (d == Vec2(0.0f)) d = StickDirection();
    // A modal layer zeroes the direction, which leads to the release below if this input was
    // steering.
    if (stick && d != Vec2(0.0f) && UiStack::BeneathModal(stick->Object())) d = Vec2(0.0f);
    if (!stick) {
        _steering = false;
        return;
    }
    // A finger on the stick has priority. Scripted input would win over it inside Joystick, so
    // when a finger lands during key steering the branch below clears the script.
    if (d != Vec2(0.0f) && !stick->IsHeld()) {
        stick->SetScriptedInput(d);
        _steering = true;
    } else if (_steering) {
        // Let go only of what this input set; a bot's scripted input is its own.
        stick->ReleaseScripted();
        _steering = false;
    }
}

void SdlInput::CycleFocus(Scene& scene) {
    const std::vector<UiButton*> buttons = ClickableButtons(scene);
    if (buttons.empty()) {
        _focus = nullptr;
        return;
    }
    auto it = std::find(buttons.begin(), buttons.end(), _focus.Get());
    // Moves on in drawing order and wraps: with A, B, C, the pick after C is A. A missing or no
    // longer pressable pick starts again at the first.
    _focus = (it == buttons.end() || it + 1 == buttons.end()) ? buttons.front() : *(it + 1);
    _focusShown = true;
}

// The button that Enter, Space or the pad would click. shown, when given, is true only for a pick
// made with CycleFocus, not for a default choice.
UiButton* SdlInput::FocusedButton(Scene& scene, bool* shown) {
    if (shown) *shown = false;
    UiButton* f = _focus.Get();
    if (f && f->CanBeClicked()) {
        if (shown) *shown = _focusShown;
        return f;
    }
    // A pick that can't be clicked now is dropped for good; it does not return when the button
    // does.
    _focus = nullptr;
    _focusShown = false;
    // Without a pick: the topmost button marked as the screen's default (Play on the home
    // panel), else the biggest button on screen, the one a panel is about.
    const std::vector<UiButton*> buttons = ClickableButtons(scene);
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if ((*it)->defaultFocus) return *it;
    UiButton* best = nullptr;
    // On equal areas the button drawn first wins, because only a larger one replaces it.
    for (UiButton* b : buttons)
        if (!best || Area(*b) > Area(*best)) best = b;
    return best;
}

// Unlike FocusedButton, this has no fallback and leaves a stale pick in place.
UiButton* SdlInput::PickedButton() const {
    UiButton* f = _focus.Get();
    return f && _focusShown && f->CanBeClicked() ? f : nullptr;
}

// Drops the press, focus and steering tied to a scene without clicking or releasing anything. Held
// keys, pad axes and the open gamepad stay, as they describe the devices.
void SdlInput::Forget() {
    _pressed = nullptr;
    _focus = nullptr;
    _focusShown = false;
    _pointerDown = false;
    _onJoystick = false;
    _steering = false;
}

// Hands over the requests and clears them, so each is acted on once.
SdlInput::Requests SdlInput::TakeRequests() {
    Requests r = _requests;
    _requests = {};
    return r;
}

}   // namespace br
