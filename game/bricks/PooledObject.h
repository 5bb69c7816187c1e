#pragma once
#include <functional>
#include <utility>

#include "platform/scene/Component.h"

namespace br {

template <class T> class ObjectPoolBase;

// Base of a component that lives in an ObjectPoolBase<T>: the pool hands it the way back.
template <class T> class PooledObject : public Component {
public:
    using ReleaseCallback = std::function<void(T&)>;

    void Init(ReleaseCallback release) { _release = std::move(release); }
    // True while the element sits in its pool's store.
    bool InPool() const { return _inPool; }

protected:
    // Returns the element to the pool it came from; an element no pool made has nowhere to go.
    void Release(T& self) {
        if (_release) _release(self);
    }

    ReleaseCallback _release;

private:
    friend class ObjectPoolBase<T>;
    bool _inPool = false;
};

}   // namespace br
