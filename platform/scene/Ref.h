#pragma once
#include "platform/scene/ObjectId.h"

namespace br {

class Scene;
class SceneObject;
SceneObject* ResolveObject(const Scene* scene, ObjectId id);

// A reference to a component (or object) that turns empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { Set(target); }   // NOLINT: implicit on purpose, like a plain pointer
    void Set(T* target) {
        _ptr = target;
        if (target) {
            _scene = &target->GetScene();
            _id = IdOf(target);
        } else {
            _scene = nullptr;
            _id = {};
        }
    }
    T* Get() const { return _ptr && ResolveObject(_scene, _id) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U> static ObjectId IdOf(U* t) {
        if constexpr (requires { t->Id(); }) return t->Id();
        else return t->Object().Id();
    }
    T* _ptr = nullptr;
    Scene* _scene = nullptr;
    ObjectId _id;
};

} // namespace br
