/*
 * Drives a NavAgent through whole scenes and checks what its object does: walking to a
 * destination, waiting on or crossing links, leaving and rejoining the mesh, and keeping its goal
 * while the mesh is rebuilt. Each test owns a NavScene, lays floors, ramps or links, builds the
 * mesh and only then places its agents, so the geometry has to stand before BuildNavMesh is
 * called. Time passes only through Step and StepUntil, in frames of 1/60 s; a check made without a
 * step in between shows that a call took effect at once. Distances and time limits rest on the
 * fixture's agent: speed 4, acceleration 40, radius 0.35.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "NavFixture.h"
#include "platform/physics/Rigidbody.h"

namespace br::navtest {
namespace {

Vec3 Pos(const NavAgent& a) { return a.Object().Position(); }
// Speed over the ground. Height is dropped, so climbing the ramp adds nothing: (3, 2, 4) gives 5.
float Flat(Vec3 v) { return glm::length(Vec3(v.x, 0.0f, v.z)); }

// Two floors with nothing between them but a trampoline link near the lower floor's edge.
NavLink& FloorsWithLink(NavScene& s) {
    // The lower top ends at z = 5 and the upper one begins at z = 14 - 5 = 9. With 4 m of air and
    // 2 m of height between them, the link is the only way across, and it is one way by the
    // fixture's default.
    s.Floor({0, 0, 0}, 10, 10);
    s.Floor({0, 2, 14}, 10, 10);
    return s.Link({0, 0, 3}, {0, 2, 8});   // lands at (0, 2, 11)
}

TEST(NavAgent, WalksFromTheLowerFloorUpTheRampToAPointOnTheUpperFloor) {
    // With an offset the object's origin rides that far above the mesh. The second pass repeats
    // everything at 0.9, so every expected position has to carry the offset too.
    for (float baseOffset : {0.0f, 0.9f}) {
        SCOPED_TRACE(baseOffset);
        NavScene s;
        TwoFloorsWithRamp(s);
        ASSERT_TRUE(s.surface.BuildNavMesh());
        NavAgent& a = s.Agent(kLowerPoint + Vec3(0, baseOffset, 0));
        a.baseOffset = baseOffset;
        ASSERT_TRUE(a.IsOnNavMesh());
        ASSERT_TRUE(a.SetDestination(kUpperPoint));
        // The destination is reported where the object's origin will end up, not on the floor:
        // with an offset of 0.9 that is y = 2.9 over a floor at y = 2.
        EXPECT_NEAR(glm::distance(a.Destination(), kUpperPoint + Vec3(0, baseOffset, 0)), 0.0f, 0.1f);
        // The path may still be in the making right after the call, so either state will do here;
        // a second later it has to be there.
        EXPECT_TRUE(a.PathPending() || a.HasPath());

        s.Step(1.0f);
        EXPECT_TRUE(a.HasPath());
        EXPECT_EQ(a.PathStatus(), NavPathStatus::Complete);
        // From rest, 4 m/s at 40 m/s² takes 0.1 s, so after a full second it moves at its set
        // speed.
        EXPECT_NEAR(Flat(a.Velocity()), 4.0f, 0.4f);
        // It faces where it goes.
        EXPECT_GT(glm::dot(a.Object().Forward(), glm::normalize(a.Velocity())), 0.9f);
        const float remaining = a.RemainingDistance();
        // Start and goal are sqrt(8² + 2² + 10²), about 13 m, apart in a straight line. One second
        // at 4 m/s covers at most 4 m of that, which leaves 9 m and the detour over the ramp.
        EXPECT_GT(remaining, 5.0f);
        EXPECT_LT(remaining, 15.0f);

        a.speed = 2.0f;   // the drivers set the speed every frame
        s.Step(0.5f);
        // The new speed works on the walk under way; the destination is not given again.
        EXPECT_NEAR(Flat(a.Velocity()), 2.0f, 0.3f);
        a.speed = 4.0f;

        bool offTheRamp = false;
        const bool arrived = s.StepUntil(
            [&] {
                const Vec3 p = Pos(a);
                // The ramp runs from z = 5 to z = 9 and is 1.5 m wide to each side. The 0.3 m
                // taken off both ends keeps the turn on and off the ramp from counting. StepUntil
                // calls this before every tick, so the whole climb is watched.
                if (p.z > 5.3f && p.z < 8.7f && std::fabs(p.x) > 1.5f) offTheRamp = true;
                return glm::distance(p, kUpperPoint + Vec3(0, baseOffset, 0)) < 0.1f;
            },
            10.0f);
        EXPECT_TRUE(arrived) << Pos(a).x << " " << Pos(a).y << " " << Pos(a).z;
        EXPECT_FALSE(offTheRamp);
        // The last stretch within 0.1 m may still be walked when the wait ends; the extra second
        // lets it come to rest.
        s.Step(1.0f);
        EXPECT_LT(a.RemainingDistance(), 0.1f);
        EXPECT_LT(glm::length(a.Velocity()), 0.2f);
    }
}

TEST(NavAgent, WithoutAutoBrakingItKeepsItsSpeedUpToTheDestination) {
    struct Case {
        bool autoBraking;
        float minSpeed, maxSpeed;   // flat speed on the first frame within 0.3 m of the end
    };
    // The two speed ranges do not overlap, so a flag that did nothing would fail one of the cases.
    for (const Case c : {Case{true, 0.0f, 2.5f}, Case{false, 3.6f, 4.1f}}) {
        SCOPED_TRACE(c.autoBraking);
        NavScene s;
        s.Floor({0, 0, 0}, 10, 10);
        ASSERT_TRUE(s.surface.BuildNavMesh());
        NavAgent& a = s.Agent({-3, 0, 0});
        a.autoBraking = c.autoBraking;
        const Vec3 end(3, 0, 0);
        ASSERT_TRUE(a.SetDestination(end));
        // Below zero means not measured yet. If it never comes within 0.3 m, the value stays at -1
        // and fails the lower bound in both cases.
        float speedNear = -1.0f;
        bool reached = false;
        // 180 frames are 3 s, about twice what 6 m take at 4 m/s.
        for (int i = 0; i < 180 && !reached; ++i) {
            s.Step(kFrame);
            const float d = glm::distance(Pos(a), end);
            // A frame at 4 m/s covers 0.067 m, so the first frame inside 0.3 m is still more than
            // 0.2 m out. Braking has to show by then, and an agent that does not brake cannot skip
            // past the 0.1 m check unseen.
            if (speedNear < 0.0f && d < 0.3f) speedNear = Flat(a.Velocity());
            reached = d < 0.1f;
        }
        EXPECT_TRUE(reached) << Pos(a).x;
        EXPECT_GE(speedNear, c.minSpeed);
        EXPECT_LE(speedNear, c.maxSpeed);
    }
}

TEST(NavAgent, WithoutAutomaticCrossingItWaitsOnTheLinkUntilCompleted) {
    NavScene s;
    NavLink& link = FloorsWithLink(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent({-3, 0, -3});
    a.autoTraverseOffMeshLink = false;
    ASSERT_TRUE(a.SetDestination(kUpperPoint));
    EXPECT_FALSE(a.IsOnOffMeshLink());

    ASSERT_TRUE(s.StepUntil([&] { return a.IsOnOffMeshLink(); }, 5.0f));
    EXPECT_LT(glm::distance(a.CurrentLinkStart(), link.WorldStart()), 0.05f);
    EXPECT_LT(glm::distance(a.CurrentLinkEnd(), link.WorldEnd()), 0.05f);
    // It walked onto the pad before the link began.
    EXPECT_LT(glm::distance(Pos(a), link.WorldStart()), 0.05f);
    // Exactly zero, not merely slow: on the link it stands and waits.
    EXPECT_EQ(a.Velocity(), Vec3(0.0f));

    // The game carries it; the agent leaves the object alone meanwhile.
    const Vec3 midAir(0, 3, 7);
    a.Object().SetPosition(midAir);
    s.Step(0.5f);
    // Compared exactly, because the agent must not write the position at all while it waits on the
    // link.
    EXPECT_EQ(Pos(a), midAir);
    EXPECT_TRUE(a.IsOnOffMeshLink());
    // (0, 3, 7) hangs over the gap, with no mesh under it. During a crossing the agent still
    // counts as on the mesh wherever its object is carried.
    EXPECT_TRUE(a.IsOnNavMesh());

    a.Object().SetPosition(link.WorldEnd());
    // The object is set down at the far end first, then the crossing is ended, so the agent walks
    // on from there.
    a.CompleteOffMeshLink();
    EXPECT_FALSE(a.IsOnOffMeshLink());
    EXPECT_TRUE(a.IsOnNavMesh());
    s.Step(kFrame);
    EXPECT_LT(glm::distance(Pos(a), link.WorldEnd()), 0.3f);
    EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), kUpperPoint) < 0.1f; }, 5.0f));
}

TEST(NavAgent, ADestinationGivenBesideALinkStartsTheCrossingThere) {
    // The crowd starts a crossing within a couple of radii of the link; the agent still
    // steps onto the pad first.
    NavScene s;
    NavLink& link = FloorsWithLink(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    // sqrt(0.5² + 0.2²) is about 0.54 m from the pad, roughly one and a half radii of 0.35: near
    // enough for the crossing to begin without a walk to it.
    NavAgent& a = s.Agent(link.WorldStart() + Vec3(0.5f, 0, -0.2f));
    a.autoTraverseOffMeshLink = false;
    s.Step(0.2f);
    ASSERT_TRUE(a.SetDestination(kUpperPoint));
    ASSERT_TRUE(s.StepUntil([&] { return a.IsOnOffMeshLink(); }, 2.0f));
    EXPECT_LT(glm::distance(Pos(a), link.WorldStart()), 0.05f);
    // Completed at once, before the crowd's own crossing time is over.
    a.Object().SetPosition(link.WorldEnd());
    a.CompleteOffMeshLink();
    // Arriving shows that nothing of the cut-off crossing is left to pull it back.
    EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), kUpperPoint) < 0.1f; }, 5.0f));
}

TEST(NavAgent, WithAutomaticCrossingTheCrowdCarriesItOver) {
    NavScene s;
    NavLink& link = FloorsWithLink(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent({-3, 0, -3});
    // autoTraverseOffMeshLink stays at its default here, which the rest of the test needs to be
    // on.
    ASSERT_TRUE(a.SetDestination(kUpperPoint));
    ASSERT_TRUE(s.StepUntil([&] { return a.IsOnOffMeshLink(); }, 5.0f));
    EXPECT_LT(glm::distance(a.CurrentLinkEnd(), link.WorldEnd()), 0.05f);
    const float before = glm::distance(Pos(a), link.WorldEnd());
    s.Step(0.2f);
    EXPECT_LT(glm::distance(Pos(a), link.WorldEnd()), before);   // moving across by itself
    EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), kUpperPoint) < 0.1f; }, 5.0f));
    EXPECT_FALSE(a.IsOnOffMeshLink());
}

TEST(NavAgent, AnAgentDisabledMidCrossingComesBackWalkingNotCrossing) {
    // The crowd's own crossing of the old agent must not carry on with the new one.
    NavScene s;
    FloorsWithLink(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent({-3, 0, -3});
    ASSERT_TRUE(a.SetDestination(kUpperPoint));
    ASSERT_TRUE(s.StepUntil([&] { return a.IsOnOffMeshLink(); }, 5.0f));
    // One frame into the crossing, so there is something under way to drop.
    s.Step(kFrame);
    a.SetEnabled(false);
    const Vec3 back(-2, 0, -2);
    a.Object().SetPosition(back);
    a.SetEnabled(true);
    ASSERT_TRUE(a.IsOnNavMesh());
    EXPECT_FALSE(a.IsOnOffMeshLink());
    for (int i = 0; i < 30; ++i) {
        s.Step(kFrame);
        // The crossing leads up to y = 2, so any rise from the lower floor means it is being
        // carried on.
        ASSERT_LT(Pos(a).y, 0.1f) << "frame " << i;
        // The limit grows by 0.1 m a frame against the 0.067 m it can walk. A jump to the link,
        // over 5 m from here, would break it at once.
        ASSERT_LT(glm::distance(Pos(a), back), 0.1f * static_cast<float>(i + 1));
    }
    // The destination outlived the disabling: it walks to the link again and crosses it this time.
    EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), kUpperPoint) < 0.1f; }, 8.0f));
}

TEST(NavAgent, ADisabledAgentIsNotMovedAndComesBackWhereItsObjectIs) {
    struct Case {
        const char* name;
        std::function<void(NavAgent&, bool)> enable;
    };
    // Switching off the component alone and switching off its whole object must have the same
    // effect.
    const std::vector<Case> cases = {
        {"component", [](NavAgent& a, bool on) { a.SetEnabled(on); }},
        {"object", [](NavAgent& a, bool on) { a.Object().SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavScene s;
        TwoFloorsWithRamp(s);
        ASSERT_TRUE(s.surface.BuildNavMesh());
        NavAgent& a = s.Agent(kLowerPoint);
        ASSERT_TRUE(a.SetDestination(kUpperPoint));
        s.Step(0.5f);
        // It has to be moving here, or standing still once disabled would prove nothing.
        ASSERT_GT(Flat(a.Velocity()), 1.0f);

        c.enable(a, false);
        EXPECT_FALSE(a.IsOnNavMesh());
        EXPECT_EQ(s.World().AgentsOnMesh(), 0);
        const Vec3 held = Pos(a);
        s.Step(1.0f);
        EXPECT_EQ(Pos(a), held);

        // Moved while disabled (a stuck racer is pushed back a step).
        const Vec3 moved(3, 0, -3);
        a.Object().SetPosition(moved);
        c.enable(a, true);
        EXPECT_TRUE(a.IsOnNavMesh());
        // Checked before any step: enabling by itself places the agent at its object, not where it
        // was when disabled.
        EXPECT_LT(glm::distance(a.NextPosition(), moved), 0.05f);
        s.Step(kFrame);
        EXPECT_LT(glm::distance(Pos(a), moved), 0.2f);
        EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), kUpperPoint) < 0.1f; }, 10.0f));
    }
}

TEST(NavAgent, AnAgentFarFromTheMeshIsNotOnItUntilItsObjectComesNear) {
    const std::vector<std::pair<const char*, Vec3>> cases = {
        {"beside the floor", {20, 0, 0}},
        {"high above the floor", {0, 5, 0}},
        {"under the floor", {0, -3, 0}},
        // Where a query is clamped onto the mesh's lowest corner.
        {"below and beside the floor's corner", {-5.3f, -3, -5.3f}},
    };
    // Height counts as well as sideways distance: two of these points lie straight above or below
    // the floor's middle and are still off the mesh.
    for (const auto& [name, at] : cases) {
        SCOPED_TRACE(name);
        NavScene s;
        s.Floor({0, 0, 0}, 10, 10);
        ASSERT_TRUE(s.surface.BuildNavMesh());
        NavAgent& a = s.Agent(at);
        EXPECT_FALSE(a.IsOnNavMesh());
        // Refused while off the mesh, yet remembered: once it lands below, it walks to this very
        // point without being told again.
        EXPECT_FALSE(a.SetDestination({3, 0, 3}));
        EXPECT_FALSE(a.HasPath());
        EXPECT_FALSE(a.Warp({30, 0, 30}));
        s.Step(0.5f);
        EXPECT_EQ(Pos(a), at);
        EXPECT_EQ(a.Velocity(), Vec3(0.0f));

        // Landing on the floor puts it on the mesh, and it heads for what it was told.
        a.Object().SetPosition({-2, 0, -2});
        // One frame is enough to notice that the object has come near; nothing has to be enabled
        // again.
        s.Step(kFrame);
        EXPECT_TRUE(a.IsOnNavMesh());
        EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), Vec3(3, 0, 3)) < 0.1f; }, 5.0f));
    }
}

TEST(NavAgent, AgentsKeepWalkingWhenTheMeshIsRebuilt) {
    NavScene s;
    TwoFloorsWithRamp(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent(kLowerPoint);
    NavAgent& b = s.Agent({3, 0, -3});
    const Vec3 bGoal(-3, 2, 16);
    ASSERT_TRUE(a.SetDestination(kUpperPoint));
    ASSERT_TRUE(b.SetDestination(bGoal));
    s.Step(1.0f);
    const Vec3 pa = Pos(a), pb = Pos(b);

    // A half-metre cube resting on the lower floor's corner, out of both agents' way.
    s.Box({-4, 0.5f, -4}, {0.5f, 0.5f, 0.5f});   // something new, so it is a real rebuild
    ASSERT_TRUE(s.surface.BuildNavMesh());
    ASSERT_FALSE(s.surface.LastBuildReused());
    // Both agents are on the new mesh as soon as the build returns, before any step.
    EXPECT_EQ(s.World().AgentsOnMesh(), 2);
    s.Step(kFrame);
    EXPECT_LT(glm::distance(Pos(a), pa), 0.2f);
    EXPECT_LT(glm::distance(Pos(b), pb), 0.2f);
    EXPECT_TRUE(s.StepUntil(
        [&] { return glm::distance(Pos(a), kUpperPoint) < 0.1f && glm::distance(Pos(b), bGoal) < 0.1f; }, 10.0f));
}

TEST(NavAgent, ARebuildDuringALinkCrossingKeepsTheCrossing) {
    NavScene s;
    NavLink& link = FloorsWithLink(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent({-3, 0, -3});
    a.autoTraverseOffMeshLink = false;
    ASSERT_TRUE(a.SetDestination(kUpperPoint));
    ASSERT_TRUE(s.StepUntil([&] { return a.IsOnOffMeshLink(); }, 5.0f));
    a.Object().SetPosition({0, 3, 7});   // in the air

    s.Box({-4, 0.5f, -4}, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(s.surface.BuildNavMesh());
    ASSERT_FALSE(s.surface.LastBuildReused());
    // The object is in the air over the gap, so its position could not tell that it is on a link;
    // the state has to be carried over the rebuild.
    EXPECT_TRUE(a.IsOnOffMeshLink());
    EXPECT_TRUE(a.IsOnNavMesh());
    s.Step(0.2f);
    EXPECT_EQ(Pos(a), Vec3(0, 3, 7));

    a.Object().SetPosition(link.WorldEnd());
    a.CompleteOffMeshLink();
    EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), kUpperPoint) < 0.1f; }, 5.0f));
}

TEST(NavAgent, RemovingTheMeshLeavesAgentsOffItAndARebuildBringsThemBack) {
    NavScene s;
    TwoFloorsWithRamp(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent(kLowerPoint);
    ASSERT_TRUE(a.SetDestination(kUpperPoint));
    s.Step(0.5f);

    s.surface.RemoveData();
    // Mesh and path are gone with the call itself, without a step.
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_FALSE(a.HasPath());
    const Vec3 held = Pos(a);
    s.Step(0.5f);
    EXPECT_EQ(Pos(a), held);

    ASSERT_TRUE(s.surface.BuildNavMesh());
    // The build puts the agent back on the mesh by itself. Its destination was kept through the
    // time without one, as the walk below shows.
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), kUpperPoint) < 0.1f; }, 10.0f));
}

TEST(NavAgent, AStoppedAgentBrakesAndGoesOnWhenReleased) {
    NavScene s;
    TwoFloorsWithRamp(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent(kLowerPoint);
    ASSERT_TRUE(a.SetDestination(kUpperPoint));
    s.Step(0.5f);
    a.isStopped = true;
    s.Step(0.5f);
    // Half a second is ample: braking from 4 m/s at 40 m/s² takes 0.1 s.
    EXPECT_LT(glm::length(a.Velocity()), 0.05f);
    const Vec3 held = Pos(a);
    s.Step(1.0f);
    EXPECT_LT(glm::distance(Pos(a), held), 0.01f);
    EXPECT_NEAR(glm::distance(a.Destination(), kUpperPoint), 0.0f, 0.1f);
    a.isStopped = false;
    EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), kUpperPoint) < 0.1f; }, 10.0f));
}

TEST(NavAgent, StopsWithinTheStoppingDistance) {
    NavScene s;
    s.Floor({0, 0, 0}, 10, 10);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent({-3, 0, -3});
    a.stoppingDistance = 1.0f;
    const Vec3 goal(3, 0, 3);
    ASSERT_TRUE(a.SetDestination(goal));
    // The goal is 6 * sqrt(2), about 8.5 m, away. Stopping 1 m short leaves 7.5 m, some 1.9 s at 4
    // m/s, so it has long been standing when checked.
    s.Step(4.0f);
    const float d = glm::distance(Pos(a), goal);
    EXPECT_LE(d, 1.0f);
    // The lower bound catches an agent that walks on to the goal in spite of its stopping
    // distance.
    EXPECT_GT(d, 0.5f);
    EXPECT_LT(glm::length(a.Velocity()), 0.05f);
    // Stopping short does not end the path, so HasPath alone cannot tell whether it has arrived.
    EXPECT_TRUE(a.HasPath());
    EXPECT_LE(a.RemainingDistance(), 1.0f);
}

TEST(NavAgent, FollowsItsObjectWhenSomethingElseMovesIt) {
    NavScene s;
    s.Floor({0, 0, 0}, 10, 10);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent({-4, 0, -3});   // walking along the floor's west edge
    const Vec3 goal(-4, 0, 3);
    ASSERT_TRUE(a.SetDestination(goal));
    s.Step(0.3f);
    // A push along the floor is taken up; it goes on from there.
    const Vec3 pushed = Pos(a) + Vec3(0.6f, 0, -0.4f);
    a.Object().SetPosition(pushed);
    s.Step(kFrame);
    EXPECT_LT(glm::distance(Pos(a), pushed), 0.2f);
    // A push over the edge is held at the mesh's border.
    a.Object().SetPosition({-5.5f, 0, Pos(a).z});
    s.Step(kFrame);
    // The floor ends at x = -5 and the mesh somewhat further in, by the agent's radius. From -5.5
    // it is therefore pulled back inside, not dropped off the mesh.
    EXPECT_GT(Pos(a).x, -4.8f);
    EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), goal) < 0.1f; }, 5.0f));
    // Thrown far off the floor it is off the mesh.
    a.Object().SetPosition({-12, 0, 3});
    s.Step(kFrame);
    EXPECT_FALSE(a.IsOnNavMesh());
    // Off the mesh the object stays exactly where it was thrown.
    EXPECT_EQ(Pos(a), Vec3(-12, 0, 3));
}

TEST(NavAgent, WarpMovesItAtOnceOntoTheMesh) {
    NavScene s;
    TwoFloorsWithRamp(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent(kLowerPoint);
    ASSERT_TRUE(a.SetDestination({-3, 0, -3}));
    // The point lies 0.2 m above the upper floor; the warp settles it onto the mesh at y = 2, in
    // the same call.
    ASSERT_TRUE(a.Warp({1, 2.2f, 13}));
    EXPECT_LT(glm::distance(Pos(a), Vec3(1, 2, 13)), 0.1f);
    EXPECT_TRUE(a.IsOnNavMesh());
    // Still heading for its destination, now down the ramp.
    EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), Vec3(-3, 0, -3)) < 0.1f; }, 10.0f));
    const Vec3 here = Pos(a);
    EXPECT_FALSE(a.Warp({40, 0, 40}));
    // A refused warp leaves the object untouched.
    EXPECT_EQ(Pos(a), here);
}

TEST(NavAgent, PositionAndRotationUpdatesCanBeSwitchedOff) {
    NavScene s;
    s.Floor({0, 0, 0}, 10, 10);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& still = s.Agent({-3, 0, -3});
    still.updatePosition = false;
    NavAgent& unturned = s.Agent({3, 0, -3});
    unturned.updateRotation = false;
    ASSERT_TRUE(still.SetDestination({-3, 0, 3}));
    ASSERT_TRUE(unturned.SetDestination({-3, 0, 0}));
    s.Step(1.0f);
    EXPECT_EQ(Pos(still), Vec3(-3, 0, -3));
    // It started at z = -3, so the agent has walked on while its object stayed behind. With
    // updatePosition off the two drift apart, and NextPosition tells where the agent is.
    EXPECT_GT(still.NextPosition().z, -1.0f);   // simulated all the same
    EXPECT_GT(glm::distance(Pos(unturned), Vec3(3, 0, -3)), 1.0f);
    EXPECT_TRUE(math::RotationsEqual(unturned.Object().Rotation(), math::kIdentity));
}

TEST(NavAgent, ResetPathDropsTheDestination) {
    NavScene s;
    s.Floor({0, 0, 0}, 10, 10);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent({-3, 0, -3});
    // Without a destination the agent reports its own position, and so no distance left to go.
    EXPECT_EQ(a.Destination(), Pos(a));
    EXPECT_EQ(a.RemainingDistance(), 0.0f);
    ASSERT_TRUE(a.SetDestination({3, 0, 3}));
    s.Step(0.3f);
    a.ResetPath();
    EXPECT_FALSE(a.HasPath());
    s.Step(1.0f);
    EXPECT_LT(glm::length(a.Velocity()), 0.05f);
    EXPECT_EQ(a.Destination(), Pos(a));
    EXPECT_FALSE(a.SetDestination({40, 0, 40}));   // nowhere near the mesh
}

TEST(NavAgent, AGivenVelocityCarriesItUntilTheCrowdBrakesIt) {
    NavScene s;
    s.Floor({0, 0, 0}, 10, 10);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent({0, 0, 0});
    // Gentler than the fixture's 40: one frame takes off only 10/60, about 0.17 m/s, so the given
    // 3 m/s is still seen after the first step. It then needs about 0.3 s to stop, well inside the
    // second below.
    a.acceleration = 10.0f;
    a.SetVelocity({3, 0, 0});
    s.Step(kFrame);
    EXPECT_GT(Pos(a).x, 0.03f);
    EXPECT_GT(a.Velocity().x, 2.0f);
    s.Step(1.0f);
    EXPECT_LT(glm::length(a.Velocity()), 0.05f);
    // It has no destination, so it brakes along its line and does not drift sideways.
    EXPECT_NEAR(Pos(a).z, 0.0f, 1e-3f);
}

TEST(NavAgent, MovesARacerWithADynamicBodyUpTheRamp) {
    // The opponents: a capsule on a dynamic body with frozen rotation, origin at the feet.
    NavScene s;
    TwoFloorsWithRamp(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    NavAgent& a = s.Agent(kLowerPoint);
    a.Object().AddComponent<Collider>().SetCapsule(0.35f, 1.6f, {0, 0.8f, 0});
    Rigidbody& body = a.Object().AddComponent<Rigidbody>();
    body.freezeRotation = true;
    s.scene.FlushCreated();
    ASSERT_TRUE(s.surface.BuildNavMesh());   // the racer's own capsule is no ground
    // Reuse means the build found the same input as before the capsule was added, so the racer
    // does not change the ground it walks on.
    EXPECT_TRUE(s.surface.LastBuildReused());
    ASSERT_TRUE(a.SetDestination(kUpperPoint));
    EXPECT_TRUE(s.StepUntil([&] { return glm::distance(Pos(a), kUpperPoint) < 0.15f; }, 10.0f))
        << Pos(a).x << " " << Pos(a).y << " " << Pos(a).z;
}

}   // namespace
}   // namespace br::navtest
