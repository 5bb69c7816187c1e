#include <algorithm>

#include <gmock/gmock.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace br::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ContactTest = PhysicsTest;

TEST_F(ContactTest, CollisionBeginFiresOncePerNewContactOnBothSides) {
    SceneObject& floor = CreateFloor(0.0f);
    floor.AddComponent<ContactRecorder>();
    scene.FlushCreated();
    SceneObject& crate = CreateBox(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f), false, "Crate");
    Rigidbody& rb = AddBody(crate);
    Step(0.6f);
    ASSERT_THAT(Recorder(crate).collisions, ElementsAre("Floor"));
    EXPECT_THAT(Recorder(floor).collisions, ElementsAre("Crate"));
    // Resting on the floor is not a new contact.
    Step(2.0f);
    EXPECT_EQ(Recorder(crate).collisions.size(), 1u);
    EXPECT_EQ(Recorder(floor).collisions.size(), 1u);
    // What each side learns: the other collider, a normal pointing at itself, the speed of impact.
    const Collision& c = Recorder(crate).collisionData[0];
    EXPECT_EQ(c.collider, &ColliderOf(floor));
    EXPECT_EQ(c.other, &floor);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    EXPECT_LT(c.relativeVelocity.y, -2.0f);
    const Collision& f = Recorder(floor).collisionData[0];
    EXPECT_EQ(f.other, &crate);
    EXPECT_NEAR(f.normal.y, -1.0f, 1e-3f);
    EXPECT_GT(f.relativeVelocity.y, 2.0f);
    // Lifted off and dropped again: a second contact.
    rb.SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    Step(1.0f);
    EXPECT_EQ(Recorder(crate).collisions.size(), 2u);
}

TEST_F(ContactTest, RacersTouchingEachOtherAreBothTold) {
    CreateFloor(0.0f);
    SceneObject& a = CreateRacer(Vec3(-1.0f, 0.0f, 0.0f), "A");
    SceneObject& b = CreateRacer(Vec3(1.0f, 0.0f, 0.0f), "B");
    Step(0.2f);
    Recorder(a).collisions.clear();
    Recorder(b).collisions.clear();
    for (int i = 0; i < 30; ++i) {
        BodyOf(a).MovePosition(a.Position() + Vec3(0.05f, 0.0f, 0.0f));
        Step(kStep);
    }
    EXPECT_THAT(Recorder(a).collisions, ElementsAre("B"));
    EXPECT_THAT(Recorder(b).collisions, ElementsAre("A"));
}

TEST_F(ContactTest, ContactsOfABodysPartReachThePartAndTheBody) {
    CreateFloor(0.0f);
    CreateBox(Vec3(0.0f, 1.0f, 2.0f), Vec3(4.0f, 2.0f, 0.5f), false, "Wall");
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.0f, 0.0f));
    SceneObject& fist = CreateBox(Vec3(0.0f), Vec3(0.3f), false, "Fist", &racer);
    fist.SetLocalPosition(Vec3(0.0f, 1.0f, 0.5f));
    fist.AddComponent<ContactRecorder>();
    scene.FlushCreated();
    Step(0.2f);
    Recorder(racer).collisions.clear();
    for (int i = 0; i < 30 && Recorder(fist).collisions.empty(); ++i) {
        BodyOf(racer).MovePosition(racer.Position() + Vec3(0.0f, 0.0f, 0.05f));
        Step(kStep);
    }
    EXPECT_THAT(Recorder(fist).collisions, ElementsAre("Wall"));
    EXPECT_THAT(Recorder(racer).collisions, ElementsAre("Wall"));
}

TEST_F(ContactTest, TriggerBeginFiresForABodyEnteringATrigger) {
    CreateFloor(-20.0f);
    SceneObject& zone = CreateBox(Vec3(0.0f, 0.0f, 0.0f), Vec3(2.0f, 0.5f, 2.0f), true, "DeathZone");
    zone.AddComponent<ContactRecorder>();
    // Static scenery and a kinematic trigger resting in it report nothing.
    CreateBox(Vec3(0.0f, -0.3f, 0.0f), Vec3(1.0f, 0.2f, 1.0f), false, "Ledge");
    SceneObject& brick = CreateBox(Vec3(0.5f, 0.0f, 0.5f), Vec3(0.2f), true, "Brick");
    AddBody(brick, /*kinematic=*/true);
    SceneObject& ball = CreateSphere(Vec3(-0.8f, 2.0f, -0.8f), 0.2f, false, "Ball");
    AddBody(ball);
    Step(1.0f);
    EXPECT_THAT(Recorder(zone).triggers, ElementsAre("Ball"));
    EXPECT_THAT(Recorder(ball).triggers, ElementsAre("DeathZone"));
    EXPECT_THAT(Recorder(ball).collisions, IsEmpty());   // it fell through
    EXPECT_THAT(Recorder(brick).triggers, IsEmpty());
    EXPECT_LT(ball.Position().y, -1.0f);
}

TEST_F(ContactTest, KinematicSolidEnteringATriggerIsReported) {
    // The player's body is kinematic during a scripted jump; bricks are kinematic triggers.
    SceneObject& brick = CreateBox(Vec3(2.0f, 0.0f, 0.0f), Vec3(0.3f), true, "Brick");
    AddBody(brick, true);
    SceneObject& pad = CreateBox(Vec3(4.0f, 0.0f, 0.0f), Vec3(0.3f), true, "Pad");   // static trigger
    pad.AddComponent<ContactRecorder>();
    SceneObject& player = CreateRacer(Vec3(0.0f, -0.5f, 0.0f), "Player");
    Rigidbody& rb = BodyOf(player);
    rb.SetKinematic(true);
    for (int i = 0; i < 60; ++i) {
        rb.MovePosition(player.Position() + Vec3(0.1f, 0.0f, 0.0f));
        Step(kStep);
    }
    EXPECT_THAT(Recorder(player).triggers, ElementsAre("Brick", "Pad"));
    EXPECT_THAT(Recorder(brick).triggers, ElementsAre("Player"));
    EXPECT_THAT(Recorder(pad).triggers, ElementsAre("Player"));
}

TEST_F(ContactTest, ColliderSwitchedToTriggerAndBackChangesWhatPassesAndWhatIsReported) {
    CreateFloor(-10.0f);
    SceneObject& gate = CreateBox(Vec3(0.0f), Vec3(2.0f, 0.2f, 2.0f), false, "Gate");
    gate.AddComponent<ContactRecorder>();
    scene.FlushCreated();
    Collider& c = ColliderOf(gate);

    auto drop = [&](const char* name) -> SceneObject& {
        SceneObject& ball = CreateSphere(Vec3(0.0f, 1.0f, 0.0f), 0.2f, false, name);
        AddBody(ball);
        Step(1.0f);
        return ball;
    };
    SceneObject& first = drop("First");
    EXPECT_NEAR(first.Position().y, 0.3f, 0.02f);   // rests on the solid gate
    EXPECT_THAT(Recorder(gate).collisions, ElementsAre("First"));

    // A trigger now: the resting ball is told it is inside and falls through, as does the next.
    c.SetTrigger(true);
    EXPECT_TRUE(c.IsTrigger());
    Step(kStep);
    EXPECT_THAT(Recorder(first).triggers, ElementsAre("Gate"));
    SceneObject& second = drop("Second");
    EXPECT_LT(first.Position().y, -1.0f);
    EXPECT_LT(second.Position().y, -1.0f);
    EXPECT_THAT(Recorder(gate).triggers, ElementsAre("First", "Second"));
    RaycastHit hit;
    ASSERT_TRUE(RayDown(Vec3(0.0f, 3.0f, 0.0f), 5.0f, hit));   // queries still see a trigger
    EXPECT_EQ(hit.object, &gate);

    // Solid again: the next ball rests on it with a fresh collision.
    c.SetTrigger(false);
    SceneObject& third = drop("Third");
    EXPECT_NEAR(third.Position().y, 0.3f, 0.02f);
    EXPECT_THAT(Recorder(gate).collisions, ElementsAre("First", "Third"));
}

TEST_F(ContactTest, KnockedDownRacerTurnsSolidWhileLyingOnTheFloorAndIsToldOfIt) {
    CreateFloor(0.0f);
    SceneObject& racer = CreateRacer(Vec3(0.0f, 0.0f, 0.0f));
    Step(0.5f);
    ASSERT_THAT(Recorder(racer).collisions, ElementsAre("Floor"));
    // Knocked down: a trigger for a moment, thrown up and away, solid again mid-flight.
    ColliderOf(racer).SetTrigger(true);
    BodyOf(racer).SetVelocity(Vec3(3.0f, 4.5f, 0.0f));
    Step(0.3f);
    ColliderOf(racer).SetTrigger(false);
    Step(2.0f);
    EXPECT_THAT(Recorder(racer).collisions, ElementsAre("Floor", "Floor"));
    EXPECT_NEAR(racer.Position().y, 0.0f, 0.02f);
}

TEST_F(ContactTest, HandlersMayDestroyOrHideObjectsMidContact) {
    CreateFloor(0.0f);
    // A ball that destroys itself on its first contact, one that destroys what it hit, and one
    // that hides itself: none of them may break the world or get a second call.
    SceneObject& selfish = CreateSphere(Vec3(-2.0f, 1.0f, 0.0f), 0.2f, false, "Selfish");
    AddBody(selfish);
    Recorder(selfish).onCollision = [&](const Collision&) { scene.Destroy(selfish); };

    SceneObject& victim = CreateBox(Vec3(2.0f, 0.25f, 0.0f), Vec3(0.5f), false, "Victim");
    victim.AddComponent<ContactRecorder>();
    scene.FlushCreated();
    SceneObject& hunter = CreateSphere(Vec3(2.0f, 1.5f, 0.0f), 0.2f, false, "Hunter");
    AddBody(hunter);
    Recorder(hunter).onCollision = [&](const Collision& c) {
        if (c.other == &victim) scene.Destroy(c.other);
    };

    SceneObject& shy = CreateSphere(Vec3(0.0f, 1.0f, 0.0f), 0.2f, false, "Shy");
    AddBody(shy);
    Recorder(shy).onCollision = [&](const Collision&) { shy.SetActive(false); };

    Step(1.0f);
    EXPECT_EQ(scene.FindObject("Selfish", true), nullptr);
    EXPECT_EQ(scene.FindObject("Victim", true), nullptr);
    // The hunter fell on after its target was gone and landed on the floor.
    EXPECT_NEAR(hunter.Position().y, 0.2f, 0.02f);
    EXPECT_THAT(Recorder(hunter).collisions, ElementsAre("Victim", "Floor"));
    EXPECT_THAT(Recorder(shy).collisions, ElementsAre("Floor"));
    RaycastHit hit;
    ASSERT_TRUE(RayDown(Vec3(0.0f, 3.0f, 0.0f), 5.0f, hit));
    EXPECT_EQ(hit.object->Name(), "Floor");
    // Shown again where it was, it touches the floor anew.
    shy.SetActive(true);
    Step(0.2f);
    EXPECT_THAT(Recorder(shy).collisions, ElementsAre("Floor", "Floor"));
}

// A loose brick the way a pool hands it out: taken out of the world in one of the ways a pool
// or a race does it, while a racer stands in it, then shown again.
TEST_F(ContactTest, APooledBodyLeavesAtOnceAndComesBackWithFreshContacts) {
    CreateFloor(0.0f);
    SceneObject& racer = CreateRacer(Vec3(0.0f));
    SceneObject& pool = scene.CreateObject("Pool");
    SceneObject& point = scene.CreateObject("Point");
    point.SetPosition(Vec3(4.0f, 0.0f, 0.0f));
    Step(0.3f);
    enum class How { HideObject, HidePool, DisableCollider };
    for (How how : {How::HideObject, How::HidePool, How::DisableCollider}) {
        SCOPED_TRACE(static_cast<int>(how));
        Recorder(racer).triggers.clear();
        SceneObject& brick = scene.CreateObject("Brick", &pool);
        brick.AddComponent<Rigidbody>().SetKinematic(true);
        Collider& collider = brick.AddComponent<Collider>();
        collider.SetBox(Vec3(0.4f, 0.15f, 0.25f), Vec3(0.0f, 0.075f, 0.0f));
        collider.SetTrigger(true);
        brick.AddComponent<ContactRecorder>();
        scene.FlushCreated();
        auto leave = [&] {
            if (how == How::HideObject) brick.SetActive(false);
            if (how == How::HidePool) pool.SetActive(false);
            if (how == How::DisableCollider) collider.SetEnabled(false);
        };
        auto comeBack = [&] {
            if (how == How::HideObject) brick.SetActive(true);
            if (how == How::HidePool) pool.SetActive(true);
            if (how == How::DisableCollider) collider.SetEnabled(true);
        };
        // Every query agrees on whether the brick is there.
        auto foundAt = [&](Vec3 at) {
            std::vector<Collider*> found;
            Physics::OverlapSphere(scene, at + Vec3(0.0f, 0.07f, 0.0f), 0.1f, found);
            const bool overlap = std::find(found.begin(), found.end(), &collider) != found.end();
            RaycastHit hit;
            const bool ray =
                RayDown(at + Vec3(0.0f, 1.0f, 0.0f), 2.0f, hit, &ColliderOf(racer)) && hit.collider == &collider;
            std::vector<RaycastHit> hits;
            Physics::SphereCastAll(scene, at + Vec3(-1.0f, 0.07f, 0.0f), 0.05f, Vec3(1.0f, 0.0f, 0.0f), 2.0f, hits);
            const bool sweep =
                std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == &collider; });
            EXPECT_EQ(overlap, ray);
            EXPECT_EQ(overlap, sweep);
            return overlap && ray && sweep;
        };
        Step(3 * kStep);
        ASSERT_THAT(Recorder(racer).triggers, ElementsAre("Brick"));
        ASSERT_THAT(Recorder(brick).triggers, ElementsAre("Racer"));

        leave();
        EXPECT_FALSE(foundAt(Vec3(0.0f)));
        Step(3 * kStep);
        comeBack();
        EXPECT_TRUE(foundAt(Vec3(0.0f)));
        Step(3 * kStep);
        EXPECT_THAT(Recorder(racer).triggers, ElementsAre("Brick", "Brick"));
        EXPECT_THAT(Recorder(brick).triggers, ElementsAre("Racer", "Racer"));

        // Pooled again and laid on a point away from the racer: it is there at once, and the
        // racer it left is not told of it.
        leave();
        brick.SetParent(&point, false);
        brick.SetLocalPosition(Vec3(0.0f));
        comeBack();
        EXPECT_TRUE(foundAt(point.Position()));
        EXPECT_FALSE(foundAt(Vec3(0.0f)));
        Step(3 * kStep);
        EXPECT_EQ(Recorder(racer).triggers.size(), 2u);
        EXPECT_EQ(Recorder(brick).triggers.size(), 2u);
        scene.Destroy(brick);
        Step(kStep);
    }
}

// The game's handlers rely on the order: the side that entered the world first hears of a
// contact first, and a side that left and came back is the newer one.
TEST_F(ContactTest, BothSidesAreToldInTheOrderTheyEnteredTheWorld) {
    CreateFloor(0.0f);
    std::vector<std::string> told;
    SceneObject& racer = CreateRacer(Vec3(0.0f));
    Recorder(racer).onTrigger = [&](Collider&) { told.push_back("Racer"); };
    Step(0.3f);
    SceneObject& brick = CreateBox(Vec3(0.0f, 0.1f, 0.0f), Vec3(0.4f, 0.15f, 0.25f), true, "Brick");
    AddBody(brick, /*kinematic=*/true);
    Recorder(brick).onTrigger = [&](Collider&) { told.push_back("Brick"); };
    Step(3 * kStep);
    EXPECT_THAT(told, ElementsAre("Racer", "Brick"));

    told.clear();
    brick.SetActive(false);
    brick.SetActive(true);
    Step(3 * kStep);
    EXPECT_THAT(told, ElementsAre("Racer", "Brick"));

    told.clear();
    racer.SetActive(false);
    racer.SetActive(true);
    Step(3 * kStep);
    EXPECT_THAT(told, ElementsAre("Brick", "Racer"));
}

TEST_F(ContactTest, DestroyingABodyAndItsCollidersDuringPlayIsSafe) {
    CreateFloor(0.0f);
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 6; ++i) {
        SceneObject& b = CreateSphere(Vec3(0.3f * i, 0.5f + 0.45f * i, 0.0f), 0.2f, false, "Ball");
        AddBody(b);
        balls.push_back(&b);
    }
    Step(0.3f);
    // Gone in the middle of a pile, one part at a time and whole objects.
    balls[1]->RemoveComponent(BodyOf(*balls[1]));
    balls[2]->RemoveComponent(ColliderOf(*balls[2]));
    scene.Destroy(balls[3]);
    Step(1.0f);
    EXPECT_EQ(scene.GetSystem<PhysicsWorld>()->BodyCount(), 4u);
    // The one without a body is scenery now, the one without a collider falls alone.
    EXPECT_TRUE(ColliderOf(*balls[1]).InWorld());
    EXPECT_EQ(ColliderOf(*balls[1]).AttachedBody(), nullptr);
    EXPECT_LT(balls[2]->Position().y, -1.0f);
}

}   // namespace
}   // namespace br::test
