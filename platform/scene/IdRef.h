#pragma once
#include "platform/scene/ObjectId.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

// A reference to a component that turns empty once its object is destroyed, in two words: the
// scene and the object's id. Unlike Ref it fits inside a std::function without a heap block
// (on 64-bit targets), so callbacks made during a race can hold one; it finds the component
// again through its object when used (the object's first T).
template <class T>
class IdRef {
public:
    IdRef() = default;
    explicit IdRef(T* target) : _scene(target ? &target->GetScene() : nullptr), _id(target ? target->Object().Id() : ObjectId{}) {}
    T* Get() const {
        SceneObject* object = _scene ? _scene->Resolve(_id) : nullptr;
        return object ? object->GetComponent<T>() : nullptr;
    }

private:
    Scene* _scene = nullptr;
    ObjectId _id;
};

} // namespace br
