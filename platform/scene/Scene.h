#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSystem.h"

namespace br {

// Owns the scene objects and runs the loop. A scene is first assembled (objects and
// components created, fields set), then FinishAssembly() runs OnCreate over every component
// in creation order; from then on Tick() drives it.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Deferred to the end of the frame. The subtree's components are disabled at once, so
    // colliders leave the world and no further hooks run.
    void Destroy(SceneObject& object);
    void Destroy(SceneObject* object) {
        if (object) Destroy(*object);
    }

    // Objects created after assembly: OnCreate for everything added since the last flush.
    // Template::Instantiate calls this when it returns; Tick calls it too.
    void FlushCreated();
    void FinishAssembly();
    bool Assembled() const { return _assembled; }

    // One frame: fixed physics steps for the accumulated time, frame calls, routines and
    // delayed calls, then the destruction of what was marked.
    void Tick(float frameSeconds);

    // Game clock.
    double Time() const { return _time; }
    float DeltaTime() const { return _deltaTime; }
    // The frame's real length before the time scale: what keeps running while game time stands
    // still (an ad covering the app counts down in it).
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float PhysicsStep() const { return _physicsStep; }
    void SetPhysicsStep(float step) { _physicsStep = step; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    std::uint64_t FrameCount() const { return _frame; }
    std::uint64_t PhysicsStepCount() const { return _physicsSteps; }
    bool InPhysicsStep() const { return _inPhysicsStep; }
    // True while Tick runs: work asked between frames (input a window hands over, a test's
    // call) is paid by the next frame as well as that frame's own.
    bool InTick() const { return _inTick; }
    // Calls owner.OnAfterPhysicsStep() once the physics step running now is over (contacts
    // delivered, before the next step): for work too heavy for a contact handler. Asked twice
    // in one step, it is called once; asked outside a step, it is called at once.
    void CallAfterPhysicsStep(Component& owner);

    // Lookup.
    const std::vector<SceneObject*>& Roots() const { return _roots; }
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;
    // Active objects with the tag, in hierarchy order (depth first, children in order).
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    // The same into `out` (cleared first): a caller that keeps its vector allocates nothing.
    void FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (SceneObject* root : _roots) root->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* FindComponent(bool includeInactive = false) const {
        for (SceneObject* root : _roots)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    SceneObject* Resolve(ObjectId id) const;
    // The component, or null once it was removed or its object destroyed.
    Component* Resolve(ComponentId id) const;
    // The watched objects (SceneObject::WatchMoves) whose world transform changed since the
    // last call, each once, in the order they first moved; `out` is cleared first. Objects
    // deleted meanwhile are left out; those marked for destruction are not.
    void TakeMovedObjects(std::vector<SceneObject*>& out);
    std::size_t ObjectCount() const { return _objectCount; }
    // Changes whenever an object is created, deleted, moved in the tree or gains or loses a
    // component (not when it is shown or hidden). Unique across scenes, so a value read from
    // one scene never matches another's.
    std::uint64_t StructureVersion() const { return _structureVersion; }

    // Engine services that run with the loop, one per type.
    template <class T> T* GetSystem() const {
        for (const auto& s : _systems)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }
    template <class T, class... Args> T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        _systems.push_back({std::type_index(typeid(T)), std::move(owned)});
        return ref;
    }
    template <class T> T& GetOrAddSystem() {
        if (T* t = GetSystem<T>()) return *t;
        return AddSystem<T>();
    }

    // Routines and delayed calls; normally reached through Component.
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void CallLater(Component& owner, float seconds, std::function<void()> fn);
    std::size_t RoutineCount() const;

private:
    friend class SceneObject;
    friend class Component;
    struct Slot {
        SceneObject* object = nullptr;
        std::uint32_t generation = 0;
    };
    struct RoutineEntry {
        Routine::Handle root;
        Component* owner = nullptr;
        SceneObject* object = nullptr;
        double resumeAt = 0.0;
        std::uint64_t resumeFrame = 0;
        bool running = false;
        bool killed = false;
    };
    struct DelayedCall {
        Component* owner;
        SceneObject* object;
        double dueAt;
        std::uint64_t dueFrame;
        std::function<void()> fn;
        bool killed;
    };
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };

    void Register(Component& component);
    void Unregister(Component& component);
    void CreateComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void RunPendingStarts();
    void RunRoutines();
    void RunDelayedCalls();
    void RunAfterPhysicsStep();
    bool AdvanceRoutine(RoutineEntry& entry);   // false when it finished
    void KillRoutinesOf(const SceneObject& object);
    void FlushDestroyed();
    void DeleteObject(SceneObject* object);
    void MarkDestroyed(SceneObject& object);
    void UnmarkDestroyed(SceneObject& object);
    void CompactLists();
    void RefreshLive(const Component& component);

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    struct ComponentSlot {
        Component* component = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<ComponentSlot> _componentSlots;
    std::vector<std::uint32_t> _freeComponentSlots;
    std::vector<SceneObject*> _roots;
    std::size_t _objectCount = 0;

    std::vector<Component*> _created;   // awaiting OnCreate
    std::size_t _flushNext = 0;         // first entry of _created not yet handled
    int _flushDepth = 0;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _frameList;
    std::vector<Component*> _stepList;
    // Beside each list, whether its component is started and enabled now: the loops read these
    // bytes and touch only live components, so objects waiting in pools (made, never enabled)
    // cost a frame nothing.
    std::vector<std::uint8_t> _frameLive;
    std::vector<std::uint8_t> _stepLive;
    std::vector<SceneObject*> _destroyQueue;
    bool _listsDirty = false;

    mutable std::vector<const SceneObject*> _searchStack;   // reused by the tag searches
    std::vector<RoutineEntry> _routines;
    std::vector<DelayedCall> _delayed;
    std::vector<SystemEntry> _systems;

    double _time = 0.0;
    double _accumulator = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _physicsStep = 0.02f;
    float _timeScale = 1.0f;
    std::uint64_t _frame = 0;
    std::uint64_t _physicsSteps = 0;
    bool _assembled = false;
    bool _inPhysicsStep = false;
    bool _inTick = false;
    std::uint64_t _structureVersion = 0;
    void StructureChanged();
    std::vector<Component*> _afterStep;
    std::vector<ObjectId> _moved;
    bool _tearingDown = false;
};

}   // namespace br
