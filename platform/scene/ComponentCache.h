#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Scene.h"

namespace br {

// Every component of type T in a scene, inactive objects included, in hierarchy order (as
// FindComponents<T>(true) gives them), looked up again only after the scene's tree changed:
// for what a window reads every frame (cameras, canvases, joysticks) without walking the
// whole scene each time. The list holds no component longer than the tree that had it.
template <class T> class ComponentCache {
public:
    const std::vector<T*>& All(const Scene& scene) {
        if (scene.StructureVersion() != _version) {
            _items.clear();
            for (SceneObject* root : scene.Roots()) root->GetComponentsInChildren<T>(_items, true);
            _version = scene.StructureVersion();
        }
        return _items;
    }
    // The first whose object is active in the hierarchy and which is enabled.
    T* FirstActive(const Scene& scene) {
        for (T* t : All(scene))
            if (t->IsActiveAndEnabled()) return t;
        return nullptr;
    }

private:
    std::vector<T*> _items;
    std::uint64_t _version = 0;   // no scene's version is 0
};

}   // namespace br
