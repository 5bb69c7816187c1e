/*
 * Keeps a tree of scene nodes consistent as it is switched, moved and reshaped. Local position,
 * rotation and scale are what is stored; the world matrix is a cache that setters mark dirty down
 * the subtree and a read rebuilds through the parents. Active state is likewise pushed from parent
 * to child, switching components through the Scene. Reparenting touches all of this at once, along
 * with sibling lists and listed-component counts, so its order of steps matters.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"

namespace br {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}
SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && _activeSelf && !_pendingDestroy;
    // Children derive their state from this one, so an unchanged result means the subtree already
    // agrees and the walk can stop here.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now) {
        for (auto& c : _components)
            if (c->_enabled) _scene->EnableComponent(*c);
    } else {
        for (auto& c : _components) _scene->DisableComponent(*c);
        _scene->KillRoutinesOf(*this);
    }
    for (SceneObject* child : _children) child->RefreshActive(now);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldTransform) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;   // would make a cycle
    Vec3 worldPos{}, worldScale{};
    Quat worldRot{};
    if (keepWorldTransform) {
        // Read before the links change, since these values are computed through the old ancestors.
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    const int listed = _listed;
    if (listed > 0) {
        _scene->StructureChanged();
        // The whole subtree's count leaves the old ancestors here and joins the new ones below;
        // otherwise their totals would drift.
        AddListed(_parent, -listed);
    }
    auto& oldList = _parent ? _parent->_children : _scene->_roots;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    _parent = parent;
    (parent ? parent->_children : _scene->_roots).push_back(this);
    AddListed(parent, listed);
    MarkWorldDirty();
    if (keepWorldTransform) {
        const Vec3 ps = parent ? parent->LossyScale() : Vec3(1.0f);
        // Divides out the new parent's scale per axis: world 6 under a parent scale of 2 gives
        // local 3. A zero parent scale cannot be divided out, so the world value is kept.
        _localScale =
            Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                 ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
        SetPositionAndRotation(worldPos, worldRot);
    }
    // Destruction applies to the tree as it stands at the end of the frame: an object taken
    // out from under a destroyed ancestor into a live parent stays (pooled bricks leave a
    // level that is being torn down this way).
    if (_pendingDestroy && !(parent && parent->_pendingDestroy)) _scene->UnmarkDestroyed(*this);
    // RefreshActive reads _pendingDestroy, so it runs after the destruction mark is settled.
    RefreshActive(parent ? parent->_activeInHierarchy : true);
}

int SceneObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::AddListed(SceneObject* from, int n) {
    if (n == 0) return;
    for (SceneObject* o = from; o; o = o->_parent) o->_listed += n;
}

void SceneObject::SetSiblingIndex(int index) {
    if (_listed > 0) _scene->StructureChanged();
    auto& list = _parent ? _parent->_children : _scene->_roots;
    // Removing first makes index the final position: in A, B, C, D, moving A to 2 gives B, C, A,
    // D, and 9 is clamped to 3, the end.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Descends one level per path part and takes the first child of that name, without trying a later
// namesake if the rest fails. An empty path gives null, not this object.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* child : at->_children)
            if (child->_name == part) {
                next = child;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = _parent; o; o = o->_parent)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::MarkWorldDirty() {
    // Bumped before the early return, so moves made while the matrix is still dirty count too.
    ++_worldVersion;
    if (_watchMoves > 0 && !_movedNoted) {
        _movedNoted = true;
        _scene->_moved.push_back(_id);
    }
    // A dirty object's descendants are dirty already: nobody read them since.
    if (_worldDirty) return;
    _worldDirty = true;
    for (SceneObject* child : _children) child->MarkWorldDirty();
}

void SceneObject::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    MarkWorldDirty();
}
void SceneObject::SetLocalRotation(const Quat& q) {
    _localRotation = glm::normalize(q);
    MarkWorldDirty();
}
void SceneObject::SetLocalScale(const Vec3& s) {
    _localScale = s;
    MarkWorldDirty();
}
void SceneObject::SetLocalTransform(const Vec3& p, const Quat& q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkWorldDirty();
}

// Rebuilding cleans the ancestors first, which leaves no dirty parent above a clean object; the
// early stop in MarkWorldDirty relies on that. Scale applies first, then rotation, then
// translation: without rotation, local x 1 with scale 2 and position 5 lands at 7.
const Mat4& SceneObject::LocalToWorld() const {
    if (_worldDirty) {
        Mat4 local = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
            glm::scale(Mat4(1.0f), _localScale);
        _world = _parent ? _parent->LocalToWorld() * local : local;
        _worldDirty = false;
    }
    return _world;
}

Vec3 SceneObject::Position() const { return Vec3(LocalToWorld()[3]); }

Quat SceneObject::Rotation() const {
    Quat q = _localRotation;
    for (const SceneObject* o = _parent; o; o = o->_parent) q = o->_localRotation * q;
    return q;
}

// Multiplies scales axis by axis and ignores rotation, so it is approximate under uneven scales: a
// parent scale of (2, 1, 1) over an unscaled child turned 90 degrees about z reports x 2, though
// that axis is stretched by 1.
Vec3 SceneObject::LossyScale() const {
    Vec3 s = _localScale;
    for (const SceneObject* o = _parent; o; o = o->_parent) s *= o->_localScale;
    return s;
}

void SceneObject::SetPosition(const Vec3& p) {
    if (_parent) {
        _localPosition = Vec3(glm::inverse(_parent->LocalToWorld()) * Vec4(p, 1.0f));
    } else {
        _localPosition = p;
    }
    MarkWorldDirty();
}

void SceneObject::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * q : q);
    MarkWorldDirty();
}

void SceneObject::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetRotation(q);
    SetPosition(p);
}

Vec3 SceneObject::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}
Vec3 SceneObject::TransformDirection(const Vec3& local) const { return Rotation() * local; }

void SceneObject::AttachComponent(std::unique_ptr<Component> component, std::uint32_t hooks) {
    component->_object = this;
    component->_hooks = hooks;
    Component& c = *component;
    _components.push_back(std::move(component));
    if (hooks & kHookListed) {
        AddListed(this, 1);
        _scene->StructureChanged();
    }
    _scene->Register(c);
}

void SceneObject::RemoveComponent(Component& component) {
    if (component._destroyed) return;
    _scene->DisableComponent(component);
    _scene->StopRoutines(component);
    // From here on lookups and contact delivery skip the component, though this call leaves it in
    // _components.
    component._destroyed = true;
    if (component._hooks & kHookListed) _scene->StructureChanged();
    _scene->_destroyQueue.push_back(this);   // flushed with the objects; the object itself stays
}

void SceneObject::SendCollisionBegin(const Collision& collision) {
    if (!_activeInHierarchy) return;
    // Indexed, with the size read afresh, because a handler may add components and a reallocation
    // would break iterators.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if ((c->_hooks & kHookCollisionBegin) && c->_enabledCalled && !c->_destroyed) c->OnCollisionBegin(collision);
    }
}

void SceneObject::SendTriggerBegin(Collider& other) {
    if (!_activeInHierarchy) return;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if ((c->_hooks & kHookTriggerBegin) && c->_enabledCalled && !c->_destroyed) c->OnTriggerBegin(other);
    }
}

}   // namespace br
