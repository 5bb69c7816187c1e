#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace br {

// Base of the managers that exist once. The first instance created registers as Instance()
// and keeps that place while it lives; a later one runs as an ordinary component and is never
// reachable through Instance(). Once the registered one is destroyed, the next one created
// registers. Subclasses that override OnCreate call Singleton<T>::OnCreate() first.
template <class T> class Singleton : public Component {
public:
    // Empty before one has registered, and once the registered one is destroyed.
    static T* Instance() { return _instance.Get(); }

    void OnCreate() override {
        if (_instance) return;
        _instance = Ref<T>(static_cast<T*>(this));
        _owner = this;
    }

protected:
    Singleton() = default;
    ~Singleton() override {
        // A scene torn down as a whole frees its objects without OnDestroy; the Ref cannot
        // be asked then (its scene is going), so forget the registration by address.
        if (_owner == this) {
            _owner = nullptr;
            _instance = Ref<T>();
        }
    }

private:
    static inline Ref<T> _instance;
    static inline const Singleton* _owner = nullptr;
};

}   // namespace br
