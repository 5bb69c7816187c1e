/*
 * Creates a named root, runs the shared builder on it to fill in the tree, and flushes the created
 * objects if the scene is already assembled.
 */
#include "platform/scene/Template.h"

#include "platform/scene/Scene.h"

namespace br {

SceneObject& Template::Instantiate(Scene& scene, SceneObject* parent) const {
    SceneObject& root = scene.CreateObject(_name, parent);
    if (_builder) (*_builder)(root);
    if (scene.Assembled()) scene.FlushCreated();
    return root;
}

SceneObject& Template::Instantiate(Scene& scene, SceneObject* parent, const Vec3& position,
                                   const Quat& rotation) const {
    SceneObject& root = scene.CreateObject(_name, parent);
    // Placed before the builder runs, so the builder sees the final transform.
    root.SetPositionAndRotation(position, rotation);
    if (_builder) (*_builder)(root);
    if (scene.Assembled()) scene.FlushCreated();
    return root;
}

}   // namespace br
