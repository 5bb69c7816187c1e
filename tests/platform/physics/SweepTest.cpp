/*
 * Checks sphere sweeps and rays in two ways: against answers worked out by hand for boxes, spheres
 * and capsules, and against Bullet's sweep of a convex hull with the same corners as a box. The
 * first test builds one object at a time at the origin, queries it and destroys it before the
 * next. The second keeps box and hull far apart and runs each random sweep at both, shifting the
 * start by the same offset.
 */
#include <cmath>
#include <random>

#include "tests/platform/physics/PhysicsFixture.h"

namespace br::test {
namespace {

using SweepTest = PhysicsTest;

// Primitives are swept exactly; these cases hit faces, edges, corners and caps where the
// answer is known in closed form.
TEST_F(SweepTest, SphereMeetsPrimitivesWhereGeometrySays) {
    const float s2 = std::sqrt(2.0f), s3 = std::sqrt(3.0f);
    struct Case {
        const char* name;
        std::function<void(SceneObject&, Collider&)> make;
        Vec3 from;
        Vec3 dir;
        float radius;     // 0: a ray
        float distance;   // < 0: no hit
        Vec3 normal;
    };
    // Distances are how far the sphere's centre travels. In the edge graze it passes 0.86 - 0.5 =
    // 0.36 above the edge, so contact comes sqrt(0.25 - 0.1296) = 0.347 before the face, at 2.153.
    // The corner miss is 0.45 off in both Y and Z, or 0.636 from the corner, more than the radius
    // 0.5. For the capsule cap, the cap's centre is at y = 0.8 - 0.3 = 0.5 and the radii add up to
    // 0.5; 0.3 to the side leaves 0.4 upwards, so contact is at y = 0.9 after 2.1.
    const Case cases[] = {
        {"box face",
         [](SceneObject&, Collider& c) { c.SetBox(Vec3(1.0f)); },
         {3, 0.2f, 0},
         {-1, 0, 0},
         0.5f,
         2.0f,
         {1, 0, 0}},
        {"box edge",
         [](SceneObject&, Collider& c) { c.SetBox(Vec3(1.0f)); },
         {3, 3, 0},
         {-1, -1, 0},
         0.5f,
         s2 * 2.5f - 0.5f,
         {1 / s2, 1 / s2, 0}},
        {"box corner",
         [](SceneObject&, Collider& c) { c.SetBox(Vec3(1.0f)); },
         {3, 3, 3},
         {-1, -1, -1},
         0.5f,
         s3 * 2.5f - 0.5f,
         {1 / s3, 1 / s3, 1 / s3}},
        {"box edge graze",
         [](SceneObject&, Collider& c) { c.SetBox(Vec3(1.0f)); },
         {3, 0.86f, 0},
         {-1, 0, 0},
         0.5f,
         3.0f - 0.5f - std::sqrt(0.25f - 0.36f * 0.36f),
         {std::sqrt(0.25f - 0.36f * 0.36f) / 0.5f, 0.72f, 0}},
        {"box corner miss",
         [](SceneObject&, Collider& c) { c.SetBox(Vec3(1.0f)); },
         {3, 0.95f, 0.95f},
         {-1, 0, 0},
         0.5f,
         -1.0f,
         {}},
        {"turned box",
         [](SceneObject& o, Collider& c) {
             // The turn points a vertical edge at the sphere, 0.707 from the centre instead of
             // 0.5.
             o.SetRotation(math::Euler(0, 45, 0));
             c.SetBox(Vec3(1.0f));
         },
         {3, 0, 0},
         {-1, 0, 0},
         0.5f,
         3.0f - 0.5f * s2 - 0.5f,
         {1, 0, 0}},
        {"box centre offset",
         [](SceneObject&, Collider& c) { c.SetBox(Vec3(1.0f), Vec3(0, 2, 0)); },
         {0, 6, 0},
         {0, -1, 0},
         0.25f,
         3.25f,
         {0, 1, 0}},
        {"ray from inside",
         [](SceneObject&, Collider& c) { c.SetBox(Vec3(1.0f)); },
         {0, 0, 0},
         {1, 0, 0},
         0.0f,
         -1.0f,
         {}},
        {"sphere",
         [](SceneObject&, Collider& c) { c.SetSphere(0.5f); },
         {0.3f, 3, 0},
         {0, -1, 0},
         0.2f,
         3.0f - std::sqrt(0.49f - 0.09f),
         {0.3f / 0.7f, std::sqrt(0.49f - 0.09f) / 0.7f, 0}},
        {"capsule side",
         [](SceneObject&, Collider& c) { c.SetCapsule(0.3f, 1.6f); },
         {3, 0.4f, 0},
         {-1, 0, 0},
         0.2f,
         2.5f,
         {1, 0, 0}},
        {"capsule top",
         [](SceneObject&, Collider& c) { c.SetCapsule(0.3f, 1.6f); },
         {0, 3, 0},
         {0, -1, 0},
         0.2f,
         2.0f,
         {0, 1, 0}},
        {"capsule cap",
         [](SceneObject&, Collider& c) { c.SetCapsule(0.3f, 1.6f); },
         {0.3f, 3, 0},
         {0, -1, 0},
         0.2f,
         2.1f,
         {0.6f, 0.8f, 0}},
        {"lying capsule",
         [](SceneObject& o, Collider& c) {
             // The axis now lies along X and its straight part reaches x = 0.5, so a sphere at x =
             // 0.4 still meets the side and not a cap.
             o.SetRotation(math::Euler(0, 0, 90));
             c.SetCapsule(0.3f, 1.6f);
         },
         {0.4f, 3, 0},
         {0, -1, 0},
         0.2f,
         2.5f,
         {0, 1, 0}},
        {"capsule ray",
         [](SceneObject&, Collider& c) { c.SetCapsule(0.3f, 1.6f); },
         {3, 0, 0},
         {-1, 0, 0},
         0.0f,
         2.7f,
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = scene.CreateObject(c.name);
        Collider& col = o.AddComponent<Collider>();
        c.make(o, col);
        // The collider must have joined the world before it can be queried.
        scene.FlushCreated();
        // The edge and corner directions are not unit length, and the contact point check below
        // multiplies the direction by the distance.
        const Vec3 dir = glm::normalize(c.dir);
        RaycastHit hit;
        bool found;
        if (c.radius > 0.0f) {
            std::vector<RaycastHit> hits;
            Physics::SphereCastAll(scene, c.from, c.radius, dir, 10.0f, hits);
            found = !hits.empty();
            // Hits come in distance order, so the first is the nearest.
            if (found) hit = hits[0];
        } else {
            found = Physics::Raycast(scene, c.from, dir, 10.0f, hit);
        }
        // Ending here on a mismatch also keeps the empty normals of the no-hit cases from being
        // normalised below.
        ASSERT_EQ(found, c.distance >= 0.0f);
        if (found) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            // The dot product of two unit vectors within 1e-4 of 1 allows an angle of about 0.8
            // degrees.
            EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(c.normal)), 1.0f, 1e-4f);
            // The point is on the surface, one radius from the centre at contact.
            EXPECT_NEAR(glm::distance(hit.point, c.from + dir * hit.distance), c.radius, 1e-4f);
        }
        // The cases share the origin, so an object left behind would be in the way of the next
        // sweep.
        scene.Destroy(o);
        Step(kStep);
    }
}

// The exact box sweep against Bullet's general one on the same box given as a hull, over
// random sweeps. The hull is rounded by a small margin and Bullet's sweep stops a little
// early, so the hull's answer must lie between the exact ones for a slightly bigger and a
// slightly smaller sphere.
TEST_F(SweepTest, BoxSweepAgreesWithBulletsHullSweep) {
    SceneObject& box = CreateBox(Vec3(0.0f), Vec3(1.0f, 0.6f, 2.0f), false, "Box");
    box.SetRotation(math::Euler(10.0f, 30.0f, 0.0f));
    SceneObject& hull = scene.CreateObject("Hull");
    // Starts lie within 3 of the centre on each axis and sweeps are 6 long, so 50 keeps either
    // shape out of the other's sweeps.
    const Vec3 away(50.0f, 0.0f, 0.0f);
    hull.SetPositionAndRotation(away, box.Rotation());
    std::vector<Vec3> corners;
    // The three low bits of i choose the signs of x, y and z: i = 5 gives (0.5, -0.3, 1.0). The
    // values are half the box's size.
    for (int i = 0; i < 8; ++i)
        corners.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.3f : -0.3f, i & 4 ? 1.0f : -1.0f));
    hull.AddComponent<Collider>().SetConvex(corners);
    scene.FlushCreated();
    // The box was turned after CreateBox had flushed it, so a step is needed to bring its rotation
    // into the physics world.
    Step(kStep);

    // How much the exact sphere is grown and shrunk. It must stay below the smallest radius used,
    // 0.1, or the smaller sphere would have none left.
    constexpr float kBand = 0.03f;
    // A fixed seed repeats the same sweeps on each run, so the traced index leads back to a
    // failing one.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int hitsSeen = 0, startsSeen = 0;
    std::vector<RaycastHit> viaHull, bigger, smaller;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        const Vec3 from = Vec3(u(rng), u(rng), u(rng)) * 3.0f;
        // Aiming at a random point within 1.2 of the centre on each axis makes many sweeps hit and
        // still lets some pass by.
        const Vec3 dir = glm::normalize(Vec3(u(rng), u(rng), u(rng)) * 1.2f - from);
        const float radius = 0.1f + 0.25f * (u(rng) + 1.0f);
        Physics::SphereCastAll(scene, from + away, radius, dir, 6.0f, viaHull, true);
        Physics::SphereCastAll(scene, from, radius + kBand, dir, 6.0f, bigger, true);
        Physics::SphereCastAll(scene, from, radius - kBand, dir, 6.0f, smaller, true);
        if (viaHull.empty()) {
            // If the hull is missed, the smaller sphere must miss too. The bigger one may do
            // either.
            EXPECT_TRUE(smaller.empty());
            continue;
        }
        ++hitsSeen;
        // An overlap at the start is reported at exactly 0, so comparing for equality is enough.
        startsSeen += viaHull[0].distance == 0.0f;
        ASSERT_FALSE(bigger.empty());
        // A bigger sphere touches sooner, so its distance is the lower bound and the smaller
        // sphere's the upper.
        EXPECT_GE(viaHull[0].distance, bigger[0].distance - 1e-3f);
        // In a grazing hit the smaller sphere can pass by, which leaves no upper bound to check.
        if (!smaller.empty()) {
            EXPECT_LE(viaHull[0].distance, smaller[0].distance + 1e-3f);
        }
    }
    // Without these counts the test could pass with hardly any sweep hitting or starting in the
    // shape.
    EXPECT_GT(hitsSeen, 100);
    EXPECT_GT(startsSeen, 5);
}

}   // namespace
}   // namespace br::test
