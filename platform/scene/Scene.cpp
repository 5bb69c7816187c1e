/*
 * Owns the objects and components of a scene and drives them frame by frame. Objects and
 * components live in reusable slots, and an id pairs a slot index with a generation, so an id to
 * something freed resolves to null. Tick runs in a fixed order: creation hooks and starts, physics
 * steps, frame hooks, systems, routines, delayed calls, then the freeing of what was marked and
 * the closing of gaps in the lists. Hooks may create, destroy or start things at almost any point,
 * so the loops go by index, removal leaves nulls or flags behind, and the cleanup waits for the
 * end of a pass or of the frame.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Time.h"

namespace br {

// A null scene resolves to null, so callers can pass whatever scene pointer they hold.
SceneObject* ResolveObject(const Scene* scene, ObjectId id) { return scene ? scene->Resolve(id) : nullptr; }
Component* ResolveComponent(const Scene* scene, ComponentId id) { return scene ? scene->Resolve(id) : nullptr; }

Scene::Scene() {
    StructureChanged();
    // These reserves are starting room and not limits; the vectors still grow past them.
    _frameList.reserve(1024);
    _stepList.reserve(256);
    _frameLive.reserve(1024);
    _stepLive.reserve(256);
    _routines.reserve(256);
    _searchStack.reserve(1024);
    _afterStep.reserve(16);
    // A burst of flying pictures schedules two calls each; a race schedules a few more.
    _delayed.reserve(128);
    _moved.reserve(1024);
}

Scene::~Scene() {
    // Makes DeleteObject skip OnDisable and OnDestroy, so no component hook runs against a
    // half-dismantled scene.
    _tearingDown = true;
    for (RoutineEntry& r : _routines)
        if (r.root) r.root.destroy();
    // The handles above were destroyed but not reset. Emptying the list keeps DeleteObject from
    // finding them and destroying them a second time.
    _routines.clear();
    _delayed.clear();
    // Objects go before the systems: component destructors may still talk to them.
    std::vector<SceneObject*> roots = _roots;
    // Walks a copy because DeleteObject erases each object from _roots as it goes.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DeleteObject(*it);
    _systems.clear();
}

namespace {
// Shared by every scene, which is what makes a version unique across them; atomic so that scenes
// on different threads cannot draw the same number.
std::atomic<std::uint64_t> gStructureVersions{0};
}   // namespace

// The increment comes before the read, so the first version handed out is 1 and a cached 0 can
// stand for "nothing read yet".
void Scene::StructureChanged() { _structureVersion = ++gStructureVersions; }

// Takes the most recently freed slot if there is one, else appends a new one. The object joins the
// end of its parent's children, or of the roots, which sets its place in hierarchy order.
SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back({});
    }
    auto* object = new SceneObject(*this, std::move(name));
    _slots[index].object = object;
    // The slot's generation was raised when its last object was deleted. If slot 5 held {5, 0},
    // the next object there gets {5, 1}, and old copies of {5, 0} no longer resolve.
    object->_id = {index, _slots[index].generation};
    ++_objectCount;
    object->_parent = parent;
    (parent ? parent->_children : _roots).push_back(object);
    object->_activeInHierarchy = parent ? parent->_activeInHierarchy : true;
    return *object;
}

// An object marked for destruction already resolves to null here, although its memory stays until
// the end of the frame.
SceneObject* Scene::Resolve(ObjectId id) const {
    if (!id.Valid() || id.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[id.index];
    if (slot.generation != id.generation || !slot.object || slot.object->_pendingDestroy) return nullptr;
    return slot.object;
}

Component* Scene::Resolve(ComponentId id) const {
    if (!id.Valid() || id.index >= _componentSlots.size()) return nullptr;
    const ComponentSlot& slot = _componentSlots[id.index];
    if (slot.generation != id.generation || !slot.component) return nullptr;
    Component* c = slot.component;
    // The component may be intact while its object is going away; either one is enough to hide it.
    if (c->_destroyed || c->_object->_pendingDestroy) return nullptr;
    return c;
}

// Gives the component an id and enters it in the lists its hook bits ask for. No hook runs here:
// the component waits in _created until FlushCreated reaches it.
void Scene::Register(Component& c) {
    std::uint32_t index;
    if (!_freeComponentSlots.empty()) {
        index = _freeComponentSlots.back();
        _freeComponentSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_componentSlots.size());
        _componentSlots.push_back({});
        // Room to free every slot, so removing a component never allocates.
        if (_freeComponentSlots.capacity() < _componentSlots.capacity())
            _freeComponentSlots.reserve(_componentSlots.capacity());
    }
    _componentSlots[index].component = &c;
    c._id = {index, _componentSlots[index].generation};
    if (c._hooks & kHookFrame) {
        // Remembering its position lets Unregister and RefreshLive reach the entry without a
        // search. _frameList and _frameLive must stay the same length and order.
        c._frameIndex = static_cast<std::int32_t>(_frameList.size());
        _frameList.push_back(&c);
        _frameLive.push_back(0);
    }
    if (c._hooks & kHookPhysicsStep) {
        c._stepIndex = static_cast<std::int32_t>(_stepList.size());
        _stepList.push_back(&c);
        _stepLive.push_back(0);
    }
    _created.push_back(&c);
}

// Detaches the component from everything that holds a raw pointer to it, so it has to run before
// the component is freed. List entries are nulled and not erased, because Tick, FlushCreated or
// RunPendingStarts may be walking those lists by index right now.
void Scene::Unregister(Component& c) {
    if (c._id.Valid()) {
        ComponentSlot& slot = _componentSlots[c._id.index];
        slot.component = nullptr;
        // Old ids of this component stop matching from here on, even once the slot is reused.
        ++slot.generation;
        _freeComponentSlots.push_back(c._id.index);
        c._id = {};
    }
    if (c._frameIndex >= 0) {
        _frameList[static_cast<std::size_t>(c._frameIndex)] = nullptr;
        _frameLive[static_cast<std::size_t>(c._frameIndex)] = 0;
        c._frameIndex = -1;
        _listsDirty = true;
    }
    if (c._stepIndex >= 0) {
        _stepList[static_cast<std::size_t>(c._stepIndex)] = nullptr;
        _stepLive[static_cast<std::size_t>(c._stepIndex)] = 0;
        c._stepIndex = -1;
        _listsDirty = true;
    }
    std::replace(_created.begin(), _created.end(), &c, static_cast<Component*>(nullptr));
    std::replace(_pendingStart.begin(), _pendingStart.end(), &c, static_cast<Component*>(nullptr));
}

void Scene::CreateComponent(Component& c) {
    if (c._created || c._destroyed) return;
    // Set before the hook, so a nested flush started from OnCreate cannot run it again.
    c._created = true;
    if (c._hooks & kHookCreate) c.OnCreate();
}

// Does nothing unless the component is created, enabled itself and on an active object, and has
// not had its enable call yet. This pairs each OnEnable with one later OnDisable at most.
void Scene::EnableComponent(Component& c) {
    if (!c._created || c._enabledCalled || c._destroyed) return;
    if (!c._enabled || !c._object->_activeInHierarchy) return;
    c._enabledCalled = true;
    RefreshLive(c);
    if (c._hooks & kHookEnable) c.OnEnable();
    // OnEnable may have disabled the component again, hence the second look at _enabledCalled.
    // _startQueued keeps quick off-and-on switching from queueing it twice.
    if (!c._started && !c._startQueued && c._enabledCalled) {
        c._startQueued = true;
        _pendingStart.push_back(&c);
    }
}

void Scene::DisableComponent(Component& c) {
    if (!c._enabledCalled) return;
    // Cleared before the hook, so a disable requested again from OnDisable returns at once.
    c._enabledCalled = false;
    RefreshLive(c);
    if (c._hooks & kHookDisable) c.OnDisable();
}

void Scene::FlushCreated() {
    // OnCreate may create more objects; they join the end of the running pass. A nested call
    // (a template copied from inside an OnCreate) carries on from where the pass stands, so it
    // handles just the new components, and only the outermost call empties the list.
    ++_flushDepth;
    // Each round covers one batch: all its OnCreate calls come before its first OnEnable, so
    // components made together can find each other set up. With 3 waiting, the round takes entries
    // 0 to 2; if one of them adds a fourth, a nested flush or the next round picks it up from
    // index 3.
    while (_flushNext < _created.size()) {
        const std::size_t first = _flushNext;
        const std::size_t end = _created.size();
        _flushNext = end;
        for (std::size_t i = first; i < end; ++i)
            if (_created[i]) CreateComponent(*_created[i]);
        for (std::size_t i = first; i < end; ++i)
            if (_created[i]) EnableComponent(*_created[i]);
    }
    if (--_flushDepth == 0) {
        _created.clear();
        _flushNext = 0;
    }
}

void Scene::FinishAssembly() {
    _assembled = true;
    FlushCreated();
}

void Scene::RunPendingStarts() {
    // The size is read again each time, so a component enabled from another's OnStart gets its own
    // start in this same pass.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        if (!c) continue;
        // Cleared even when the start is skipped below. A component disabled before its start can
        // then be queued again the next time it is enabled.
        c->_startQueued = false;
        if (c->_started || !c->_enabledCalled || c->_destroyed) continue;
        c->_started = true;
        // From here its bytes in the live lists are set, so the frame and step loops begin to call
        // it.
        RefreshLive(*c);
        if (c->_hooks & kHookStart) c->OnStart();
    }
    _pendingStart.clear();
}

void Scene::Tick(float frameSeconds) {
    // Resets _inTick on every way out of Tick, an exception included.
    struct Ticking {
        bool& flag;
        explicit Ticking(bool& f) : flag(f) { flag = true; }
        ~Ticking() { flag = false; }
    } ticking(_inTick);
    if (!_assembled) FinishAssembly();
    FlushCreated();
    ++_frame;
    // A negative frame length counts as zero, so the game clock never runs backwards through it.
    _unscaledDeltaTime = std::max(0.0f, frameSeconds);
    const float scaled = _unscaledDeltaTime * _timeScale;
    _deltaTime = scaled;
    RunPendingStarts();

    _accumulator += scaled;
    int steps = 0;
    // Time left over carries to the next frame: with a step of 0.02 and an empty accumulator, a
    // frame of 0.05 runs two steps and keeps 0.01. The 1e-9 lets a sum that rounding left a hair
    // short still count as a full step.
    while (_accumulator + 1e-9 >= _physicsStep && steps < Time::kMaxStepsPerFrame) {
        _accumulator -= _physicsStep;
        ++steps;
        ++_physicsSteps;
        _inPhysicsStep = true;
        // Components registered during this loop lie past n and wait for the next step. The live
        // byte is read at each turn, so one disabled by an earlier component's step is skipped.
        const std::size_t n = _stepList.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!_stepLive[i]) continue;
            Component* c = _stepList[i];
            if (c && c->_started && c->_enabledCalled) c->OnPhysicsStep(_physicsStep);
        }
        // By index: a system's step may add another system (one asked for from a contact).
        for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i].system->PhysicsStep(*this, _physicsStep);
        // Cleared before the deferred calls run, so a CallAfterPhysicsStep made from one of them
        // calls its owner directly.
        _inPhysicsStep = false;
        RunAfterPhysicsStep();
        FlushCreated();
        RunPendingStarts();
    }
    // If the step limit was hit and more than one step is still owed, the debt is dropped.
    // Otherwise a long stall would make the following frames run the maximum number of steps too.
    // Physics then falls behind _time by the dropped amount.
    if (steps == Time::kMaxStepsPerFrame && _accumulator > _physicsStep) _accumulator = 0.0;

    // Moves after the steps, so during OnPhysicsStep the clock still shows the previous frame's
    // time.
    _time += scaled;
    RunPendingStarts();
    const std::size_t n = _frameList.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!_frameLive[i]) continue;
        Component* c = _frameList[i];
        if (c && c->_started && c->_enabledCalled) c->OnFrame(scaled);
    }
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i].system->Frame(*this, scaled);
    FlushCreated();

    RunRoutines();
    RunDelayedCalls();
    // Freeing comes after all hooks, routines and delayed calls of the frame, so pointers to
    // objects destroyed during it stay valid until here. CompactLists follows to close the gaps
    // that Unregister leaves.
    FlushDestroyed();
    CompactLists();
}

void Scene::TakeMovedObjects(std::vector<SceneObject*>& out) {
    out.clear();
    for (const ObjectId id : _moved) {
        if (id.index >= _slots.size()) continue;
        const Slot& slot = _slots[id.index];
        // An object deleted since it was noted has a newer generation and is dropped.
        // _pendingDestroy is not checked, unlike in Resolve.
        if (slot.generation != id.generation || !slot.object) continue;
        // Lets the object be noted again at its next move.
        slot.object->_movedNoted = false;
        out.push_back(slot.object);
    }
    _moved.clear();
}

void Scene::CallAfterPhysicsStep(Component& owner) {
    if (!_inPhysicsStep) {
        // No step to wait for (and a queued call could outlive its component's frame).
        owner.OnAfterPhysicsStep();
        return;
    }
    // The search keeps a component that asks several times within one step to a single call.
    if (std::find(_afterStep.begin(), _afterStep.end(), &owner) == _afterStep.end()) _afterStep.push_back(&owner);
}

void Scene::RunAfterPhysicsStep() {
    // By index: a call may ask for another one, which runs in this same pass.
    for (std::size_t i = 0; i < _afterStep.size(); ++i) {
        Component* c = _afterStep[i];
        if (!c->_destroyed) c->OnAfterPhysicsStep();
    }
    _afterStep.clear();
}

// ---- routines -----------------------------------------------------------------------------

void Scene::StartRoutine(Component& owner, Routine routine) {
    // A routine for a destroyed owner or an inactive object is not run at all, not even up to its
    // first wait.
    if (!routine.Valid() || owner._destroyed || !owner._object->_activeInHierarchy) return;
    RoutineEntry entry;
    // The entry now holds the coroutine handle, and the scene destroys it when the routine ends or
    // is stopped.
    entry.root = routine.Release();
    entry.owner = &owner;
    entry.object = owner._object;
    _routines.push_back(entry);
    // Runs at once up to its first wait, as a call would.
    const std::size_t index = _routines.size() - 1;
    if (!AdvanceRoutine(_routines[index])) {
        // Flagged and not erased, since this may run inside RunRoutines, which counts on indexes
        // holding still. The sweep there removes the entry.
        _routines[index].killed = true;
    }
}

// Resumes the innermost nested routine and goes on until one of them waits or the root ends.
// Returns true with the next resume time stored in the entry, false when the routine finished or
// was killed while it ran.
bool Scene::AdvanceRoutine(RoutineEntry& entryRef) {
    // The vector may grow while the routine runs (it can start others), so work on a copy
    // of the handle and find the entry again by its root afterwards.
    Routine::Handle root = entryRef.root;
    // Entries are only appended while routines run (removal waits for the end of the pass),
    // so the index still names our entry; the search is only a fallback.
    const std::size_t index = static_cast<std::size_t>(&entryRef - _routines.data());
    // While this is set, the kill paths leave the handle alone: a coroutine may be destroyed only
    // while suspended.
    entryRef.running = true;
    for (;;) {
        Routine::Handle h = root;
        while (h.promise().child) {
            Routine::Handle child = h.promise().child;
            if (child.done()) {
                // The nested routine is over, so the parent drops it and is the one to be resumed
                // below.
                h.promise().child = {};
                break;
            }
            h = child;
        }
        h.resume();
        // Find our entry again: the vector may have been reallocated.
        RoutineEntry* entry = nullptr;
        if (index < _routines.size() && _routines[index].root == root) {
            entry = &_routines[index];
        } else {
            for (auto it = _routines.rbegin(); it != _routines.rend(); ++it)
                if (it->root == root) {
                    entry = &*it;
                    break;
                }
        }
        // The routine, or something it called, stopped it during this run. It is suspended again
        // by now, so clearing running lets the sweep destroy it.
        if (!entry || entry->killed) {
            if (entry) entry->running = false;
            return false;
        }
        if (h.done()) {
            if (h == root) {
                entry->running = false;
                return false;
            }
            continue;   // the awaiting parent goes on at once
        }
        auto& p = h.promise();
        if (p.child && !p.child.done()) continue;   // started a nested routine: run it now
        if (p.waitFrame) {
            // Clearing resumeAt as well leaves the frame number as the only condition.
            entry->resumeFrame = _frame + 1;
            entry->resumeAt = 0.0;
            p.waitFrame = false;
        } else if (p.waitSeconds >= 0.0f) {
            // Waiting 0.5 seconds at time 10.0 in frame 600 gives resumeAt 10.5 and resumeFrame
            // 601; both must be reached. A wait of zero seconds therefore resumes in the next
            // frame.
            entry->resumeAt = _time + p.waitSeconds;
            entry->resumeFrame = _frame + 1;   // never within the frame it waited in
            // A negative value means no timed wait is pending, so the next suspension is not
            // mistaken for this one.
            p.waitSeconds = -1.0f;
        } else {
            // Suspended without naming a wait: go on in the next frame. The old resumeAt has
            // already passed and holds nothing back.
            entry->resumeFrame = _frame + 1;
        }
        entry->running = false;
        return true;
    }
}

void Scene::RunRoutines() {
    // Routines started during this pass are left out; StartRoutine has already run them up to
    // their first wait.
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (_routines[i].killed) continue;
        if (_frame < _routines[i].resumeFrame) continue;
        if (_time + 1e-6 < _routines[i].resumeAt) continue;
        if (!AdvanceRoutine(_routines[i])) {
            // Locate again: AdvanceRoutine may have appended entries.
            _routines[i].killed = true;
        }
    }
    // Drop finished and stopped routines.
    std::size_t w = 0;
    // Moves the surviving entries down in their order, so routines keep resuming in the order they
    // were started. An entry still running is kept for a later pass.
    for (std::size_t r = 0; r < _routines.size(); ++r) {
        RoutineEntry& e = _routines[r];
        if (e.killed && !e.running) {
            if (e.root) e.root.destroy();
            continue;
        }
        if (w != r) _routines[w] = e;
        ++w;
    }
    _routines.resize(w);
}

// Ends what the object's components had scheduled. Delayed calls are only flagged here;
// RunDelayedCalls erases them, as it may be the one walking the list.
void Scene::KillRoutinesOf(const SceneObject& object) {
    for (RoutineEntry& e : _routines)
        if (e.object == &object) e.killed = true;
    for (DelayedCall& d : _delayed)
        if (d.object == &object) d.killed = true;
    // A killed routine that is not running is destroyed now so it releases what it holds.
    for (RoutineEntry& e : _routines)
        if (e.killed && !e.running && e.root) {
            e.root.destroy();
            // The emptied handle tells the sweep in RunRoutines that there is nothing left to
            // destroy.
            e.root = {};
        }
}

// A component may call this from inside its own routine. That entry is running, so it is only
// flagged: the code goes on to its next suspension, where AdvanceRoutine sees the flag and gives
// up.
void Scene::StopRoutines(const Component& owner) {
    for (RoutineEntry& e : _routines)
        if (e.owner == &owner) {
            e.killed = true;
            if (!e.running && e.root) {
                e.root.destroy();
                e.root = {};
            }
        }
    for (DelayedCall& d : _delayed)
        if (d.owner == &owner) d.killed = true;
}

std::size_t Scene::RoutineCount() const {
    std::size_t n = 0;
    // Killed entries can stay in the list until the next sweep, so the vector's size would count
    // too many.
    for (const RoutineEntry& e : _routines) n += e.killed ? 0 : 1;
    return n;
}

void Scene::CallLater(Component& owner, float seconds, std::function<void()> fn) {
    if (owner._destroyed || !owner._object->_activeInHierarchy) return;
    // A delay of zero or less leaves dueAt at 0, so only the frame number holds the call back.
    // Either way it runs in the next frame at the earliest.
    DelayedCall d{&owner, owner._object, seconds > 0.0f ? _time + seconds : 0.0, _frame + 1, std::move(fn), false};
    _delayed.push_back(std::move(d));
}

void Scene::RunDelayedCalls() {
    // Calls added by the functions run below lie past n and are looked at next frame.
    const std::size_t n = _delayed.size();
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (_delayed[i].killed) {
            any = true;
            continue;
        }
        if (_frame < _delayed[i].dueFrame || _time + 1e-6 < _delayed[i].dueAt) continue;
        // Marked done and moved out before it is run: fn may call CallLater, which can reallocate
        // _delayed and would move the function while it executes.
        _delayed[i].killed = true;
        any = true;
        std::function<void()> fn = std::move(_delayed[i].fn);
        fn();
    }
    if (any) std::erase_if(_delayed, [](const DelayedCall& d) { return d.killed; });
}

// ---- destruction --------------------------------------------------------------------------

void Scene::MarkDestroyed(SceneObject& object) {
    if (object._pendingDestroy) return;
    for (SceneObject* child : object._children) MarkDestroyed(*child);
    // Set before the components are disabled, so ids of this object already resolve to null inside
    // their OnDisable. The children have been through all of this by now.
    object._pendingDestroy = true;
    for (auto& c : object._components) DisableComponent(*c);
    // From here EnableComponent, StartRoutine and CallLater refuse this object's components.
    object._activeInHierarchy = false;
    KillRoutinesOf(object);
}

// Clears the pending mark and nothing more: components stay disabled, and _activeInHierarchy stays
// false.
void Scene::UnmarkDestroyed(SceneObject& object) {
    // Objects destroyed in their own right stay destroyed, with their subtrees.
    if (std::find(_destroyQueue.begin(), _destroyQueue.end(), &object) != _destroyQueue.end()) return;
    object._pendingDestroy = false;
    for (SceneObject* child : object._children) UnmarkDestroyed(*child);
}

void Scene::Destroy(SceneObject& object) {
    if (object._pendingDestroy) return;
    MarkDestroyed(object);
    // Just the top of the subtree is queued; DeleteObject takes the children along. A child
    // destroyed earlier has its own entry before this one and has left the parent's list by the
    // time the parent is deleted.
    _destroyQueue.push_back(&object);
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy further objects; they join the end of the queue and are freed in this
    // same pass.
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
        SceneObject* o = _destroyQueue[i];
        if (!o) continue;
        if (o->_pendingDestroy) {
            // Null out later queue entries for this subtree before it is freed.
            for (std::size_t j = i + 1; j < _destroyQueue.size(); ++j) {
                SceneObject* other = _destroyQueue[j];
                if (other && (other == o || other->IsChildOf(*o))) _destroyQueue[j] = nullptr;
            }
            DeleteObject(o);
        } else {
            // A live object with removed components.
            auto& comps = o->_components;
            for (auto& c : comps)
                if (c->_destroyed && c->_created && (c->_hooks & kHookDestroy)) {
                    // Taking the hook bit away first makes sure OnDestroy is not called twice for
                    // this component.
                    c->_hooks &= ~kHookDestroy;
                    c->OnDestroy();
                }
            for (auto& c : comps)
                if (c->_destroyed) {
                    // Must come before the erase below, which frees the component while the lists
                    // could still point at it.
                    Unregister(*c);
                    if (c->_hooks & kHookListed) {
                        SceneObject::AddListed(o, -1);
                        StructureChanged();
                    }
                }
            std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return c->_destroyed; });
        }
    }
    _destroyQueue.clear();
}

// Frees an object with its whole subtree. Hooks run from the top down, before any child is
// deleted, so a parent's OnDestroy can still reach its children.
void Scene::DeleteObject(SceneObject* object) {
    if (!_tearingDown) {
        for (auto& c : object->_components) {
            DisableComponent(*c);
            if (c->_created && (c->_hooks & kHookDestroy) && !c->_destroyed) c->OnDestroy();
            c->_destroyed = true;
        }
    }
    while (!object->_children.empty()) DeleteObject(object->_children.back());
    for (auto& c : object->_components) Unregister(*c);
    for (RoutineEntry& e : _routines)
        if (e.object == object) {
            e.killed = true;
            // A running routine cannot be destroyed here. Its entry stays, killed and with its
            // pointers cleared, until the sweep in RunRoutines.
            if (!e.running && e.root) {
                e.root.destroy();
                e.root = {};
            }
            e.object = nullptr;
            e.owner = nullptr;
        }
    for (DelayedCall& d : _delayed)
        if (d.object == object) {
            d.killed = true;
            d.object = nullptr;
            d.owner = nullptr;
        }
    // Its children took their own counts away as they went; what is left is its own.
    if (object->_listed > 0) {
        SceneObject::AddListed(object->_parent, -object->_listed);
        StructureChanged();
    }
    auto& list = object->_parent ? object->_parent->_children : _roots;
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
    Slot& slot = _slots[object->_id.index];
    slot.object = nullptr;
    // Retires every id handed out for this object before the slot goes back for reuse.
    ++slot.generation;
    _freeSlots.push_back(object->_id.index);
    --_objectCount;
    // Component destructors run while the object itself is still whole, though its id no longer
    // resolves.
    object->_components.clear();
    delete object;
}

void Scene::CompactLists() {
    if (!_listsDirty) return;
    _listsDirty = false;
    // Closes the gaps in both parallel lists and rewrites each moved component's stored index.
    // From [A, null, B], B moves from 2 to 1 and its index follows; the calling order is
    // unchanged. Unsafe while either list is being walked, so Tick does it last.
    auto compact = [](std::vector<Component*>& list, std::vector<std::uint8_t>& live, std::int32_t Component::*index) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            live[w] = live[r];
            list[w]->*index = static_cast<std::int32_t>(w);
            ++w;
        }
        list.resize(w);
        live.resize(w);
    };
    compact(_frameList, _frameLive, &Component::_frameIndex);
    compact(_stepList, _stepLive, &Component::_stepIndex);
}

void Scene::RefreshLive(const Component& c) {
    // Mirrors the test in Tick's loops, so this has to be called whenever _started or
    // _enabledCalled changes.
    const std::uint8_t live = c._started && c._enabledCalled ? 1 : 0;
    if (c._frameIndex >= 0) _frameLive[static_cast<std::size_t>(c._frameIndex)] = live;
    if (c._stepIndex >= 0) _stepLive[static_cast<std::size_t>(c._stepIndex)] = live;
}

// ---- lookup ---------------------------------------------------------------------------------

SceneObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
    // Filled in reverse so that the first root is popped first. The walk is depth first, and the
    // first match in hierarchy order wins.
    std::vector<const SceneObject*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping an object skips its whole subtree, as its children are never pushed.
        if (o->_pendingDestroy || (!includeInactive && !o->_activeInHierarchy)) continue;
        if (o->_name == name) return const_cast<SceneObject*>(o);
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

namespace {

// Depth first over the active objects, children in order; stops when visit returns true.
template <class Visit>
void WalkActive(const std::vector<SceneObject*>& roots, std::vector<const SceneObject*>& stack, Visit&& visit) {
    // The stack is the scene's shared _searchStack, kept for its capacity. A visit must therefore
    // not start another tag search on the same scene.
    stack.clear();
    stack.insert(stack.end(), roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->ActiveInHierarchy()) continue;
        if (visit(o)) break;
        const auto& children = o->Children();
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    stack.clear();
}

}   // namespace

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    FindObjectsWithTag(tag, out);
    return out;
}

void Scene::FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    out.clear();
    WalkActive(_roots, _searchStack, [&](const SceneObject* o) {
        if (o->Tag() == tag) out.push_back(const_cast<SceneObject*>(o));
        // Returning false keeps the walk going, so every match is collected.
        return false;
    });
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    WalkActive(_roots, _searchStack, [&](const SceneObject* o) {
        // The walk ends at the first match, so with several tagged objects the earliest in
        // hierarchy order is returned.
        if (o->Tag() != tag) return false;
        found = const_cast<SceneObject*>(o);
        return true;
    });
    return found;
}

}   // namespace br
