#pragma once
#include <type_traits>

#include "platform/scene/ObjectId.h"

namespace br {

class Component;
class Scene;
class SceneObject;
SceneObject* ResolveObject(const Scene* scene, ObjectId id);
Component* ResolveComponent(const Scene* scene, ComponentId id);

// A handle to a component (or object) that turns empty once the component is removed or its
// object destroyed, even if the memory or the slot is reused. Two words, the scene and the
// id, so a callback holding one fits in std::function's own room and allocates nothing.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) { Set(target); }   // NOLINT: implicit on purpose, like a plain pointer
    void Set(T* target) {
        if (!target) {
            _scene = nullptr;
            _index = kNone;
            _generation = 0;
            return;
        }
        _scene = &target->GetScene();
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            const ObjectId id = target->Id();
            _index = id.index;
            _generation = id.generation;
        } else {
            const ComponentId id = target->Component::Id();
            _index = id.index;
            _generation = id.generation;
        }
    }
    T* Get() const {
        if (!_scene) return nullptr;
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            return static_cast<T*>(ResolveObject(_scene, ObjectId{_index, _generation}));
        } else {
            return static_cast<T*>(ResolveComponent(_scene, ComponentId{_index, _generation}));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    Scene* _scene = nullptr;
    std::uint32_t _index = kNone;
    std::uint32_t _generation = 0;
};

}   // namespace br
