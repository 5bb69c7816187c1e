#include <cmath>

#include <gmock/gmock.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace br::test {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RayReachesOnlyFloorsWithinItsLength) {
    SceneObject& floor = CreateFloor(0.0f);
    struct Case {
        float height;   // of the racer's position above the floor
        bool finds;
    };
    // The ground probe: from 0.25 above the racer, 1.25 down, so it reaches 1 below the racer.
    const Case cases[] = {{0.0f, true}, {0.5f, true}, {0.9f, true}, {0.99f, true}, {1.01f, false}, {1.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        RaycastHit hit;
        const Vec3 origin(1.0f, c.height + 0.25f, 2.0f);
        ASSERT_EQ(RayDown(origin, 1.25f, hit), c.finds);
        if (!c.finds) continue;
        EXPECT_EQ(hit.collider, &ColliderOf(floor));
        EXPECT_EQ(hit.object, &floor);
        EXPECT_TRUE(hit.object->CompareTag("Ground"));
        EXPECT_NEAR(hit.distance, c.height + 0.25f, 1e-3f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.point.x, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    }
    // Plain form: a floor 0.9 below a ray of length 1 is found, 1.1 below is not.
    RaycastHit hit;
    EXPECT_TRUE(RayDown(Vec3(0.0f, 0.9f, 0.0f), 1.0f, hit));
    EXPECT_FALSE(RayDown(Vec3(0.0f, 1.1f, 0.0f), 1.0f, hit));
}

TEST_F(QueryTest, RayDegenerateInputsFindNothing) {
    CreateFloor(0.0f);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(scene, Vec3(0, 1, 0), Vec3(0.0f), 5.0f, hit));
    EXPECT_FALSE(Physics::Raycast(scene, Vec3(0, 1, 0), Vec3(0, -1, 0), 0.0f, hit));
    EXPECT_FALSE(Physics::Raycast(scene, Vec3(0, 1, 0), Vec3(0, -1, 0), -3.0f, hit));
    // A direction need not be unit length; an endless ray is cut, not broken.
    EXPECT_TRUE(Physics::Raycast(scene, Vec3(0, 1, 0), Vec3(0, -7, 0), INFINITY, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    // A scene without physics has no hits.
    Scene empty;
    EXPECT_FALSE(Physics::Raycast(empty, Vec3(0, 1, 0), Vec3(0, -1, 0), 5.0f, hit));
    std::vector<RaycastHit> hits(3);
    EXPECT_EQ(Physics::SphereCastAll(empty, Vec3(0.0f), 0.2f, Vec3(0, 0, 1), 1.0f, hits), 0);
    EXPECT_TRUE(hits.empty());
}

TEST_F(QueryTest, RayIgnoresTheGivenColliderAndSeesTriggers) {
    SceneObject& floor = CreateFloor(0.0f);
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.5f, 0.0f));
    SceneObject& trigger = CreateBox(Vec3(3.0f, 0.5f, 0.0f), Vec3(1.0f), true, "Brick");
    RaycastHit hit;
    // From above the racer, the capsule is hit first unless it is ignored.
    ASSERT_TRUE(RayDown(Vec3(0.0f, 3.0f, 0.0f), 5.0f, hit));
    EXPECT_EQ(hit.object, &racer);
    ASSERT_TRUE(RayDown(Vec3(0.0f, 3.0f, 0.0f), 5.0f, hit, &ColliderOf(racer)));
    EXPECT_EQ(hit.object, &floor);
    // The racer's own probe starts inside its capsule.
    ASSERT_TRUE(RayDown(racer.Position() + Vec3(0, 0.25f, 0), 1.25f, hit, &ColliderOf(racer)));
    EXPECT_EQ(hit.object, &floor);
    ASSERT_TRUE(RayDown(Vec3(3.0f, 3.0f, 0.0f), 5.0f, hit));
    EXPECT_EQ(hit.object, &trigger);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
}

TEST_F(QueryTest, SphereSweepListsEveryColliderInDistanceOrder) {
    // Along +Z from the origin: a box overlapping the start, then a solid, a trigger and a
    // trigger sphere; one more beyond reach and one beside the path.
    CreateBox(Vec3(0.0f, 0.0f, 0.1f), Vec3(0.2f), false, "AtStart");
    CreateBox(Vec3(0.0f, 0.0f, 2.0f), Vec3(1.0f), true, "Trigger2");   // near face z = 1.5
    CreateBox(Vec3(0.0f, 0.0f, 1.0f), Vec3(0.5f), false, "Solid1");    // near face z = 0.75
    CreateSphere(Vec3(0.1f, 0.0f, 3.0f), 0.25f, true, "Sphere3");
    CreateBox(Vec3(0.0f, 0.0f, 9.0f), Vec3(1.0f), false, "Beyond");
    CreateBox(Vec3(2.0f, 0.0f, 1.0f), Vec3(1.0f), false, "Beside");

    struct Case {
        bool includeStart;
        std::vector<std::string> names;
        std::vector<float> distances;
    };
    const Case cases[] = {
        {false, {"Solid1", "Trigger2", "Sphere3"}, {0.55f, 1.3f, 2.55f}},
        {true, {"AtStart", "Solid1", "Trigger2", "Sphere3"}, {0.0f, 0.55f, 1.3f, 2.55f}},
    };
    std::vector<RaycastHit> hits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.includeStart);
        const int n = Physics::SphereCastAll(scene, Vec3(0.0f), 0.2f, Vec3(0, 0, 2), 4.0f, hits, c.includeStart);
        ASSERT_EQ(n, static_cast<int>(c.names.size()));
        ASSERT_EQ(hits.size(), c.names.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].object->Name(), c.names[i]);
            EXPECT_EQ(hits[i].collider, hits[i].object->GetComponent<Collider>());
            // The sphere's centre travels this far before touching (sphere 3 is off-axis).
            EXPECT_NEAR(hits[i].distance, c.distances[i], i + 1 == hits.size() ? 0.02f : 2e-3f) << c.names[i];
        }
        if (c.includeStart) {
            EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-5f);
        }
        EXPECT_NEAR(hits[c.includeStart ? 1 : 0].point.z, 0.75f, 2e-3f);
    }
    // Skipping a collider, and a short sweep that reaches only the first.
    SceneObject* solid = scene.FindObject("Solid1");
    Physics::SphereCastAll(scene, Vec3(0.0f), 0.2f, Vec3(0, 0, 1), 4.0f, hits, false, &ColliderOf(*solid));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].object->Name(), "Trigger2");
    Physics::SphereCastAll(scene, Vec3(0.0f), 0.2f, Vec3(0, 0, 1), 0.6f, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, solid);
    // A sweep that does not move still reports what it overlaps, when asked.
    EXPECT_EQ(Physics::SphereCastAll(scene, Vec3(0.0f), 0.2f, Vec3(0, 0, 1), 0.0f, hits, true), 1);
    EXPECT_EQ(Physics::SphereCastAll(scene, Vec3(0.0f), 0.2f, Vec3(0, 0, 1), 0.0f, hits, false), 0);
}

TEST_F(QueryTest, SphereSweepAlongAFloorLeavesItOutUnlessStartOverlapsAreWanted) {
    // The racers' forward probe runs at foot height: the floor overlaps it from the start.
    SceneObject& floor = CreateFloor(0.0f);
    CreateBox(Vec3(0.0f, 0.1f, 0.5f), Vec3(0.2f), true, "Brick");   // 0.2 ahead of the sphere
    // Bullet's own sweep reports a box it starts in but not a sphere: both must be handled.
    SceneObject& pickup = CreateSphere(Vec3(0.0f, 0.3f, 0.0f), 0.2f, true, "Pickup");
    std::vector<RaycastHit> hits;
    Physics::SphereCastAll(scene, Vec3(0.0f), 0.2f, Vec3(0, 0, 1), 0.3f, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object->Name(), "Brick");
    EXPECT_NEAR(hits[0].distance, 0.2f, 2e-3f);
    Physics::SphereCastAll(scene, Vec3(0.0f), 0.2f, Vec3(0, 0, 1), 0.3f, hits, true);
    ASSERT_EQ(hits.size(), 3u);
    const std::vector<SceneObject*> first = {hits[0].object, hits[1].object};
    EXPECT_THAT(first, ::testing::UnorderedElementsAre(&floor, &pickup));
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].distance, 0.0f);
    EXPECT_EQ(hits[2].object->Name(), "Brick");
}

TEST_F(QueryTest, SphereSweepHitsMeshesOncePerCollider) {
    CreateRamp(1.0f, 4.0f, 2.0f);
    std::vector<RaycastHit> hits;
    // Along the ramp's foot: many triangles touched, one hit.
    Physics::SphereCastAll(scene, Vec3(0.0f, 0.3f, 0.0f), 0.2f, Vec3(1, 0, 0), 6.0f, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object->Name(), "Ramp");
    // The slope at height 0.3 is 0.6 past the foot; the sphere touches it a little before.
    EXPECT_GT(hits[0].distance, 1.0f);
    EXPECT_LT(hits[0].distance, 1.6f);
    // Starting on the slope: left out, or first at distance 0 when asked.
    const Vec3 onSlope(3.0f, 0.9f, 0.0f);   // the slope is at height 1 there
    EXPECT_EQ(Physics::SphereCastAll(scene, onSlope, 0.2f, Vec3(1, 0, 0), 0.3f, hits), 0);
    ASSERT_EQ(Physics::SphereCastAll(scene, onSlope, 0.2f, Vec3(1, 0, 0), 0.3f, hits, true), 1);
    EXPECT_EQ(hits[0].distance, 0.0f);
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere(scene, onSlope, 0.2f, found), 1);
    EXPECT_EQ(Physics::OverlapSphere(scene, onSlope + Vec3(0, 0.5f, 0), 0.2f, found), 0);
}

TEST_F(QueryTest, OverlapSphereFindsTouchingColliders) {
    CreateFloor(0.0f);
    CreateBox(Vec3(0.5f, 0.5f, 0.0f), Vec3(0.4f), true, "Near");
    CreateBox(Vec3(3.0f, 0.5f, 0.0f), Vec3(0.4f), true, "Far");
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere(scene, Vec3(0.0f, 0.5f, 0.0f), 0.4f, found), 1);
    EXPECT_EQ(found[0]->Object().Name(), "Near");
    EXPECT_EQ(Physics::OverlapSphere(scene, Vec3(0.0f, 0.3f, 0.0f), 0.4f, found), 2);   // and the floor
}

// Every way an object or its collider leaves the world takes it out of queries at once.
TEST_F(QueryTest, HiddenDisabledOrDestroyedCollidersLeaveQueriesAtOnce) {
    CreateFloor(-5.0f);
    enum class How { HideObject, HideParent, DisableCollider, DestroyObject, RemoveCollider };
    const How ways[] = {How::HideObject, How::HideParent, How::DisableCollider, How::DestroyObject,
                        How::RemoveCollider};
    for (How how : ways) {
        SCOPED_TRACE(static_cast<int>(how));
        SceneObject& parent = scene.CreateObject("Gate parent");
        SceneObject& gate = CreateBox(Vec3(0.0f), Vec3(1.0f), false, "Gate", &parent);
        RaycastHit hit;
        ASSERT_TRUE(RayDown(Vec3(0, 3, 0), 10.0f, hit));
        ASSERT_EQ(hit.object, &gate);
        switch (how) {
        case How::HideObject: gate.SetActive(false); break;
        case How::HideParent: parent.SetActive(false); break;
        case How::DisableCollider: ColliderOf(gate).SetEnabled(false); break;
        case How::DestroyObject: scene.Destroy(gate); break;
        case How::RemoveCollider: gate.RemoveComponent(ColliderOf(gate)); break;
        }
        ASSERT_TRUE(RayDown(Vec3(0, 3, 0), 10.0f, hit));
        EXPECT_NE(hit.object, &gate);
        EXPECT_EQ(hit.object->Name(), "Floor");
        // Shown again, it is back (hidden and disabled ones only).
        if (how == How::HideObject) gate.SetActive(true);
        if (how == How::HideParent) parent.SetActive(true);
        if (how == How::DisableCollider) ColliderOf(gate).SetEnabled(true);
        if (how == How::HideObject || how == How::HideParent || how == How::DisableCollider) {
            ASSERT_TRUE(RayDown(Vec3(0, 3, 0), 10.0f, hit));
            EXPECT_EQ(hit.object, &gate);
        }
        Step(kStep);
        scene.Destroy(parent);
        Step(kStep);
    }
}

// A body added to an object waits for the scene's next batch of new components; a collider
// reshaped meanwhile waits for it, but queries still see the collider, whether the body then
// joins or is removed before it ever does.
TEST_F(QueryTest, AColliderWaitingForANewBodyIsSeenByQueries) {
    for (bool bodyRemoved : {false, true}) {
        SCOPED_TRACE(bodyRemoved);
        SceneObject& crate = CreateBox(Vec3(0.0f), Vec3(1.0f), false, "Crate");
        Rigidbody& rb = crate.AddComponent<Rigidbody>();
        rb.SetKinematic(true);
        ColliderOf(crate).SetBox(Vec3(2.0f));
        if (bodyRemoved) crate.RemoveComponent(rb);
        RaycastHit hit;
        ASSERT_TRUE(RayDown(Vec3(0.8f, 3.0f, 0.0f), 10.0f, hit));
        EXPECT_EQ(hit.object, &crate);
        EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
        EXPECT_TRUE(ColliderOf(crate).InWorld());
        scene.FlushCreated();
        EXPECT_EQ(ColliderOf(crate).AttachedBody(), bodyRemoved ? nullptr : &rb);
        Step(kStep);
        ASSERT_TRUE(RayDown(Vec3(0.8f, 3.0f, 0.0f), 10.0f, hit));
        EXPECT_EQ(hit.object, &crate);
        scene.Destroy(crate);
        Step(kStep);
    }
}

TEST_F(QueryTest, CollidersFollowTheirObjectsAndAncestors) {
    SceneObject& level = scene.CreateObject("Level copy");
    SceneObject& point = scene.CreateObject("Brick point", &level);
    point.SetLocalPosition(Vec3(5.0f, 0.0f, 0.0f));
    SceneObject& brick = CreateBox(Vec3(0.0f), Vec3(0.5f), true, "Brick");
    AddBody(brick, /*kinematic=*/true);
    SceneObject& wall = CreateBox(Vec3(0.0f), Vec3(1.0f), false, "Wall", &level);

    auto hitAt = [&](Vec3 from) -> SceneObject* {
        RaycastHit hit;
        return RayDown(from + Vec3(0, 5, 0), 10.0f, hit) ? hit.object : nullptr;
    };
    // A pooled brick re-parented under a point takes the point's place.
    brick.SetParent(&point, false);
    brick.SetLocalPosition(Vec3(0.0f));
    Step(kStep);
    EXPECT_EQ(hitAt(Vec3(5, 0, 0)), &brick);
    EXPECT_EQ(hitAt(Vec3(0, 0, 0)), &wall);

    // Moving and turning the level copy carries both along.
    level.SetPositionAndRotation(Vec3(0.0f, 0.0f, 10.0f), math::Euler(0.0f, 90.0f, 0.0f));
    Step(kStep);
    EXPECT_EQ(hitAt(Vec3(0, 0, 10)), &wall);
    EXPECT_EQ(hitAt(Vec3(0, 0, 5)), &brick);   // +X turned by 90 degrees about Y points to -Z
    EXPECT_EQ(hitAt(Vec3(5, 0, 0)), nullptr);

    // Between steps a move is seen once transforms are synchronised.
    level.SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    scene.GetSystem<PhysicsWorld>()->SyncTransforms();
    EXPECT_EQ(hitAt(Vec3(0, 0, -10)), &wall);
}

TEST_F(QueryTest, ShapesTakeTheObjectsScale) {
    SceneObject& parent = scene.CreateObject("Scaled parent");
    parent.SetLocalScale(Vec3(2.0f, 1.0f, 1.0f));
    SceneObject& box = CreateBox(Vec3(0.0f), Vec3(1.0f), false, "Box", &parent);
    box.SetLocalScale(Vec3(1.0f, 3.0f, 1.0f));
    Step(kStep);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene, Vec3(5, 0, 0), Vec3(-1, 0, 0), 10.0f, hit));
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-3f);   // half of 1 x 2
    ASSERT_TRUE(RayDown(Vec3(0, 5, 0), 10.0f, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);   // half of 1 x 3
    // Changing the scale later reshapes it.
    parent.SetLocalScale(Vec3(4.0f, 1.0f, 1.0f));
    Step(kStep);
    ASSERT_TRUE(Physics::Raycast(scene, Vec3(5, 0, 0), Vec3(-1, 0, 0), 10.0f, hit));
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);
}

}   // namespace
}   // namespace br::test
