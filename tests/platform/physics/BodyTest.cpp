#include <algorithm>
#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

namespace br::test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FallsUnderGravityAndComesToRestOnTheFloor) {
    CreateFloor(0.0f);
    SceneObject& ball = CreateSphere(Vec3(0.0f, 3.0f, 0.0f), 0.5f);
    Rigidbody& rb = AddBody(ball);
    Step(0.3f);
    // Free fall: 3 - g t^2 / 2 at t = 0.3 (the integrator is a step ahead at most).
    EXPECT_NEAR(ball.Position().y, 3.0f - 0.5f * 9.81f * 0.09f, 0.06f);
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 0.3f, 0.2f);
    Step(2.0f);
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(glm::length(rb.Velocity()), 0.0f, 0.05f);
}

TEST_F(BodyTest, RacerRestsOnTheFloorWithoutJitter) {
    CreateFloor(0.0f);
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.2f, 0.0f));
    Step(1.0f);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 100; ++i) {
        Step(kStep);
        low = std::min(low, racer.Position().y);
        high = std::max(high, racer.Position().y);
    }
    // The capsule's bottom is the object's position, so it stands on the floor's top.
    EXPECT_NEAR(low, 0.0f, 0.01f);
    EXPECT_LT(high - low, 1e-3f);
    EXPECT_TRUE(math::RotationsEqual(racer.Rotation(), math::kIdentity));
}

TEST_F(BodyTest, ShapeGivenOrChangedAfterTheBodyEntersTheWorld) {
    CreateFloor(0.0f);
    SceneObject& o = scene.CreateObject("Late");
    o.SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    Collider& c = o.AddComponent<Collider>();
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    scene.FlushCreated();
    EXPECT_FALSE(c.InWorld());
    c.SetSphere(0.25f);   // before it touches the floor
    EXPECT_EQ(c.AttachedBody(), &rb);
    Step(1.5f);
    EXPECT_NEAR(o.Position().y, 0.25f, 0.01f);
    c.SetBox(Vec3(1.0f), Vec3(0.0f, 0.5f, 0.0f));   // now it stands on its box, centre raised
    Step(1.5f);
    EXPECT_NEAR(o.Position().y, 0.0f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(RayDown(Vec3(0.3f, 3.0f, 0.3f), 5.0f, hit));
    EXPECT_EQ(hit.object, &o);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.01f);
    // A shape that cannot be built takes it out; a good one brings it back on its body.
    c.SetConvex({});
    EXPECT_FALSE(c.InWorld());
    c.SetSphere(0.25f);
    EXPECT_TRUE(c.InWorld());
    EXPECT_EQ(c.AttachedBody(), &rb);
    Step(0.5f);
    EXPECT_NEAR(o.Position().y, 0.25f, 0.01f);
}

TEST_F(BodyTest, GravityCanBeTurnedOffPerBodyAndChangedForTheWorld) {
    SceneObject& a = CreateSphere(Vec3(0.0f, 5.0f, 0.0f), 0.2f, false, "Floating");
    AddBody(a).useGravity = false;
    SceneObject& b = CreateSphere(Vec3(3.0f, 5.0f, 0.0f), 0.2f, false, "Sideways");
    AddBody(b);
    scene.GetSystem<PhysicsWorld>()->SetGravity(Vec3(2.0f, 0.0f, 0.0f));
    Step(1.0f);
    EXPECT_NEAR(a.Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(a.Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(b.Position().x, 3.0f + 1.0f, 0.05f);   // a t^2 / 2
}

TEST_F(BodyTest, KinematicBodyIgnoresGravityAndArrivesWhereMoved) {
    SceneObject& platform = CreateBox(Vec3(0.0f, 2.0f, 0.0f), Vec3(2.0f, 0.2f, 2.0f), false, "Platform");
    Rigidbody& rb = AddBody(platform, /*kinematic=*/true);
    Step(0.5f);
    EXPECT_EQ(platform.Position(), Vec3(0.0f, 2.0f, 0.0f));
    rb.MovePosition(Vec3(1.0f, 2.5f, 0.0f));
    EXPECT_EQ(platform.Position(), Vec3(0.0f, 2.0f, 0.0f));   // not before the step
    Step(kStep);
    EXPECT_NEAR(platform.Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(platform.Position().y, 2.5f, 1e-5f);
    // Its velocity is what carried it there; it stops when no longer moved.
    EXPECT_NEAR(rb.Velocity().x, 1.0f / kStep, 0.5f);
    Step(kStep);
    EXPECT_NEAR(glm::length(rb.Velocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(platform.Position().x, 1.0f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(RayDown(Vec3(1.0f, 5.0f, 0.0f), 10.0f, hit));
    EXPECT_NEAR(hit.point.y, 2.6f, 1e-3f);
}

TEST_F(BodyTest, KinematicMoveOfAPlatformCarriesADynamicBoxUp) {
    SceneObject& platform = CreateBox(Vec3(0.0f, 0.0f, 0.0f), Vec3(4.0f, 0.2f, 4.0f), false, "Lift");
    Rigidbody& lift = AddBody(platform, true);
    SceneObject& box = CreateBox(Vec3(0.0f, 0.35f, 0.0f), Vec3(0.5f), false, "Crate");
    AddBody(box);
    Step(0.5f);
    for (int i = 1; i <= 50; ++i) {
        lift.MovePosition(Vec3(0.0f, 0.02f * i, 0.0f));
        Step(kStep);
    }
    EXPECT_NEAR(platform.Position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(box.Position().y, 1.35f, 0.05f);
}

TEST_F(BodyTest, KinematicFlagSwitchesAtRunTime) {
    CreateFloor(-10.0f);
    SceneObject& ball = CreateSphere(Vec3(0.0f, 5.0f, 0.0f), 0.3f);
    Rigidbody& rb = AddBody(ball);
    Step(0.2f);
    const float y = ball.Position().y;
    EXPECT_LT(y, 5.0f);
    rb.SetKinematic(true);
    Step(0.5f);
    EXPECT_EQ(ball.Position().y, y);
    // Moved by its object while kinematic (a scripted jump), then let go where it was put.
    ball.SetPosition(Vec3(2.0f, 6.0f, 0.0f));
    Step(kStep);
    EXPECT_EQ(ball.Position(), Vec3(2.0f, 6.0f, 0.0f));
    rb.SetKinematic(false);
    Step(0.2f);
    EXPECT_LT(ball.Position().y, 6.0f - 0.1f);
    EXPECT_NEAR(ball.Position().x, 2.0f, 1e-4f);
}

TEST_F(BodyTest, MovePositionDrivesADynamicBodyAndKeepsItsFall) {
    CreateFloor(0.0f);
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.0f, 0.0f));
    Rigidbody& rb = BodyOf(racer);
    Step(0.2f);
    const float speed = 4.75f;
    for (int i = 0; i < 50; ++i) {
        rb.MovePosition(racer.Position() + Vec3(0.0f, 0.0f, speed * kStep));
        Step(kStep);
    }
    // Friction against the floor does not eat into the commanded distance.
    EXPECT_NEAR(racer.Position().z, speed * 1.0f, 0.01f);
    EXPECT_NEAR(racer.Position().y, 0.0f, 0.01f);
    // Its own velocity is untouched by the drive.
    EXPECT_NEAR(rb.Velocity().z, 0.0f, 1e-4f);
    // Walking off the edge it falls as a free body would.
    racer.SetPosition(Vec3(0.0f, 0.0f, 9.5f));
    for (int i = 0; i < 25; ++i) {
        rb.MovePosition(racer.Position() + Vec3(0.0f, 0.0f, speed * kStep));
        Step(kStep);
    }
    EXPECT_LT(racer.Position().y, -0.5f);
    EXPECT_LT(rb.Velocity().y, -2.0f);
}

TEST_F(BodyTest, TeleportAfterMovePositionKeepsTheMove) {
    // The player's height lock on bridges: move, then pin the height of that move, in one step.
    CreateFloor(0.0f);
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.0f, 0.0f));
    Rigidbody& rb = BodyOf(racer);
    for (int i = 0; i < 10; ++i) {
        const Vec3 p = racer.Position();
        rb.MovePosition(Vec3(p.x, 0.5f, p.z + 0.1f));
        rb.SetVelocity(Vec3(0.0f));
        rb.SetPosition(Vec3(p.x, 0.5f, p.z));
        Step(kStep);
    }
    EXPECT_NEAR(racer.Position().z, 1.0f, 1e-3f);
    EXPECT_NEAR(racer.Position().y, 0.5f, 0.01f);   // less one step of gravity
}

TEST_F(BodyTest, MovePositionIntoTheFloorIsStoppedWithoutGainingSpeed) {
    // A drive the floor takes away must not stay in the body's velocity: step after step it
    // would add up and carry the body through.
    CreateFloor(0.0f);
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.0f, 0.0f));
    Rigidbody& rb = BodyOf(racer);
    Step(0.2f);
    for (int i = 0; i < 50; ++i) {
        rb.MovePosition(racer.Position() + Vec3(0.0f, -0.5f, 0.05f));
        Step(kStep);
    }
    EXPECT_NEAR(racer.Position().y, 0.0f, 0.05f);
    EXPECT_NEAR(racer.Position().z, 2.5f, 0.05f);
    EXPECT_LT(glm::length(rb.Velocity()), 0.5f);
    // Nor when nothing is in the way: each step goes exactly where it was sent.
    rb.useGravity = false;
    rb.SetPosition(Vec3(30.0f, 0.0f, 0.0f));
    for (int i = 1; i <= 10; ++i) {
        rb.MovePosition(racer.Position() + Vec3(0.0f, -0.1f, 0.0f));
        Step(kStep);
        ASSERT_NEAR(racer.Position().y, -0.1f * i, 1e-4f) << i;
    }
    EXPECT_NEAR(rb.Velocity().y, 0.0f, 1e-4f);
}

TEST_F(BodyTest, MovePositionIntoARampLiftsTheBodyOntoIt) {
    CreateFloor(0.0f);
    // 2 high over 5: about 22 degrees.
    CreateRamp(1.0f, 5.0f, 2.0f);
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.0f, 0.0f));
    Rigidbody& rb = BodyOf(racer);
    Step(0.2f);
    const float speed = 4.75f;
    float lastY = 0.0f;
    for (int i = 0; i < 60 && racer.Position().x < 5.0f; ++i) {
        rb.MovePosition(racer.Position() + Vec3(speed * kStep, 0.0f, 0.0f));
        Step(kStep);
        lastY = racer.Position().y;
    }
    const float x = racer.Position().x;
    ASSERT_GT(x, 4.0f) << "stuck at the foot of the ramp";
    // On the slope at x the surface is at (x - 1) * 0.4; the capsule stands on it.
    EXPECT_NEAR(lastY, (x - 1.0f) * 0.4f, 0.15f);
    // Once stopped it does not hop up from the climb.
    Step(0.5f);
    EXPECT_LT(racer.Position().y, lastY + 0.02f);
}

TEST_F(BodyTest, MovePositionIntoAWallIsBlocked) {
    CreateFloor(0.0f);
    CreateBox(Vec3(0.0f, 1.0f, 2.0f), Vec3(4.0f, 2.0f, 0.5f), false, "Wall");   // near face z = 1.75
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.0f, 0.0f));
    Rigidbody& rb = BodyOf(racer);
    for (int i = 0; i < 100; ++i) {
        rb.MovePosition(racer.Position() + Vec3(0.0f, 0.0f, 0.1f));
        Step(kStep);
    }
    EXPECT_NEAR(racer.Position().z, 1.75f - 0.3f, 0.05f);
    EXPECT_NEAR(racer.Position().y, 0.0f, 0.02f);
}

TEST_F(BodyTest, FrozenRotationKeepsTheObjectsTurnAndTeleportsFollowTheObject) {
    CreateFloor(0.0f);
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.0f, 0.0f));
    Rigidbody& rb = BodyOf(racer);
    // The game turns racers itself; pushes never spin them.
    const Quat facing = math::Euler(0.0f, 30.0f, 0.0f);
    racer.SetRotation(facing);
    rb.SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
    Step(0.5f);
    EXPECT_TRUE(math::RotationsEqual(racer.Rotation(), facing));
    // An object moved by something else (a navigation agent) takes its body along.
    racer.SetPosition(Vec3(-4.0f, 0.0f, 4.0f));
    Step(kStep);
    EXPECT_NEAR(racer.Position().x, -4.0f, 0.1f);
    EXPECT_NEAR(racer.Position().z, 4.0f, 1e-3f);
    rb.SetPosition(Vec3(6.0f, 0.0f, 0.0f));
    RaycastHit hit;
    ASSERT_TRUE(RayDown(Vec3(6.0f, 5.0f, 0.0f), 10.0f, hit));   // seen at once
    EXPECT_EQ(hit.object, &racer);
}

TEST_F(BodyTest, ChildCollidersRideWithTheirBodyWithoutTouchingIt) {
    CreateFloor(0.0f);
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.0f, 0.0f));
    SceneObject& sensor = scene.CreateObject("Sensor", &racer);
    sensor.SetLocalPosition(Vec3(0.0f, 1.6f, 0.0f));
    Collider& part = sensor.AddComponent<Collider>();
    part.SetSphere(0.5f);   // overlaps its own capsule
    scene.FlushCreated();
    EXPECT_EQ(part.AttachedBody(), &BodyOf(racer));
    EXPECT_EQ(ColliderOf(racer).AttachedBody(), &BodyOf(racer));
    Rigidbody& rb = BodyOf(racer);
    for (int i = 0; i < 50; ++i) {
        rb.MovePosition(racer.Position() + Vec3(0.05f, 0.0f, 0.0f));
        Step(kStep);
    }
    // Its own part does not push the racer around.
    EXPECT_NEAR(racer.Position().y, 0.0f, 0.01f);
    EXPECT_NEAR(racer.Position().x, 2.5f, 0.1f);
    RaycastHit hit;
    ASSERT_TRUE(RayDown(racer.Position() + Vec3(0.0f, 5.0f, 0.0f), 10.0f, hit));
    EXPECT_EQ(hit.object, &sensor);
    EXPECT_NEAR(hit.point.y, 2.1f, 1e-3f);
    EXPECT_TRUE(Recorder(racer).collisions.size() <= 1u);   // the floor at most
    // Without the body the part stays behind as scenery.
    rb.SetEnabled(false);
    EXPECT_EQ(part.AttachedBody(), nullptr);
    EXPECT_TRUE(part.InWorld());
}

// Headless races repeat for a seed only if the world does: two identical scenes, stepped
// alike, end bit for bit the same.
TEST(BodyDeterminismTest, IdenticalScenesStepIdentically) {
    auto run = [] {
        Scene scene;
        scene.FinishAssembly();
        SceneObject& floor = scene.CreateObject("Floor");
        floor.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        floor.AddComponent<Collider>().SetBox(Vec3(20.0f, 1.0f, 20.0f));
        std::vector<SceneObject*> moving;
        for (int i = 0; i < 12; ++i) {
            SceneObject& b = scene.CreateObject("Brick");
            b.SetPositionAndRotation(Vec3(0.1f * (i % 3), 0.3f + 0.25f * i, 0.05f * (i % 2)),
                                     math::Euler(0.0f, 17.0f * i, 0.0f));
            b.AddComponent<Collider>().SetBox(Vec3(0.4f, 0.2f, 0.25f));
            b.AddComponent<Rigidbody>();
            moving.push_back(&b);
        }
        SceneObject& racer = scene.CreateObject("Racer");
        racer.SetPosition(Vec3(-3.0f, 0.0f, 0.0f));
        racer.AddComponent<Collider>().SetCapsule(0.3f, 1.6f, Vec3(0.0f, 0.8f, 0.0f));
        Rigidbody& rb = racer.AddComponent<Rigidbody>();
        rb.freezeRotation = true;
        moving.push_back(&racer);
        scene.FlushCreated();
        for (int i = 0; i < 150; ++i) {
            rb.MovePosition(racer.Position() + Vec3(0.05f, 0.0f, 0.002f * i));
            scene.Tick(0.02f);
        }
        std::vector<float> state;
        for (SceneObject* o : moving) {
            const Vec3 p = o->Position();
            const Quat q = o->Rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return state;
    };
    const std::vector<float> first = run();
    EXPECT_EQ(first, run());
}

}   // namespace
}   // namespace br::test
