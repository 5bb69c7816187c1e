#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/scene/ObjectId.h"
#include "platform/scene/Routine.h"

namespace br {

class Scene;
class SceneObject;
class Collider;
struct Collision;

// Which lifecycle hooks a component type overrides. Only those are dispatched, so hundreds
// of passive components (bricks, steps) cost nothing per frame.
enum HookBits : std::uint32_t {
    kHookCreate = 1u << 0,
    kHookEnable = 1u << 1,
    kHookDisable = 1u << 2,
    kHookStart = 1u << 3,
    kHookFrame = 1u << 4,
    kHookPhysicsStep = 1u << 5,
    kHookCollisionBegin = 1u << 6,
    kHookTriggerBegin = 1u << 7,
    kHookDestroy = 1u << 8,
    // Not a hook: a type that declares `static constexpr bool kListedInScene = true` is one a
    // ComponentCache lists, and moving it in the tree changes the scene's StructureVersion.
    kHookListed = 1u << 9,
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *_object; }
    Scene& GetScene() const;

    // A disabled component gets no frame, step or contact calls; its object stays.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a timed routine that belongs to this component's object: it stops when the
    // object is destroyed or deactivated.
    void StartRoutine(Routine routine);
    // Stops every routine of this component's object that this component started.
    void StopAllRoutines();
    // Calls fn after `seconds` of game time (the next frame when seconds <= 0). Belongs to
    // the object like a routine.
    void CallLater(float seconds, std::function<void()> fn);

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Lifecycle hooks; see the architecture notes for their order.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnFrame(float dt) { (void)dt; }
    virtual void OnPhysicsStep(float dt) { (void)dt; }
    virtual void OnCollisionBegin(const Collision& collision) { (void)collision; }
    virtual void OnTriggerBegin(Collider& other) { (void)other; }
    virtual void OnDestroy() {}
    // Asked for with Scene::CallAfterPhysicsStep.
    virtual void OnAfterPhysicsStep() {}

    std::uint32_t Hooks() const { return _hooks; }
    // Stays the same for the component's life; no other component gets it while one lives.
    ComponentId Id() const { return _id; }

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* _object = nullptr;
    ComponentId _id;
    std::uint32_t _hooks = 0;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledCalled = false;   // OnEnable delivered and not yet matched by OnDisable
    bool _destroyed = false;
    bool _startQueued = false;
    std::int32_t _frameIndex = -1;   // place in the scene's dispatch lists
    std::int32_t _stepIndex = -1;
};

// Compile-time detection of overridden hooks: &T::OnFrame names Component's member unless
// T (or a base between) declares its own.
template <class T> constexpr std::uint32_t HookMaskOf() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnCreate), void (Component::*)()>) m |= kHookCreate;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) m |= kHookEnable;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) m |= kHookDisable;
    if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Component::*)()>) m |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)(float)>) m |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)(float)>) m |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionBegin), void (Component::*)(const Collision&)>)
        m |= kHookCollisionBegin;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerBegin), void (Component::*)(Collider&)>) m |= kHookTriggerBegin;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>) m |= kHookDestroy;
    if constexpr (requires { T::kListedInScene; }) m |= kHookListed;
    return m;
}

}   // namespace br

// The member templates above are defined with SceneObject; pull it in so every user of a
// component's GetComponent<T> sees the definitions.
#include "platform/scene/SceneObject.h"
