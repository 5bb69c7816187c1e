#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;
struct PhysicsWorldImpl;

enum class ColliderShape { None, Box, Sphere, Capsule, Mesh, Convex };

// A shape on a scene object: solid, or a trigger that only reports what enters it. Without a
// Rigidbody on its object or a parent it is static scenery, moved only when its object (or an
// ancestor) is. It is in the physics world while enabled and its object is active, and leaves
// it at once otherwise; shape and trigger changes apply at once. The object's lossy scale is
// taken into the shape. Its body is looked up when it or the body enters the world.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Box of full `size`, centred at `center` in the object's local space.
    void SetBox(Vec3 size, Vec3 center = {});
    void SetSphere(float radius, Vec3 center = {});
    // Standing capsule along local Y; `height` is the total height, caps included.
    void SetCapsule(float radius, float height, Vec3 center = {});
    // Triangle mesh in local space (ramps, arches). Bullet cannot simulate a mesh as a dynamic
    // body's shape, so on a dynamic body it is carried along like a kinematic part.
    void SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    // Convex hull of the local points.
    void SetConvex(std::vector<Vec3> points);

    ColliderShape Shape() const { return _shape; }
    Vec3 Center() const { return _center; }
    Vec3 Size() const { return _size; }        // box
    float Radius() const { return _radius; }   // sphere, capsule
    float Height() const { return _height; }   // capsule

    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);

    // Surface friction and bounciness; a contact uses the product of both sides' values.
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // The Rigidbody that moves this collider: on its object or the nearest parent, or null.
    Rigidbody* AttachedBody() const;
    // In the physics world now (enabled, object active, has a shape).
    bool InWorld() const;

    // World-space axis-aligned bounds; false when the collider has no shape.
    bool WorldBounds(Vec3& min, Vec3& max) const;
    // Appends the collider's surface as world-space triangles (a box gives 12). Indices
    // refer to `vertices` as a whole, so several colliders can share one buffer.
    void GetWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldImpl;
    void ShapeChanged();
    void AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    ColliderShape _shape = ColliderShape::None;
    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    std::vector<Vec3> _points;             // mesh vertices or hull points
    std::vector<std::uint32_t> _indices;   // mesh triangles
    bool _trigger = false;
    float _friction = 0.6f;
    float _bounciness = 0.0f;

    PhysicsWorld* _world = nullptr;   // the world it registered with
    std::unique_ptr<ColliderProxy> _proxy;
};

}   // namespace br
