#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace br {

struct AnimatorState {
    std::string name;
    // Seconds (at speed 1) after which the state moves on to `next` by itself; 0 stays.
    float duration = 0.0f;
    std::string next;
    float speed = 1.0f;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less };
    std::string parameter;   // a bool (If, IfNot) or float (Greater, Less) parameter
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;   // empty: from any state
    std::string to;
    std::string trigger;   // empty: taken on its conditions alone
    std::vector<AnimatorCondition> conditions;
    bool canTransitionToSelf = false;   // an any-state transition may re-enter the state it leads to
};

// The data of a state machine, made by the scene assembly and shared by every animator that
// uses it (left unchanged once handed to one). The first state added is the default unless
// defaultState names another.
class AnimatorController {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    AnimatorController& AddState(std::string name, float duration = 0.0f, std::string next = {}, float speed = 1.0f);
    AnimatorController& AddTransition(std::string from, std::string to, std::string trigger);
    AnimatorController& AddAnyStateTransition(std::string to, std::string trigger, bool canTransitionToSelf = false);
    int FindState(std::string_view name) const;   // -1 when absent
};

// A state machine driven by named triggers and bool/float parameters. Transitions are taken
// in the animator's frame update, at most one per frame: the first transition in list order
// that leaves the current state (or any state) whose trigger is set and whose conditions
// hold; taking it consumes the trigger. A trigger that no transition takes stays set until
// one does or ResetTrigger clears it. Without such a transition, a state with a duration
// moves on to its next state once its time is up.
class Animator : public Component {
public:
    float speed = 1.0f;

    // Starts the controller in its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // How many times SetTrigger was called with this name (for tests: "fired once").
    int TriggerCount(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Enters a state at once, from its beginning. An unknown name is logged and ignored.
    void Play(std::string_view state);

    // Empty when there is no controller.
    const std::string& CurrentState() const;
    bool IsInState(std::string_view name) const { return _state >= 0 && CurrentState() == name; }
    // Seconds spent in the current state, scaled by the speeds.
    float StateTime() const { return _stateTime; }
    // StateTime over the state's duration; 0 for a state without one.
    float NormalizedTime() const;

    void OnFrame(float dt) override;

private:
    enum class ParamType { Trigger, Bool, Float };
    struct Param {
        std::string name;
        ParamType type;
        bool flag = false;
        float value = 0.0f;
        int timesSet = 0;
    };
    struct Resolved {
        int from;   // -1: any state
        int to;
        int trigger;   // parameter index, -1: none
        bool toSelf;
        const AnimatorTransition* source;
    };
    Param& Parameter(std::string_view name, ParamType type);
    const Param* FindParameter(std::string_view name) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Enter(int state, float time = 0.0f);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Param> _params;
    std::vector<Resolved> _transitions;
    std::vector<int> _next;   // per state: the state its duration leads to, or -1
    int _state = -1;
    float _stateTime = 0.0f;
};

}   // namespace br
