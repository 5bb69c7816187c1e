/*
 * Checks which model the library picks for a renderer and which pose a poser gives a part, with
 * plain numbers and no drawing. Each test fills a bare scene through the game's own builders (a
 * level file, the racer factory or a brick template) and then asks the ModelLibrary or a poser
 * directly. Models have to be registered in the library before anything is chosen from it. The
 * posers are handed the time as an argument, so a test moves through a blend by passing a later
 * time, not by ticking the scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/bricks/BrickTemplates.h"
#include "game/bricks/NewBrick.h"
#include "game/characters/CharacterAnimationType.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/scene/RacerFactory.h"
#include "game/scene/models/BrickPoser.h"
#include "game/scene/models/GameModels.h"
#include "game/scene/models/PropPoser.h"
#include "game/scene/models/RacerPoser.h"
#include "platform/core/Paths.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/models/ModelLibrary.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

// One vector goes to each tagged object in turn and collects the renderers of them all. A tag that
// matches nothing gives an empty list, which callers must check for, or their loops would pass
// without testing anything.
std::vector<MeshRenderer*> RenderersUnderTag(Scene& scene, const char* tag) {
    std::vector<MeshRenderer*> out;
    for (SceneObject* o : scene.FindObjectsWithTag(tag)) o->GetComponentsInChildren(out, true);
    return out;
}

// The level builder gives props plain primitives; the dressing rules find them by where they
// sit, on a shipped layout that has every kind.
TEST(GameModels, PropsOfAShippedLayoutAreDressedInTheirModels) {
    Scene scene;
    std::string error;
    ASSERT_NE(
        LevelBuilder::BuildFile(scene, Paths::Asset("levels/44.json").string(), "levels/44.json", nullptr, {}, error),
        nullptr)
        << error;
    ModelLibrary lib;
    GameModels::Register(lib);
    struct Case {
        const char* tag;
        const char* model;
    };
    for (const Case& c :
         {Case{"Trampoline", "prop/trampoline"}, Case{"Fan", "prop/fan"}, Case{"Magnet", "prop/magnet"}}) {
        const std::vector<MeshRenderer*> renderers = RenderersUnderTag(scene, c.tag);
        ASSERT_FALSE(renderers.empty()) << c.tag;
        int dressed = 0;
        // Equal handles mean the dressing rules picked the very model the id names. A prop may
        // have other renderers under the same tag, so one match is enough.
        for (MeshRenderer* r : renderers)
            if (lib.Choose(*r).handle == lib.ChooseId(c.model).handle) ++dressed;
        EXPECT_GE(dressed, 1) << c.tag;
        // The pad keeps its size: a round model as wide as the pad.
        for (MeshRenderer* r : renderers) {
            if (r->Object().Name() != "Model") continue;
            EXPECT_EQ(lib.Choose(*r).scale.x, r->mesh.size.x) << c.tag;
        }
    }
    // Floors and steps stay the shared unit box.
    for (MeshRenderer* r : RenderersUnderTag(scene, "Ground")) {
        // Choosing by renderer lets the rules look at the object, choosing by mesh alone does not,
        // so equal handles show that no rule has taken the floor over.
        if (r->mesh.primitive != PrimitiveMesh::Box) continue;
        EXPECT_EQ(lib.Choose(*r).handle, lib.Choose(r->mesh).handle);
    }
}

TEST(GameModels, ARacersHeadHasAFaceThatShowsWhenItDied) {
    Scene scene;
    RacerConfig config;
    RacerFactory factory(scene, config);
    SceneObject& start = scene.CreateObject("Start");
    RacerParts racer = factory.BuildOpponent(start, 1);
    ModelLibrary lib;
    GameModels::Register(lib);
    MeshRenderer* head = racer.model->Find("Head")->GetComponent<MeshRenderer>();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(lib.Choose(*head).handle, lib.ChooseId("racer/head").handle);
    EXPECT_EQ(lib.Choose(*head).scale, head->mesh.size);
    racer.animator->Play("Death");
    // The renderer and its mesh are unchanged since the check above; only the animator's state
    // differs. The face therefore follows the state, and the model has to be chosen again after a
    // change, not kept from before.
    EXPECT_EQ(lib.Choose(*head).handle, lib.ChooseId("racer/headDead").handle);
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(lib.Has("hat/" + std::to_string(i)));
    // The bare head is a registered model with an empty mesh. That differs from an unknown id: its
    // handle is valid and there is simply nothing to draw.
    EXPECT_TRUE(lib.ChooseId("hat/0").handle != kNoModel && lib.Mesh(lib.ChooseId("hat/0").handle).Empty());
}

TEST(RacerPoser, WalkingStepsWithAlternateFeetAndSwingsTheHandsAgainstThem) {
    float minLift = 1.0f, maxLift = 0.0f;
    bool leftAhead = false, rightAhead = false;
    for (int i = 0; i < 40; ++i) {
        // Forty samples end at 39 * 0.0125 = 0.4875 s, beyond the 0.417 s of one cycle, so each
        // foot gets its turn in front.
        const float t = static_cast<float>(i) * 0.0125f;   // one step cycle is 1 / 2.4 s
        const RacerPoser::Pose p = RacerPoser::PoseOf("Walk", t, t);
        EXPECT_NEAR(p.feet[0].z, -p.feet[1].z, 1e-5f);
        // As the feet pass each other both offsets are close to zero and the sign of the product
        // means nothing, so those samples are skipped. Elsewhere a foot at 0.1 with its own side's
        // hand at -0.05 gives -0.005, which is opposite swing.
        if (std::abs(p.feet[0].z) > 0.01f) {
            EXPECT_LT(p.feet[0].z * p.hands[0].z, 0.0f) << t;
        }
        leftAhead = leftAhead || p.feet[0].z > 0.1f;
        rightAhead = rightAhead || p.feet[1].z > 0.1f;
        minLift = std::min(minLift, p.lift);
        maxLift = std::max(maxLift, p.lift);
    }
    EXPECT_TRUE(leftAhead && rightAhead);
    EXPECT_GE(minLift, 0.0f);
    EXPECT_GT(maxLift, 0.03f);
}

TEST(RacerPoser, EachStateHasItsOwnPose) {
    // The third argument stays at 1.0 below, so the differences come from the state's name and the
    // second argument alone: StandUp goes from a pitch under -60 at 0 to level at 0.6.
    const RacerPoser::Pose idle = RacerPoser::PoseOf("Idle", 0.3f, 1.0);
    EXPECT_GT(RacerPoser::PoseOf("Victory", 0.15f, 1.0).lift, 0.2f);         // hops
    EXPECT_GT(RacerPoser::PoseOf("Victory", 0.15f, 1.0).hands[0].y, 1.2f);   // arms up
    EXPECT_GT(RacerPoser::PoseOf("Fall", 0.1f, 1.0).hands[1].y, 1.1f);
    EXPECT_LT(RacerPoser::PoseOf("Slide", 0.1f, 1.0).pitch, -10.0f);            // leans back
    EXPECT_GT(RacerPoser::PoseOf("SadIdle", 0.5f, 1.0).nod, 15.0f);             // hangs its head
    EXPECT_GT(RacerPoser::PoseOf("ClimbLadder", 0.1f, 1.0).hands[0].y, 0.9f);   // reaches up
    EXPECT_GT(RacerPoser::PoseOf("Death", 0.0f, 1.0).pitch, 30.0f);
    EXPECT_LT(RacerPoser::PoseOf("StandUp", 0.0f, 1.0).pitch, -60.0f);          // from the ground...
    EXPECT_NEAR(RacerPoser::PoseOf("StandUp", 0.6f, 1.0).pitch, 0.0f, 1e-4f);   // ...to its feet
    // A name with no pose of its own gets Idle's lift instead of failing.
    EXPECT_EQ(RacerPoser::PoseOf("Unknown", 0.3f, 1.0).lift, idle.lift);
    // The body turns about the feet: a pitched body's feet stay where they are.
    const Mat4 lean = RacerPoser::BodyTransform(RacerPoser::PoseOf("Slide", 0.1f, 1.0));
    // The origin, where the feet are, ends up just 0.05 higher and not shifted along z, although
    // the pitch is below -10.
    EXPECT_NEAR(glm::length(Vec3(lean * Vec4(0.0f, 0.0f, 0.0f, 1.0f)) - Vec3(0.0f, 0.05f, 0.0f)), 0.0f, 1e-5f);
}

TEST(RacerPoser, AChangeOfStateBlendsInsteadOfJumping) {
    Scene scene;
    RacerConfig config;
    RacerFactory factory(scene, config);
    SceneObject& start = scene.CreateObject("Start");
    RacerParts racer = factory.BuildOpponent(start, 2);
    RacerPoser poser;
    ASSERT_TRUE(poser.Poses(*racer.animator));
    const SceneObject& body = *racer.model->Find("Body");
    racer.animator->Play("Idle");
    const Mat4 before = poser.PartPose(*racer.animator, body, 1.0);
    racer.animator->Play("Death");
    // The animator is never ticked here; time passes only through the last argument, first by one
    // frame and then past the whole blend with 0.01 s to spare.
    const Mat4 justAfter = poser.PartPose(*racer.animator, body, 1.0 + 1.0 / 60.0);
    const Mat4 later = poser.PartPose(*racer.animator, body, 1.0 + 1.0 / 60.0 + RacerPoser::kBlendSeconds + 0.01);
    // A point near the head travels furthest when the body tips over, so it shows the pitch
    // clearly; one at the feet would hardly move.
    const Vec3 top(0.0f, 1.2f, 0.0f);
    const Vec3 a = Vec3(before * Vec4(top, 1.0f)), b = Vec3(justAfter * Vec4(top, 1.0f)),
               c = Vec3(later * Vec4(top, 1.0f));
    EXPECT_LT(glm::distance(a, b), 0.15f);   // a frame in: still near where it was
    EXPECT_GT(glm::distance(a, c), 0.5f);    // after the blend: lying down
    // Once the blend is over nothing of Idle may remain, so the result must equal the pure Death
    // pose. State time is 0 because no tick has advanced the animator.
    EXPECT_NEAR(
        glm::distance(c, Vec3(RacerPoser::BodyTransform(RacerPoser::PoseOf("Death", 0.0f, 2.0)) * Vec4(top, 1.0f))),
        0.0f, 1e-4f);
    std::vector<PoseExtra> extras;
    poser.Extras(*racer.animator, 2.0, extras);
    EXPECT_EQ(extras.size(), 6u);   // two hands, two feet and the legs down to them
}

TEST(BrickPoser, ALooseBrickPopsUpFromTheFloorOvershootingALittle) {
    Scene scene;
    SceneObject& brick = BrickTemplates::LooseBrick().Instantiate(scene, nullptr);
    Animator* animator = brick.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    BrickPoser poser;
    ASSERT_TRUE(poser.Poses(*animator));
    const SceneObject& model = *brick.Find("Model");
    animator->Play("Idle");
    EXPECT_EQ(poser.PartPose(*animator, model, 0.0), Mat4(1.0f));
    EXPECT_NEAR(BrickPoser::PopScale(0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(BrickPoser::PopScale(BrickPoser::kPopSeconds), 1.0f, 1e-5f);
    // Both ends are fixed at 0 and 1, so the overshoot has to be looked for in between: sampled
    // every 0.005 s, the scale must peak between 5 and 20 percent above full size.
    float peak = 0.0f;
    for (float t = 0.0f; t <= BrickPoser::kPopSeconds; t += 0.005f) peak = std::max(peak, BrickPoser::PopScale(t));
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.2f);
    animator->Play(NewBrick::kShowState);
    const Mat4 start = poser.PartPose(*animator, model, 0.0);
    // At scale 0 every point collapses onto the centre of the scaling. A point 0.2 up landing at
    // height 0 puts that centre at the foot; scaling about the middle would leave it above the
    // floor.
    EXPECT_NEAR(Vec3(start * Vec4(0.0f, 0.2f, 0.0f, 1.0f)).y, 0.0f, 1e-5f);   // from nothing, at the foot
    PropPoser props;
    // Each poser must turn down animators that are not its own kind, or two of them would claim
    // the same parts.
    EXPECT_FALSE(props.Poses(*animator));
    RacerPoser racers;
    EXPECT_FALSE(racers.Poses(*animator));
}

TEST(PropPoser, DoorWingsSwingOnTheirOuterHingesAsTheDoorOpens) {
    Scene scene;
    std::string error;
    ASSERT_NE(
        LevelBuilder::BuildFile(scene, Paths::Asset("levels/35.json").string(), "levels/35.json", nullptr, {}, error),
        nullptr)
        << error;
    scene.FinishAssembly();
    Animator* door = nullptr;
    // A door is recognised by the wing beneath its animator. With several doors the last one found
    // is kept, and any of them will do.
    for (Animator* a : scene.FindComponents<Animator>(true))
        if (a->Object().Find("WingLeft")) door = a;
    ASSERT_NE(door, nullptr);
    PropPoser poser;
    ASSERT_TRUE(poser.Poses(*door));
    const SceneObject& wing = *door->Object().Find("WingLeft");
    // The wing's position is its middle and the door's centre is x = 0, so the outer edge lies
    // twice as far out: a wing centred at -0.5 would hinge at -1.
    const Vec3 hinge(wing.LocalPosition().x * 2.0f, 1.0f, 0.0f), middle(wing.LocalPosition().x, 1.0f, 0.0f);
    EXPECT_EQ(poser.PartPose(*door, wing, 0.0), Mat4(1.0f));   // closed
    door->Play("Opened");
    const Mat4 open = poser.PartPose(*door, wing, 0.0);
    EXPECT_NEAR(glm::distance(Vec3(open * Vec4(hinge, 1.0f)), hinge), 0.0f, 1e-4f);
    // The middle is |x| away from the hinge, so a swing by an angle moves it |x| * sin(angle) in
    // z. The factor 0.9 accepts turns from about 64 degrees.
    EXPECT_GT(std::abs(Vec3(open * Vec4(middle, 1.0f)).z),
              std::abs(middle.x) * 0.9f);   // swung round by about a right angle
    EXPECT_EQ(PropPoser::Openness(*door), 1.0f);
}

}   // namespace
}   // namespace br
