#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectId.h"

namespace br {

class Scene;

// A node of the scene graph: name, tag, layer, active flag, parent and ordered children,
// a local transform and the components it owns.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Scene& GetScene() const { return *_scene; }
    ObjectId Id() const { return _id; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Deactivating calls OnDisable on the subtree's enabled components and stops their routines.
    void SetActive(bool active);
    // Marked for destruction (it goes at the end of the frame).
    bool IsDestroyed() const { return _pendingDestroy; }

    // Hierarchy. Sibling order matters: layouts and "in child order" rules read it.
    SceneObject* Parent() const { return _parent; }
    void SetParent(SceneObject* parent, bool keepWorldTransform = true);
    const std::vector<SceneObject*>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    // Room for this many children, so parenting that many later allocates nothing.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }
    SceneObject* Child(std::size_t i) const { return i < _children.size() ? _children[i] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Direct child by name, or a path "a/b/c" of child names.
    SceneObject* Find(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;

    // Local transform, relative to the parent.
    const Vec3& LocalPosition() const { return _localPosition; }
    const Quat& LocalRotation() const { return _localRotation; }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalTransform(const Vec3& p, const Quat& q);

    // World transform.
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    const Mat4& LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 Forward() const { return Rotation() * math::kForward; }
    Vec3 Right() const { return Rotation() * math::kRight; }
    Vec3 Up() const { return Rotation() * math::kUp; }
    // Bumped whenever this object's world transform may have changed (own or an ancestor's move).
    std::uint64_t WorldVersion() const { return _worldVersion; }
    // While watched (a count: one per watcher), each change of this object's world transform
    // puts it once on the scene's list of moved objects (Scene::TakeMovedObjects).
    void WatchMoves(bool watch) { _watchMoves += watch ? 1 : -1; }

    // Components.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AttachComponent(std::move(owned), HookMaskOf<T>());
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (SceneObject* child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents<T>(out);
        for (SceneObject* child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Removes one component at the end of the frame (OnDisable now, OnDestroy then).
    void RemoveComponent(Component& component);

    // Contact delivery from the physics layer, to every active component that listens.
    void SendCollisionBegin(const Collision& collision);
    void SendTriggerBegin(Collider& other);

private:
    friend class Scene;
    SceneObject(Scene& scene, std::string name);

    void AttachComponent(std::unique_ptr<Component> component, std::uint32_t hooks);
    void RefreshActive(bool parentActive);
    void MarkWorldDirty();
    // Adds n listed components to this object's subtree count and its ancestors'.
    static void AddListed(SceneObject* from, int n);

    Scene* _scene;
    ObjectId _id;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _pendingDestroy = false;
    int _listed = 0;   // listed components (kHookListed) in this subtree, own included

    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;

    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
    mutable Mat4 _world{1.0f};
    mutable bool _worldDirty = true;
    std::uint64_t _worldVersion = 1;
    int _watchMoves = 0;
    bool _movedNoted = false;   // on the scene's list of moved objects
};

template <class T> T* Component::GetComponent() const { return _object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}

}   // namespace br
