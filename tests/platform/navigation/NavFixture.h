#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace br::navtest {

constexpr float kFrame = 1.0f / 60.0f;

// A scene of static box colliders with one NavMeshSurface, stepped at 60 frames a second.
struct NavScene {
    Scene scene;
    SceneObject& level;
    NavMeshSurface& surface;

    NavScene() : level(scene.CreateObject("Level")), surface(level.AddComponent<NavMeshSurface>()) {
        surface.collectChildrenOnly = true;
        scene.FinishAssembly();
    }

    NavWorld& World() { return scene.GetOrAddSystem<NavWorld>(); }

    // Solid box with its top face centred at `top`, turned by `rotation`.
    Collider& Box(Vec3 top, Vec3 size, Quat rotation = math::kIdentity, const std::string& name = "Box") {
        SceneObject& o = scene.CreateObject(name, &level);
        o.SetPositionAndRotation(top - rotation * Vec3(0.0f, size.y * 0.5f, 0.0f), rotation);
        Collider& c = o.AddComponent<Collider>();
        c.SetBox(size);
        scene.FlushCreated();
        return c;
    }

    // Flat floor of the given size whose top is at `top`.
    Collider& Floor(Vec3 top, float sizeX, float sizeZ) { return Box(top, {sizeX, 0.5f, sizeZ}); }

    // A plank whose top runs from the middle of one end, `a`, to the middle of the other, `b`.
    Collider& Slab(Vec3 a, Vec3 b, float width, float thickness = 0.2f) {
        const Quat q = math::LookRotation(b - a);
        return Box((a + b) * 0.5f, {width, thickness, glm::distance(a, b)}, q, "Slab");
    }

    // Solid steps climbing along +z from `foot` (the top of the floor at the first riser).
    void Stairs(Vec3 foot, int steps, float rise, float depth, float width) {
        for (int i = 1; i <= steps; ++i) {
            const float h = rise * static_cast<float>(i);
            const float z = foot.z + depth * (static_cast<float>(i) - 0.5f);
            Box({foot.x, foot.y + h, z}, {width, h + 0.5f, depth}, math::kIdentity, "Step");
        }
    }

    NavLink& Link(Vec3 position, Vec3 endOffset, bool bidirectional = false) {
        SceneObject& o = scene.CreateObject("Link", &level);
        o.SetPosition(position);
        NavLink& l = o.AddComponent<NavLink>();
        l.endPoint = endOffset;
        l.bidirectional = bidirectional;
        scene.FlushCreated();
        return l;
    }

    NavAgent& Agent(Vec3 position, float speed = 4.0f) {
        SceneObject& o = scene.CreateObject("Agent");
        o.SetPosition(position);
        NavAgent& a = o.AddComponent<NavAgent>();
        a.speed = speed;
        a.acceleration = 40.0f;
        a.radius = 0.35f;
        scene.FlushCreated();
        return a;
    }

    void Step(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) scene.Tick(kFrame);
    }

    // Steps until `done` holds or `seconds` pass; true when it held.
    template <class Pred> bool StepUntil(Pred done, float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            scene.Tick(kFrame);
        }
        return done();
    }

    bool Reachable(Vec3 from, Vec3 to) { return NavMesh::IsReachable(scene, from, to, 0.5f); }
};

// Two 10 x 10 floors: the lower one's top at y = 0 around the origin, the upper one's top at
// y = 2 with its near edge at z = 9, joined by a 3 m wide ramp from z = 5 to z = 9.
inline void TwoFloorsWithRamp(NavScene& s) {
    s.Floor({0.0f, 0.0f, 0.0f}, 10.0f, 10.0f);
    s.Floor({0.0f, 2.0f, 14.0f}, 10.0f, 10.0f);
    s.Slab({0.0f, -0.05f, 4.9f}, {0.0f, 2.05f, 9.1f}, 3.0f);
}

// Far enough apart sideways that the straight line misses the ramp.
inline constexpr Vec3 kLowerPoint{-4.0f, 0.0f, 2.0f};
inline constexpr Vec3 kUpperPoint{4.0f, 2.0f, 12.0f};

}   // namespace br::navtest
