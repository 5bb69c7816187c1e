/*
 * Runs a machine of named states over a controller shared with other animators. SetController
 * turns state and trigger names into indices once; OnFrame then advances the state clock, tries
 * the resolved transitions in order and otherwise follows the state's timed successor. Setters,
 * getters and transitions share one parameter list, filled on first use. Resolved transitions
 * point into it by index, which holds because entries are not removed. States are entered through
 * Enter, whether by SetController, Play or OnFrame.
 */
#include "platform/render/Animator.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace br {
namespace {
// CurrentState returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;
}   // namespace

AnimatorController& AnimatorController::AddState(std::string name, float duration, std::string next, float speed) {
    states.push_back({std::move(name), duration, std::move(next), speed});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to, std::string trigger) {
    transitions.push_back({std::move(from), std::move(to), std::move(trigger), {}, false});
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string to, std::string trigger,
                                                              bool canTransitionToSelf) {
    // The empty source name is what SetController resolves to -1, the mark for any state.
    transitions.push_back({{}, std::move(to), std::move(trigger), {}, canTransitionToSelf});
    return *this;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Parameters survive a change of controller, so a trigger set before this call can still fire on
// the first frame after it. A null controller leaves no state, and OnFrame then does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _transitions.clear();
    _next.clear();
    _state = -1;
    _stateTime = 0.0f;
    if (!_controller) return;
    const AnimatorController& c = *_controller;
    for (const AnimatorState& s : c.states) {
        const int next = s.next.empty() ? -1 : c.FindState(s.next);
        if (!s.next.empty() && next < 0)
            Log::Error("Animator on " + Object().Name() + ": state " + s.name + " leads to unknown state " + s.next);
        // Pushed even when it is -1: _next must stay parallel to the controller's states, as
        // OnFrame indexes both with _state.
        _next.push_back(next);
    }
    // Names are resolved once here so a frame compares integers only.
    for (const AnimatorTransition& t : c.transitions) {
        const int from = t.from.empty() ? -1 : c.FindState(t.from);
        const int to = c.FindState(t.to);
        // An unknown source also resolves to -1, so keeping the entry would make it a transition
        // from any state.
        if (to < 0 || (!t.from.empty() && from < 0)) {
            Log::Error("Animator on " + Object().Name() + ": transition " + t.from + " -> " + t.to +
                       " names an unknown state");
            continue;
        }
        int trigger = -1;
        if (!t.trigger.empty()) {
            Parameter(t.trigger, ParamType::Trigger);
            // The call above made sure the entry exists, so the lookup cannot give null. An index
            // is kept because a later parameter may reallocate _params.
            trigger = static_cast<int>(FindParameter(t.trigger) - _params.data());
        }
        for (const AnimatorCondition& cond : t.conditions)
            Parameter(cond.parameter,
                      cond.mode == AnimatorCondition::Mode::If || cond.mode == AnimatorCondition::Mode::IfNot
                          ? ParamType::Bool
                          : ParamType::Float);
        // The source pointer stays valid because _controller keeps the controller alive.
        _transitions.push_back({from, to, trigger, t.canTransitionToSelf, &t});
    }
    int start = c.defaultState.empty() ? (c.states.empty() ? -1 : 0) : c.FindState(c.defaultState);
    if (start < 0 && !c.states.empty()) {
        Log::Error("Animator on " + Object().Name() + ": unknown default state " + c.defaultState);
        start = 0;
    }
    if (start >= 0) Enter(start);
}

// The type counts only when the entry is created; an existing name keeps its first type. The
// reference holds until the next parameter is added.
Animator::Param& Animator::Parameter(std::string_view name, ParamType type) {
    for (Param& p : _params)
        if (p.name == name) return p;
    _params.push_back({std::string(name), type});
    return _params.back();
}

const Animator::Param* Animator::FindParameter(std::string_view name) const {
    for (const Param& p : _params)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    Param& p = Parameter(name, ParamType::Trigger);
    // Two calls before a transition fires count as two in timesSet but leave one flag, so they
    // cause one transition.
    p.flag = true;
    ++p.timesSet;
}

void Animator::ResetTrigger(std::string_view name) {
    for (Param& p : _params)
        if (p.name == name) p.flag = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = FindParameter(name);
    return p && p->type == ParamType::Trigger && p->flag;
}

int Animator::TriggerCount(std::string_view name) const {
    const Param* p = FindParameter(name);
    return p ? p->timesSet : 0;
}

void Animator::SetBool(std::string_view name, bool value) { Parameter(name, ParamType::Bool).flag = value; }
bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParameter(name);
    return p && p->flag;
}
void Animator::SetFloat(std::string_view name, float value) { Parameter(name, ParamType::Float).value = value; }
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParameter(name);
    return p ? p->value : 0.0f;
}

void Animator::Play(std::string_view state) {
    const int s = _controller ? _controller->FindState(state) : -1;
    if (s < 0) {
        Log::Warning("Animator on " + Object().Name() + ": no state " + std::string(state) + " to play");
        return;
    }
    Enter(s);
}

const std::string& Animator::CurrentState() const { return _state >= 0 ? _controller->states[_state].name : kNoState; }

float Animator::NormalizedTime() const {
    if (_state < 0) return 0.0f;
    const float d = _controller->states[_state].duration;
    return d > 0.0f ? _stateTime / d : 0.0f;
}

void Animator::Enter(int state, float time) {
    _state = state;
    _stateTime = time;
}

// An empty list holds. A parameter never set reads as false or 0, so with a threshold of 0.5 Less
// holds for it and Greater does not.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Param* p = FindParameter(c.parameter);
        const bool flag = p && p->flag;
        const float value = p ? p->value : 0.0f;
        bool ok = false;
        switch (c.mode) {
        case AnimatorCondition::Mode::If: ok = flag; break;
        case AnimatorCondition::Mode::IfNot: ok = !flag; break;
        case AnimatorCondition::Mode::Greater: ok = value > c.threshold; break;
        case AnimatorCondition::Mode::Less: ok = value < c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::OnFrame(float dt) {
    if (_state < 0) return;
    const AnimatorState& current = _controller->states[_state];
    _stateTime += dt * speed * current.speed;

    for (const Resolved& t : _transitions) {
        if (t.from >= 0 && t.from != _state) continue;
        if (t.to == _state && !t.toSelf) continue;
        if (t.trigger >= 0 && !_params[t.trigger].flag) continue;
        if (!ConditionsHold(*t.source)) continue;
        // Consumed only after the conditions passed, so a trigger whose transition is refused
        // stays set for later frames.
        if (t.trigger >= 0) _params[t.trigger].flag = false;
        Enter(t.to);
        return;
    }
    // The overshoot carries over to keep chained states in time: with a duration of 0.5, a clock
    // at 0.58 enters the next state at about 0.08. Only one step is made per frame, even if the
    // rest exceeds the next duration.
    if (current.duration > 0.0f && _next[_state] >= 0 && _stateTime >= current.duration)
        Enter(_next[_state], _stateTime - current.duration);
}

}   // namespace br
