// The level builder: what it makes of a layout, and that a bad layout leaves nothing behind.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/BridgeController.h"
#include "game/level/BridgeStep.h"
#include "game/level/LastStage.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelLayout.h"
#include "game/level/Stage.h"
#include "game/level/StageGround.h"
#include "platform/navigation/NavLink.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "tools/levels/LevelGenerator.h"

namespace br {
namespace {

// Layout 20 has two stages at least, islands with pads, a slide and walls.
class LevelBuilderTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so object counts start afresh. The parent made here
    // is part of the totals the tests compare.
    void SetUp() override { _parent = &_scene.CreateObject("LevelParent"); }

    // Checks with EXPECT because gtest's fatal ASSERT needs a function returning void. A failed
    // build therefore carries on past the check, and callers must test the returned pointer
    // themselves before using it.
    Level* BuildLayout(const LevelLayout& layout) {
        std::string error;
        Level* level = LevelBuilder::Build(_scene, layout, _parent, {}, error, "levels/20.json");
        EXPECT_NE(level, nullptr) << error;
        _scene.FinishAssembly();
        // No test in this fixture ticks the scene, so the physics world is brought up to date by
        // hand here. The rays and sphere casts below ask that world, not the scene tree.
        if (PhysicsWorld* world = _scene.GetSystem<PhysicsWorld>()) world->SyncTransforms();
        return level;
    }

    // Starts 0.25 above the feet and runs 1.25 down, so it sees ground from 0.25 above to 1 below
    // foot height. Null means there is nothing to stand on in that range.
    SceneObject* GroundRay(Vec3 feet) {
        RaycastHit hit;
        if (!Physics::Raycast(_scene, feet + Vec3{0.0f, 0.25f, 0.0f}, {0.0f, -1.0f, 0.0f}, 1.25f, hit)) return nullptr;
        return hit.object;
    }

    // `dir` must have unit length. The sphere's centre travels from 0.2 to 0.5 ahead of the feet,
    // and its radius of 0.2 takes the reach to 0.7 ahead, at heights from 0.2 below to 0.2 above
    // the feet.
    std::vector<SceneObject*> Probe(Vec3 feet, Vec3 dir) {
        std::vector<RaycastHit> hits;
        Physics::SphereCastAll(_scene, feet + dir * 0.2f, 0.2f, dir, 0.3f, hits, true);
        std::vector<SceneObject*> out;
        for (const RaycastHit& h : hits) out.push_back(h.object);
        return out;
    }

    static bool Contains(const std::vector<SceneObject*>& v, const SceneObject* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    }

    Scene _scene;
    SceneObject* _parent = nullptr;
};

// The layout is broken in two unrelated places, so the test also shows that the builder reports
// every problem it finds in one string instead of stopping at the first.
TEST_F(LevelBuilderTest, BrokenLayoutBuildsNothing) {
    LevelLayout layout = LevelGenerator::Generate(20);
    layout.stages[1].brickPoints.resize(3);
    layout.lastStage.coinGrounds.pop_back();
    // Taken with the parent already in the scene, so an equal count afterwards means the refused
    // build left no object anywhere, not just none under the parent.
    const std::size_t before = _scene.ObjectCount();
    std::string error;
    EXPECT_EQ(LevelBuilder::Build(_scene, layout, _parent, {}, error, "levels/20.json"), nullptr);
    EXPECT_NE(error.find("levels/20.json: stages[1].brickPoints: must hold at least 4 points, has 3"),
              std::string::npos)
        << error;
    // The leading newline is part of the check: each problem has a line of its own that repeats
    // the file label.
    EXPECT_NE(error.find("\nlevels/20.json: lastStage.coinGrounds: must hold exactly 5 coin grounds, has 4"),
              std::string::npos)
        << error;
    EXPECT_EQ(_scene.ObjectCount(), before);
    EXPECT_TRUE(_parent->Children().empty());

    // Emptied so that the exact comparison below sees this call's message alone. The message names
    // the file by its label, not by the path that was tried.
    error.clear();
    EXPECT_EQ(LevelBuilder::BuildFile(_scene, "/nonexistent/20.json", "levels/20.json", _parent, {}, error), nullptr);
    EXPECT_EQ(error, "levels/20.json: (root): cannot be read");
    EXPECT_EQ(_scene.ObjectCount(), before);
}

TEST_F(LevelBuilderTest, StagesFloorsAndBridgesAreWhatTheLevelComponentsRead) {
    LevelLayout layout = LevelGenerator::Generate(20);
    Level* level = BuildLayout(layout);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(&level->Object(), _parent->Child(0));
    ASSERT_NE(level->brickGateManager, nullptr);
    ASSERT_NE(level->lastStage, nullptr);
    ASSERT_EQ(level->stagesParent->ChildCount(), layout.stages.size());
    // Children are matched to the layout by index, here and for points, steps and bridges below,
    // so the builder has to keep the layout's order.
    for (std::size_t i = 0; i < layout.stages.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i));
        const StageLayout& s = layout.stages[i];
        Stage* stage = level->stagesParent->Child(i)->GetComponent<Stage>();
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->groundsParent->ChildCount(), s.floors.size());
        for (SceneObject* floor : stage->groundsParent->Children()) {
            EXPECT_EQ(floor->Tag(), "Ground");
            EXPECT_NE(floor->GetComponent<StageGround>(), nullptr);
        }
        ASSERT_EQ(stage->brickPointsParent->ChildCount(), s.brickPoints.size());
        for (std::size_t k = 0; k < s.brickPoints.size(); ++k) {
            EXPECT_EQ(stage->brickPointsParent->Child(k)->Position(), s.brickPoints[k]);
            EXPECT_EQ(stage->brickPointsParent->Child(k)->ChildCount(), 0u);   // empty until bricks are laid
            // A brick point lies at floor height, so the ray from 0.25 above it must meet a floor
            // of this same stage first. A prop or another stage's floor in the way would fail
            // here.
            SceneObject* under = GroundRay(s.brickPoints[k]);
            ASSERT_NE(under, nullptr);
            EXPECT_TRUE(under->IsChildOf(*stage->groundsParent));
        }
        EXPECT_NE(stage->neutralBrickParent, nullptr);
        EXPECT_EQ(stage->wallPrefab.Valid(), !s.walls.empty());
        ASSERT_EQ(stage->bridgesParent->ChildCount(), s.bridges.size());
        for (std::size_t k = 0; k < s.bridges.size(); ++k) {
            const BridgeLayout& b = s.bridges[k];
            BridgeController* bridge = stage->bridgesParent->Child(k)->GetComponent<BridgeController>();
            ASSERT_NE(bridge, nullptr);
            // One renderer serves the whole bridge, however many steps it has.
            ASSERT_EQ(bridge->meshRenderers.size(), 1u);
            const auto& steps = bridge->bridgeStepParent->Children();
            ASSERT_EQ(steps.size(), static_cast<std::size_t>(b.steps));
            for (SceneObject* step : steps) {
                EXPECT_EQ(step->Tag(), "BridgeStep");
                ASSERT_NE(step->GetComponent<BridgeStep>(), nullptr);
                EXPECT_EQ(step->GetComponent<BridgeStep>()->isLadder(), b.kind == BridgeKind::Ladder);
                EXPECT_TRUE(step->GetComponent<Collider>()->IsTrigger());   // racers walk the ramp below
            }
        }
    }
}

// The geometry rules of the racers' probes, on one bridge: the ground ray finds the step a
// racer stands on before the ramp under it, and the forward probe at foot height reaches the
// next step, from the floor in front up to the last stage's edge.
TEST_F(LevelBuilderTest, ProbesMeetStepsInOrderUpToTheLastStage) {
    LevelLayout layout = LevelGenerator::Generate(20);
    Level* level = BuildLayout(layout);
    ASSERT_NE(level, nullptr);
    // Index of the highest ordinary stage, whose bridges lead to the last stage. Layout 20 has
    // three stages, so this is 2.
    const std::size_t top = layout.stages.size() - 1;
    const BridgeLayout& b = layout.stages[top].bridges[1];
    Stage* stage = level->stagesParent->Child(top)->GetComponent<Stage>();
    const auto& steps = stage->bridgesParent->Child(1)->GetComponent<BridgeController>()->bridgeStepParent->Children();
    const Vec3 dir = b.Direction();
    // From 0.3 before the bridge the sphere's front ends 0.4 past its start, which must be enough
    // to touch the first step.
    EXPECT_TRUE(Contains(Probe(b.start - dir * 0.3f, dir), steps[0]));
    for (int i = 0; i < b.steps; ++i) {
        // Just after a step's front edge, its middle, and just before its end: the edges are where
        // the ray could pick a neighbouring step by mistake.
        for (float f : {0.05f, 0.5f, 0.95f}) {
            float along = (static_cast<float>(i) + f) * b.depth;
            // The feet follow the straight slope of the bridge, 0.01 above it. With a rise of 0.2,
            // the middle of step 2 is 2.5 steps along, so the feet are at 0.51 above the start.
            Vec3 feet = b.start + dir * along + Vec3{0.0f, along / b.depth * b.rise + 0.01f, 0.0f};
            ASSERT_EQ(GroundRay(feet), steps[static_cast<std::size_t>(i)]) << "step " << i << " at " << f;
            // Only the 0.95 position is close enough to the next step to demand it, and the last
            // step has no next one.
            if (i + 1 < b.steps && f > 0.9f) {
                EXPECT_TRUE(Contains(Probe(feet, dir), steps[static_cast<std::size_t>(i + 1)]));
            }
        }
    }
    // A tenth of a step before the top, with the feet 0.02 below full height: from here the probe
    // has to touch something tagged as the last stage, or a racer could not leave the bridge.
    float along = (static_cast<float>(b.steps) - 0.1f) * b.depth;
    Vec3 feet = b.start + dir * along + Vec3{0.0f, b.Height() - 0.02f, 0.0f};
    bool edge = false;
    for (SceneObject* o : Probe(feet, dir)) edge = edge || o->CompareTag("LastStage");
    EXPECT_TRUE(edge);
    // Off the side of a bridge there is nothing to stand on until the death zone below.
    RaycastHit hit;
    // The ray falls 0.3 outside the bridge's side, for example 1.1 from the centre line of a
    // bridge 1.6 wide.
    ASSERT_TRUE(Physics::Raycast(_scene, b.start + dir * 2.0f + b.Side() * (b.width * 0.5f + 0.3f) + Vec3{0, 5, 0},
                                 {0.0f, -1.0f, 0.0f}, 500.0f, hit));
    EXPECT_EQ(hit.object->Tag(), "DeathZone");
}

TEST_F(LevelBuilderTest, PadsCarryTheirTagsAndLinksLandWhereTheLayoutSays) {
    LevelLayout layout = LevelGenerator::Generate(20);
    Level* level = BuildLayout(layout);
    ASSERT_NE(level, nullptr);
    // Counts the pads checked, so that a layout without any cannot pass by skipping every branch.
    int pads = 0;
    for (std::size_t i = 0; i < layout.stages.size(); ++i) {
        SceneObject* props = level->stagesParent->Child(i)->Find("Props");
        ASSERT_NE(props, nullptr);
        for (std::size_t k = 0; k < layout.stages[i].props.size(); ++k) {
            const PropLayout& p = layout.stages[i].props[k];
            SceneObject* o = props->Child(k);
            if (p.type == PropType::Trampoline || p.type == PropType::Fan) {
                ++pads;
                EXPECT_EQ(o->Tag(), p.type == PropType::Fan ? "Fan" : "Trampoline");
                // The ray must hit the pad itself and not the floor beneath it, since the pad is
                // recognised by the tag of the object underfoot.
                EXPECT_EQ(GroundRay(p.position), o);
                // The player jumps to the pad's position plus the link's end, unturned.
                EXPECT_LT(math::Distance(o->Position() + o->GetComponent<NavLink>()->endPoint, p.end), 1e-4f);
            } else if (p.type == PropType::Slide) {
                ++pads;
                EXPECT_EQ(o->Tag(), "Slide");
                EXPECT_EQ(GroundRay(p.position), o);
                // A slide's landing point is worked out from its own measures, so the link's end
                // in world space is compared with the layout's result, with a wider tolerance than
                // for the pads above.
                EXPECT_LT(math::Distance(o->GetComponent<NavLink>()->WorldEnd(), p.SlideEnd()), 1e-3f);
            }
        }
    }
    EXPECT_GT(pads, 0);
}

TEST_F(LevelBuilderTest, TemplateBuildsTheSameTreeAsBuild) {
    LevelLayout layout = LevelGenerator::Generate(7);
    std::string error;
    ASSERT_NE(LevelBuilder::Build(_scene, layout, _parent, {}, error), nullptr) << error;
    // Counts the parent plus one built level. If a level has 100 objects this is 101, and the
    // template's copy must add 101 - 1 = 100.
    const std::size_t one = _scene.ObjectCount();
    Template t = LevelBuilder::MakeTemplate(std::make_shared<const LevelLayout>(layout), {});
    SceneObject& copy = t.Instantiate(_scene, _parent);
    EXPECT_EQ(_scene.ObjectCount() - one, one - 1);   // the parent is the only object of ours not in a copy
    ASSERT_NE(copy.GetComponent<Level>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Level>()->stagesParent->ChildCount(), layout.stages.size());
}

}   // namespace
}   // namespace br
