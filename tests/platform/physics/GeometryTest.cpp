/*
 * Checks the geometry a collider reports about itself and the shape it takes into the physics
 * world. World triangles come back as index triples into a vertex list, and the tests recover each
 * facing from the winding with a cross product. Triangles and bounds are asked of the collider
 * directly, in places before the scene has been flushed. Rays cast downwards then show what the
 * world holds, which needs FlushCreated or an activation first.
 */
#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

namespace br::test {
namespace {

using GeometryTest = PhysicsTest;

// The surface a navigation mesh is built from: closed, facing out, in world space.
TEST_F(GeometryTest, WorldTrianglesCoverEachShapeFacingOutward) {
    struct Case {
        const char* name;
        std::function<void(Collider&)> shape;
        std::size_t triangles;   // 0: any number
        Vec3 localCenter;        // a point inside, for the facing check
    };
    const Case cases[] = {
        {"box", [](Collider& c) { c.SetBox(Vec3(1.0f, 2.0f, 3.0f), Vec3(0.5f, 0.0f, 0.0f)); }, 12, Vec3(0.5f, 0, 0)},
        {"sphere", [](Collider& c) { c.SetSphere(0.5f); }, 0, Vec3(0.0f)},
        {"capsule", [](Collider& c) { c.SetCapsule(0.3f, 1.6f, Vec3(0, 0.8f, 0)); }, 0, Vec3(0, 0.8f, 0)},
        {"convex",
         [](Collider& c) {
             // Eight corners of a cube with side 2, plus its centre. A triangle using the centre
             // would contain the inside point, so its facing product below would be about 0 and
             // fail.
             c.SetConvex({{-1, -1, -1},
                          {1, -1, -1},
                          {-1, 1, -1},
                          {1, 1, -1},
                          {-1, -1, 1},
                          {1, -1, 1},
                          {-1, 1, 1},
                          {1, 1, 1},
                          {0, 0, 0}});
         },
         0, Vec3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = scene.CreateObject(c.name);
        // The turn matters to the facing check: the box's local centre (0.5, 0, 0) doubles to 1
        // along X and then turns to -Z, so the inside point is (10, 2, -4).
        o.SetPositionAndRotation(Vec3(10.0f, 2.0f, -3.0f), math::Euler(0.0f, 90.0f, 0.0f));
        o.SetLocalScale(Vec3(2.0f, 1.0f, 1.0f));
        Collider& col = o.AddComponent<Collider>();
        c.shape(col);
        // One vertex and one triangle are seeded so that the test can tell appending from
        // overwriting.
        std::vector<Vec3> v = {Vec3(99.0f)};   // appended after what is there
        std::vector<int> idx = {0, 0, 0};
        col.GetWorldTriangles(v, idx);
        ASSERT_EQ(idx.size() % 3, 0u);
        // The seeded triangle is taken off the count.
        const std::size_t n = idx.size() / 3 - 1;
        if (c.triangles) {
            EXPECT_EQ(n, c.triangles);
        }
        // No closed solid has fewer than four triangles.
        EXPECT_GE(n, 4u);
        const Vec3 inside = o.TransformPoint(c.localCenter);
        float area = 0.0f;
        // Triangle 0 is the seeded one, so the new ones start at 1.
        for (std::size_t t = 1; t <= n; ++t) {
            const Vec3 a = v.at(idx[3 * t]), b = v.at(idx[3 * t + 1]), d = v.at(idx[3 * t + 2]);
            // Index 0 is the seeded vertex. New indices must be shifted past the vertices already
            // in the list.
            ASSERT_GT(idx[3 * t], 0);
            const Vec3 cross = glm::cross(b - a, d - a);
            area += 0.5f * glm::length(cross);
            // The cross product points to the side the winding faces. For a convex shape it must
            // agree with the direction from an inside point to the triangle's centroid.
            EXPECT_GT(glm::dot(cross, (a + b + d) / 3.0f - inside), 0.0f) << "triangle " << t << " faces in";
        }
        if (c.triangles == 12) {
            // The faces add up to 2 * (4 + 6 + 6) = 32.
            EXPECT_NEAR(area, 2.0f * (2 * 2 + 2 * 3 + 2 * 3), 1e-3f);   // 2 x 2 x 3 after scale
        }
    }
}

TEST_F(GeometryTest, BoxTrianglesLieWhereTheBoxIs) {
    // The floor's centre is at y = 0.5 and its height is 1, so its top is at y = 1.
    SceneObject& floor = CreateFloor(1.0f, Vec3(4.0f, 1.0f, 2.0f));
    std::vector<Vec3> v;
    std::vector<int> idx;
    ColliderOf(floor).GetWorldTriangles(v, idx);
    int up = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 n = glm::normalize(glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]));
        if (n.y > 0.99f) {
            ++up;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[idx[t + k]].y, 1.0f, 1e-5f);
        }
    }
    // The top face is a rectangle, split into two triangles.
    EXPECT_EQ(up, 2);
    // A mirrored object still gives triangles facing out.
    floor.SetLocalScale(Vec3(-1.0f, 1.0f, 1.0f));
    // GetWorldTriangles appends, so without clearing the first set would be counted again.
    v.clear();
    idx.clear();
    ColliderOf(floor).GetWorldTriangles(v, idx);
    up = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3)
        up += glm::normalize(glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]])).y > 0.99f;
    EXPECT_EQ(up, 2);
}

TEST_F(GeometryTest, MeshTrianglesSkipBrokenIndices) {
    SceneObject& o = scene.CreateObject("Arch");
    o.SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    Collider& c = o.AddComponent<Collider>();
    // The second triangle names vertex 7 of 3. It is dropped whole, although its other two indices
    // are valid.
    c.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1, 0, 1, 7});
    scene.FlushCreated();
    std::vector<Vec3> v;
    std::vector<int> idx;
    c.GetWorldTriangles(v, idx);
    EXPECT_EQ(idx, (std::vector<int>{0, 2, 1}));
    // The object stands at y = 1, which lifts local (1, 0, 0) to (1, 1, 0).
    EXPECT_EQ(v[1], Vec3(1.0f, 1.0f, 0.0f));
    RaycastHit hit;
    ASSERT_TRUE(RayDown(Vec3(0.2f, 3.0f, 0.2f), 5.0f, hit));
    EXPECT_EQ(hit.object, &o);
    // A mesh with no usable triangle is simply not in the world.
    c.SetMesh({{0, 0, 0}}, {0, 0, 0});
    // The indices are in range but name one vertex three times, so the triangle has no area. The
    // collider leaves the world within SetMesh, with no flush or step between.
    EXPECT_FALSE(c.InWorld());
    EXPECT_FALSE(RayDown(Vec3(0.2f, 3.0f, 0.2f), 5.0f, hit));
}

TEST_F(GeometryTest, WorldBoundsFollowRotationScaleAndCentre) {
    SceneObject& o = scene.CreateObject("Plank");
    o.SetPositionAndRotation(Vec3(1.0f, 0.0f, 0.0f), math::Euler(0.0f, 90.0f, 0.0f));
    Collider& c = o.AddComponent<Collider>();
    Vec3 lo, hi;
    EXPECT_FALSE(c.WorldBounds(lo, hi));   // no shape yet
    c.SetBox(Vec3(4.0f, 0.2f, 1.0f), Vec3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(c.WorldBounds(lo, hi));   // also before it enters the world
    // Local +X turns to world -Z.
    EXPECT_NEAR(lo.x, 0.5f, 0.01f);
    // The box's depth of 1 now lies along X, around the object's x = 1.
    EXPECT_NEAR(hi.x, 1.5f, 0.01f);
    // The box is 4 long around local x = 1, so it spans -1 to 3, which the turn maps to world z =
    // 1 down to -3.
    EXPECT_NEAR(lo.z, -3.0f, 0.01f);
    EXPECT_NEAR(hi.z, 1.0f, 0.01f);
    scene.FlushCreated();
    ASSERT_TRUE(c.WorldBounds(lo, hi));
    EXPECT_NEAR(hi.z, 1.0f, 0.01f);
}

// A pooled brick: its collider is shaped while hidden and joins the world when shown, maybe
// scaled meanwhile. What joins must have the shape and scale it has then.
TEST_F(GeometryTest, AShapeSetWhileHiddenJoinsTheWorldAtItsScaleThen) {
    struct Case {
        const char* name;
        Vec3 scaleWhenSet;
        Vec3 scaleWhenShown;
        bool reshapeWhileHidden;
    };
    const Case cases[] = {
        {"unchanged", Vec3(1.0f), Vec3(1.0f), false},
        {"grown while hidden", Vec3(1.0f), Vec3(2.0f), false},
        {"shrunk while hidden", Vec3(2.0f), Vec3(1.0f), false},
        {"reshaped while hidden", Vec3(1.0f), Vec3(1.0f), true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bricks of earlier cases stay in the scene, so each case gets its own place, clear of
        // their rays.
        x += 10.0f;
        SceneObject& staging = scene.CreateObject(std::string("Staging ") + c.name);
        // The parent is hidden before the brick exists, so the flush below finds the brick
        // inactive and leaves its collider out of the world.
        staging.SetActive(false);
        SceneObject& brick = scene.CreateObject("Brick", &staging);
        brick.SetPosition(Vec3(x, 0.0f, 0.0f));
        brick.SetLocalScale(c.scaleWhenSet);
        Collider& collider = brick.AddComponent<Collider>();
        collider.SetBox(Vec3(1.0f));
        scene.FlushCreated();
        EXPECT_FALSE(collider.InWorld());
        // The box is 1 high before scaling, so the top is at 0.5, or at 1 for the case grown to
        // scale 2.
        float half = 0.5f * c.scaleWhenShown.y;
        if (c.reshapeWhileHidden) {
            collider.SetBox(Vec3(1.0f, 3.0f, 1.0f));
            // The new box is 3 high and this case keeps scale 1.
            half = 1.5f;
        }
        brick.SetLocalScale(c.scaleWhenShown);
        staging.SetActive(true);
        ASSERT_TRUE(collider.InWorld());
        RaycastHit hit;
        // No step runs after the activation, so the collider must join with its current shape and
        // scale straight away.
        ASSERT_TRUE(RayDown(Vec3(x, 5.0f, 0.0f), 10.0f, hit));
        EXPECT_EQ(hit.object, &brick);
        EXPECT_NEAR(hit.point.y, half, 0.05f);
    }
}

}   // namespace
}   // namespace br::test
