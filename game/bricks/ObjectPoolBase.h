#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/bricks/PooledObject.h"
#include "platform/core/Log.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace br {

// Recycles the objects of one template: released elements wait hidden under the pool's
// parent and are handed out again before anything new is made. Not a component; its owner
// keeps it and must call Init before the first GetNewObject.
template <class T> class ObjectPoolBase {
    static_assert(std::is_base_of_v<PooledObject<T>, T>, "pooled elements derive from PooledObject<T>");

public:
    using InstantiateFn = std::function<T*(const Template& prefab, SceneObject* parent)>;
    using DestroyFn = std::function<void(SceneObject& object)>;

    // Beyond this many waiting elements a released one is destroyed instead of stored.
    static constexpr std::size_t kMaxSize = 10000;
    static constexpr std::size_t kDefaultCapacity = 10;

    ObjectPoolBase() = default;
    ObjectPoolBase(const ObjectPoolBase&) = delete;
    ObjectPoolBase& operator=(const ObjectPoolBase&) = delete;

    // Stores the four values; creates nothing yet.
    void Init(Template prefab, SceneObject* parent, InstantiateFn instantiate, DestroyFn destroy) {
        _prefab = std::move(prefab);
        _parent = parent;
        _instantiate = std::move(instantiate);
        _destroy = std::move(destroy);
    }
    bool Initialised() const { return static_cast<bool>(_instantiate); }

    // A stored element if there is one, else a new copy of the template; shown either way.
    // Null only when the pool has no template or the copy carries no T.
    T* GetNewObject() {
        T* element = TakeHidden();
        if (element) element->Object().SetActive(true);
        return element;
    }

    // The same, put under `parent` (null: the pool's) at `position` before it is shown, so that
    // its colliders join the world there: a query before the next physics step would still find
    // them where the element was made or waited.
    T* GetNewObject(SceneObject* parent, Vec3 position) {
        T* element = TakeHidden();
        if (!element) return nullptr;
        element->Object().SetParent(parent ? parent : _parent);
        element->Object().SetPosition(position);
        element->Object().SetActive(true);
        return element;
    }

    // Makes new elements until `waiting` wait in the store, so handing them out later during a
    // race copies no template (a copy allocates). They are made under an inactive object and
    // stored without ever being enabled: nothing of theirs joins the world (no colliders come
    // and go) until they are handed out. `prepare` may do to each, while still hidden, what a
    // first hand-out would otherwise do for the first time (a first colouring). Needs the
    // pool's parent.
    void Prewarm(std::size_t waiting, const std::function<void(T&)>& prepare = nullptr) {
        if (!_parent || !_instantiate || !_prefab.Valid() || _store.size() >= waiting) return;
        if (!_alive) CreatePool();
        _store.reserve(waiting);
        Scene& scene = _parent->GetScene();
        SceneObject& staging = scene.CreateObject("Staging", _parent);
        staging.SetActive(false);
        while (_store.size() < waiting) {
            T* element = CreateElement(&staging);
            if (!element) break;
            element->Object().SetActive(false);
            if (prepare) prepare(*element);
            Release(*element);
        }
        scene.Destroy(staging);
    }

    std::size_t CountInactive() const { return _store.size(); }
    // Elements made by this pool over its life, including destroyed ones.
    std::size_t CountCreated() const { return _created; }

private:
    struct Stored {
        T* element;
        ObjectId id;
    };

    void CreatePool() {
        _alive = std::make_shared<int>(0);
        _store.reserve(kDefaultCapacity);
    }

    // A waiting element, or a new one that has never been enabled; hidden either way.
    T* TakeHidden() {
        if (!_alive) CreatePool();
        T* element = TakeStored();
        return element ? element : CreateHidden();
    }

    // A new element that has never been enabled, waiting hidden under the pool's parent. It is
    // made under an inactive object the pool keeps for that, at the scene's root so the parent
    // holds only the elements.
    T* CreateHidden() {
        if (!_parent) return CreateElement();
        Scene& scene = _parent->GetScene();
        SceneObject* staging = _staging.Valid() ? scene.Resolve(_staging) : nullptr;
        if (!staging) {
            staging = &scene.CreateObject(_parent->Name() + " staging");
            staging->SetActive(false);
            _staging = staging->Id();
        }
        T* element = CreateElement(staging);
        if (element) {
            element->Object().SetActive(false);
            element->Object().SetParent(_parent);
        }
        return element;
    }

    T* TakeStored() {
        while (!_store.empty()) {
            Stored s = _store.back();
            _store.pop_back();
            // Something outside the pool may have destroyed a waiting element (its parent
            // went); such an entry is dropped, never dereferenced.
            if (_scene->Resolve(s.id) == nullptr) continue;
            s.element->_inPool = false;
            return s.element;
        }
        return nullptr;
    }

    T* CreateElement(SceneObject* under = nullptr) {
        if (!_instantiate || !_prefab.Valid()) {
            Log::Error("ObjectPoolBase: GetNewObject before Init");
            return nullptr;
        }
        T* element = _instantiate(_prefab, under ? under : _parent);
        if (!element) {
            Log::Error("ObjectPoolBase: a copy of '" + _prefab.Name() + "' has no pooled component");
            return nullptr;
        }
        ++_created;
        // Room for every element made to wait at once, so releasing during a race never
        // grows the store, nor the parent's children.
        if (_store.capacity() < _created) {
            _store.reserve(_created + _created / 2);
            if (_parent) _parent->ReserveChildren(_store.capacity());
        }
        _scene = &element->GetScene();
        // The element may outlive the pool (it lies in a level when its owner goes): the
        // callback checks the pool is still there.
        std::weak_ptr<int> alive = _alive;
        // Qualified: elements have an Init of their own (NewBrick::Init(number, kinematic)).
        element->PooledObject<T>::Init([this, alive](T& e) {
            if (!alive.expired()) Release(e);
        });
        return element;
    }

    void Release(T& element) {
        if (element._inPool) {
            Log::Error("ObjectPoolBase: '" + element.Object().Name() + "' released twice; ignored");
            return;
        }
        SceneObject& object = element.Object();
        object.SetParent(_parent);
        object.SetActive(false);
        if (_store.size() >= kMaxSize) {
            if (_destroy)
                _destroy(object);
            else
                object.GetScene().Destroy(object);
            return;
        }
        element._inPool = true;
        _store.push_back({&element, object.Id()});
    }

    Template _prefab;
    SceneObject* _parent = nullptr;
    ObjectId _staging;   // where new elements are made hidden
    Scene* _scene = nullptr;
    InstantiateFn _instantiate;
    DestroyFn _destroy;
    std::vector<Stored> _store;
    std::shared_ptr<int> _alive;   // made with the pool on first use
    std::size_t _created = 0;
};

}   // namespace br
