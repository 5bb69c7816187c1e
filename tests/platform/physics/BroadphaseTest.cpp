/*
 * Runs a seeded series of random edits on the fixture's scene, rebuilds what is left of it in a
 * second scene and compares the two. Answers::Of gathers query results by object name, since the
 * scenes hold different objects and pointers could not match. Sweep then drives a racer through
 * each scene and lists the triggers it enters. The queries have to come first, because Sweep
 * leaves its racer behind in the scene it was given, where later queries could hit it.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace br::test {
namespace {

using BroadphaseTest = PhysicsTest;

// What a world answers: rays straight down, sweeps across, overlaps, over a grid.
struct Answers {
    // rays, rayDistances and overlaps share one index: 29 steps of x by 29 of z give 841 entries,
    // with z running fastest. sweeps has its own index, one entry for each of 41 z lines.
    std::vector<std::string> rays;
    std::vector<float> rayDistances;
    std::vector<std::vector<std::string>> sweeps;   // names of each sweep, sorted
    std::vector<std::vector<std::string>> overlaps;

    static Answers Of(Scene& s) {
        Answers a;
        RaycastHit hit;
        std::vector<RaycastHit> hits;
        std::vector<Collider*> found;
        for (float x = -10.0f; x <= 10.0f; x += 0.7f)
            for (float z = -10.0f; z <= 10.0f; z += 0.7f) {
                const bool any = Physics::Raycast(s, Vec3(x, 5.0f, z), Vec3(0, -1, 0), 10.0f, hit);
                // A miss still adds an entry, "-" here and -1 for the distance, so both lists stay
                // in step with the grid and a hit in only one world shows up as a difference.
                a.rays.push_back(any ? hit.object->Name() : "-");
                a.rayDistances.push_back(any ? hit.distance : -1.0f);
                Physics::OverlapSphere(s, Vec3(x, 0.3f, z), 0.6f, found);
                std::vector<std::string> names;
                for (Collider* c : found) names.push_back(c->Object().Name());
                // The order in which colliders are found may depend on how the world was built up,
                // so only the set of names is compared.
                std::sort(names.begin(), names.end());
                a.overlaps.push_back(std::move(names));
            }
        for (float z = -10.0f; z <= 10.0f; z += 0.5f) {
            Physics::SphereCastAll(s, Vec3(-12.0f, 0.2f, z), 0.3f, Vec3(1, 0, 0), 24.0f, hits, true);
            std::vector<std::string> names;
            for (const RaycastHit& h : hits) names.push_back(h.object->Name());
            std::sort(names.begin(), names.end());
            a.sweeps.push_back(std::move(names));
        }
        return a;
    }
};

// A kinematic capsule driven back and forth across the area; the triggers it enters, sorted.
std::vector<std::string> Sweep(Scene& s, float step) {
    SceneObject& racer = s.CreateObject("Racer");
    racer.SetPosition(Vec3(-11.0f, 0.0f, -10.0f));
    // The centre at half the height puts the foot of the capsule at the object's origin, so the
    // racer spans y from 0 to 1.6, the height at which the bricks lie.
    racer.AddComponent<Collider>().SetCapsule(0.4f, 1.6f, Vec3(0.0f, 0.8f, 0.0f));
    Rigidbody& rb = racer.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    ContactRecorder& recorder = racer.AddComponent<ContactRecorder>();
    s.FlushCreated();
    // The target is kept here and not read back from the racer, so both worlds are given exactly
    // the same path.
    Vec3 at = racer.Position();
    for (int row = 0; row < 11; ++row) {
        const float direction = row % 2 == 0 ? 1.0f : -1.0f;
        // 88 moves of 0.25 cover 22 units, from x = -11 to 11 on even rows and back on odd ones.
        // The 11 rows lie 2 apart, from z = -10 to 10.
        for (int i = 0; i < 88; ++i) {
            at.x += direction * 0.25f;
            rb.MovePosition(at);
            s.Tick(step);
        }
        at.z += 2.0f;
        rb.MovePosition(at);
        s.Tick(step);
    }
    // Repeated names stay in the list, so the number of times a trigger is entered is compared
    // too.
    std::vector<std::string> triggers = recorder.triggers;
    std::sort(triggers.begin(), triggers.end());
    return triggers;
}

// Bricks shown, hidden, laid on moving points and destroyed, walls moved and switched off, at
// random for a while: the world's tree, its pooled leaves and its pairs have been through
// every change, and it answers queries and reports contacts as a world built afresh.
TEST_F(BroadphaseTest, AChurnedWorldAnswersAsOneBuiltAfresh) {
    std::mt19937 rng(11);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // n must not be zero, as n - 1 would wrap round. The lists picked from below never run empty:
    // points and walls keep their size, and a destroyed brick is replaced at once.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };

    SceneObject& pool = scene.CreateObject("Pool");
    std::vector<SceneObject*> points;
    for (int i = 0; i < 8; ++i) {
        SceneObject& p = scene.CreateObject("Point");
        p.SetPosition(Vec3(real(-9, 9), 0.0f, real(-9, 9)));
        points.push_back(&p);
    }
    int made = 0;
    std::vector<SceneObject*> bricks;
    auto makeBrick = [&] {
        // The number goes up with each brick made and is not reused, so a replacement cannot be
        // mistaken in the answers for the brick it replaced.
        SceneObject& b = scene.CreateObject("Brick" + std::to_string(made), &pool);
        // Half of them list the collider first, so it is enabled ahead of its body.
        if (made % 2 == 0) b.AddComponent<Rigidbody>().SetKinematic(true);
        Collider& c = b.AddComponent<Collider>();
        c.SetBox(Vec3(0.4f, 0.15f, 0.25f), Vec3(0.0f, 0.075f, 0.0f));
        c.SetTrigger(true);
        if (made % 2 == 1) b.AddComponent<Rigidbody>().SetKinematic(true);
        ++made;
        bricks.push_back(&b);
    };
    for (int i = 0; i < 40; ++i) makeBrick();
    std::vector<SceneObject*> walls;
    for (int i = 0; i < 20; ++i) {
        SceneObject& w = CreateBox(Vec3(real(-9, 9), real(0, 1), real(-9, 9)), Vec3(real(0.3f, 3), 1.0f, real(0.3f, 3)),
                                   false, "Wall" + std::to_string(i));
        w.SetRotation(math::Euler(0.0f, real(0, 180), 0.0f));
        walls.push_back(&w);
    }
    scene.FlushCreated();

    for (int op = 0; op < 600; ++op) {
        // Values 0 to 5 change something and 6 falls to the default, which ticks. On average
        // several changes pile up between two ticks.
        switch (pick(7)) {
        case 0: {   // hide or show
            SceneObject& b = *bricks[pick(bricks.size())];
            b.SetActive(!b.ActiveSelf());
            break;
        }
        case 1: {   // pooled and laid on a point
            SceneObject& b = *bricks[pick(bricks.size())];
            b.SetActive(false);
            b.SetParent(points[pick(points.size())], false);
            // Set after the new parent, because the offset is relative to the point the brick now
            // hangs from.
            b.SetLocalPosition(Vec3(real(-1, 1), 0.0f, real(-1, 1)));
            b.SetActive(true);
            break;
        }
        case 2: {   // a point moves, and its bricks with it
            SceneObject& p = *points[pick(points.size())];
            p.SetPosition(Vec3(real(-9, 9), 0.0f, real(-9, 9)));
            break;
        }
        case 3: {
            SceneObject& w = *walls[pick(walls.size())];
            w.SetPositionAndRotation(Vec3(real(-9, 9), real(0, 1), real(-9, 9)), math::Euler(0.0f, real(0, 180), 0.0f));
            break;
        }
        case 4: {
            Collider& c = ColliderOf(*walls[pick(walls.size())]);
            c.SetEnabled(!c.Enabled());
            break;
        }
        case 5: {   // destroyed and replaced
            const std::size_t i = pick(bricks.size());
            scene.Destroy(*bricks[i]);
            // The pointer is dropped along with the object, so no later operation can pick a
            // destroyed brick. The new one goes to the end of the list, which is back at 40.
            bricks.erase(bricks.begin() + static_cast<std::ptrdiff_t>(i));
            makeBrick();
            scene.FlushCreated();
            break;
        }
        default:
            scene.Tick(kStep);
            break;
        }
    }
    Step(kStep);

    // The same final state, built in one go.
    Scene fresh;
    fresh.FinishAssembly();
    for (SceneObject* w : walls) {
        // Walls are only ever switched off through their collider, while bricks are only hidden
        // through their object or its parents, hence the different test in the next loop.
        if (!ColliderOf(*w).Enabled()) continue;
        SceneObject& o = fresh.CreateObject(w->Name());
        o.SetPositionAndRotation(w->Position(), w->Rotation());
        o.AddComponent<Collider>().SetBox(ColliderOf(*w).Size());
    }
    for (SceneObject* b : bricks) {
        if (!b->ActiveInHierarchy()) continue;
        SceneObject& o = fresh.CreateObject(b->Name());
        // World position and rotation are copied, so the brick needs no parent here even if it
        // hung from a point in the churned scene.
        o.SetPositionAndRotation(b->Position(), b->Rotation());
        o.AddComponent<Rigidbody>().SetKinematic(true);
        Collider& c = o.AddComponent<Collider>();
        c.SetBox(ColliderOf(*b).Size(), ColliderOf(*b).Center());
        c.SetTrigger(true);
    }
    fresh.FlushCreated();
    fresh.Tick(kStep);

    // Stops the test here if the worlds differ in size, since every comparison below would then be
    // hard to read.
    ASSERT_EQ(scene.GetSystem<PhysicsWorld>()->ColliderCount(), fresh.GetSystem<PhysicsWorld>()->ColliderCount());
    const Answers churned = Answers::Of(scene);
    const Answers built = Answers::Of(fresh);
    EXPECT_EQ(churned.rays, built.rays);
    // Must hold before the loop, which indexes both lists by the size of one.
    ASSERT_EQ(churned.rayDistances.size(), built.rayDistances.size());
    for (std::size_t i = 0; i < built.rayDistances.size(); ++i)
        EXPECT_NEAR(churned.rayDistances[i], built.rayDistances[i], 1e-4f) << i;
    EXPECT_EQ(churned.overlaps, built.overlaps);
    EXPECT_EQ(churned.sweeps, built.sweeps);

    const std::vector<std::string> entered = Sweep(fresh, kStep);
    // Two empty lists would also be equal, so this makes sure the racer really met bricks.
    EXPECT_GT(entered.size(), 10u);
    EXPECT_EQ(Sweep(scene, kStep), entered);
}

} // namespace
} // namespace br::test
