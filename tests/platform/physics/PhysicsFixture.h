#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace br::test {

// Records the contact begin events its object receives.
class ContactRecorder : public Component {
public:
    std::vector<std::string> collisions;   // names of the other objects, in order
    std::vector<Collision> collisionData;
    std::vector<std::string> triggers;
    std::function<void(const Collision&)> onCollision;
    std::function<void(Collider&)> onTrigger;

    void OnCollisionBegin(const Collision& c) override {
        collisions.push_back(c.other->Name());
        collisionData.push_back(c);
        if (onCollision) onCollision(c);
    }
    void OnTriggerBegin(Collider& other) override {
        triggers.push_back(other.Object().Name());
        if (onTrigger) onTrigger(other);
    }
};

// Small scenes built in code, stepped at the game's fixed 0.02 s.
class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest() { scene.FinishAssembly(); }

    // A box floor whose top face is at `top`.
    SceneObject& CreateFloor(float top = 0.0f, Vec3 size = {20.0f, 1.0f, 20.0f}, std::string name = "Floor") {
        SceneObject& o = CreateBox(Vec3(0.0f, top - size.y * 0.5f, 0.0f), size, false, std::move(name));
        o.SetTag("Ground");
        return o;
    }

    SceneObject& CreateBox(Vec3 position, Vec3 size, bool trigger = false, std::string name = "Box",
                           SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(std::move(name), parent);
        o.SetPosition(position);
        Collider& c = o.AddComponent<Collider>();
        c.SetBox(size);
        c.SetTrigger(trigger);
        scene.FlushCreated();
        return o;
    }

    SceneObject& CreateSphere(Vec3 position, float radius, bool trigger = false, std::string name = "Sphere") {
        SceneObject& o = scene.CreateObject(std::move(name));
        o.SetPosition(position);
        Collider& c = o.AddComponent<Collider>();
        c.SetSphere(radius);
        c.SetTrigger(trigger);
        scene.FlushCreated();
        return o;
    }

    // Adds a body (and a contact recorder) to an object made above.
    Rigidbody& AddBody(SceneObject& o, bool kinematic = false) {
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.SetKinematic(kinematic);
        o.AddComponent<ContactRecorder>();
        scene.FlushCreated();
        return rb;
    }

    // A racer: dynamic body with frozen rotation and a standing capsule whose bottom is at
    // the object's position.
    SceneObject& CreateRacer(Vec3 feet, std::string name = "Racer", float radius = 0.3f, float height = 1.6f) {
        SceneObject& o = scene.CreateObject(std::move(name));
        o.SetPosition(feet);
        o.SetTag("Character");
        o.AddComponent<Collider>().SetCapsule(radius, height, Vec3(0.0f, height * 0.5f, 0.0f));
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.freezeRotation = true;
        o.AddComponent<ContactRecorder>();
        scene.FlushCreated();
        return o;
    }

    // A wedge rising along +X from (x0, 0) to (x0 + length, height), `width` wide in Z.
    SceneObject& CreateRamp(float x0, float length, float height, float width = 4.0f, std::string name = "Ramp") {
        SceneObject& o = scene.CreateObject(std::move(name));
        o.SetTag("Ground");
        const float w = width * 0.5f;
        std::vector<Vec3> v = {
            {x0, 0, -w},          {x0, 0, w},         {x0 + length, height, -w}, {x0 + length, height, w},
            {x0 + length, 0, -w}, {x0 + length, 0, w}};
        // Slope (facing up), far wall, two sides.
        std::vector<std::uint32_t> i = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4, 0, 2, 4, 1, 5, 3};
        o.AddComponent<Collider>().SetMesh(std::move(v), std::move(i));
        scene.FlushCreated();
        return o;
    }

    void Step(float seconds) {
        const int steps = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < steps; ++i) scene.Tick(kStep);
    }

    static ContactRecorder& Recorder(SceneObject& o) { return *o.GetComponent<ContactRecorder>(); }
    static Collider& ColliderOf(SceneObject& o) { return *o.GetComponent<Collider>(); }
    static Rigidbody& BodyOf(SceneObject& o) { return *o.GetComponent<Rigidbody>(); }

    bool RayDown(Vec3 origin, float distance, RaycastHit& hit, const Collider* ignore = nullptr) {
        return Physics::Raycast(scene, origin, Vec3(0.0f, -1.0f, 0.0f), distance, hit, ignore);
    }

    Scene scene;
};

}   // namespace br::test
