/*
 * Exercises the render components by building small scenes in memory and checking numbers worked
 * out by hand, with no drawing involved. Time moves only through Scene::Tick, so expected ages,
 * state times and play times are sums of the steps passed in. Tests that tick a scene call
 * FinishAssembly first, after components and controllers are in place. The fixtures own their
 * Scene and keep references to components created in it, so the scene has to be declared ahead of
 * those references. Results computed in floating point are mostly compared with a tolerance, while
 * copied or stored values are compared exactly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Gradient.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    // Both renderers start on the same red pointer, so a tint that leaked out of one renderer's
    // copy would show up in red or on the other renderer.
    MaterialTest() {
        a.materials = {red};
        b.materials = {red};
    }
    std::shared_ptr<Material> red = std::make_shared<Material>("Colors/1", Color(1, 0, 0));
    std::shared_ptr<Material> blue = std::make_shared<Material>("Colors/2", Color(0, 0, 1));
    // Members are initialised in declaration order, and the two references below come from objects
    // created in this scene, so it must stay above them.
    Scene scene;
    MeshRenderer& a = scene.CreateObject("a").AddComponent<MeshRenderer>();
    MeshRenderer& b = scene.CreateObject("b").AddComponent<MeshRenderer>();
};

TEST_F(MaterialTest, ChangingOwnCopyLeavesTheSharedMaterialAlone) {
    auto own = a.GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, red);
    own->mainColor = Color(1, 1, 1);
    own->textureOffset = {0.5f, 0};
    EXPECT_EQ(red->mainColor, Color(1, 0, 0));
    EXPECT_EQ(red->textureOffset, Vec2(0));
    EXPECT_EQ(b.SharedMaterial(), red);
    EXPECT_EQ(a.GetMaterial(), own);      // made once, then kept
    EXPECT_EQ(a.SharedMaterial(), own);   // the slot now holds the copy
    EXPECT_EQ(own->name, "Colors/1");
}

TEST_F(MaterialTest, ASharedMaterialPutBackIsCopiedAfreshAndOldCopiesAreDropped) {
    // Held weakly so that the test itself does not keep the copy alive; with a shared_ptr here the
    // expiry check below could not succeed.
    std::weak_ptr<Material> first = a.GetMaterial();
    a.SetSharedMaterial(blue);   // a colour changer puts the walker's material on the piece
    EXPECT_FALSE(a.OwnsMaterial(0));
    auto second = a.GetMaterial();   // and a fade then tints it
    EXPECT_NE(second, blue);
    EXPECT_EQ(second->mainColor, Color(0, 0, 1));
    EXPECT_TRUE(first.expired());   // the copy of red went with the slot that held it
    second->mainColor.a = 0.5f;
    EXPECT_EQ(blue->mainColor.a, 1.0f);
}

TEST_F(MaterialTest, SettingAnOwnMaterialReusesACopyNobodyHolds) {
    // A bridge body: its copy is made ahead, a shared ground colour takes the slot, then each
    // completion recolours it.
    Material* made = a.GetMaterial().get();
    // The pointer taken above is raw on purpose: a shared_ptr would count as another holder, and
    // the copy could then not be reused. Only its address is compared.
    a.SetSharedMaterial(blue);
    a.SetOwnMaterial(0, *red);
    EXPECT_EQ(a.SharedMaterial().get(), made) << "the spare copy is reused";
    EXPECT_TRUE(a.OwnsMaterial(0));
    EXPECT_EQ(a.SharedMaterial()->mainColor, Color(1, 0, 0));
    EXPECT_EQ(a.SharedMaterial()->name, "Colors/1");
    a.SetOwnMaterial(0, *blue);
    EXPECT_EQ(a.SharedMaterial().get(), made) << "an owned slot takes the values in place";
    EXPECT_EQ(a.GetMaterial().get(), made);
    EXPECT_EQ(blue->mainColor, Color(0, 0, 1));
    EXPECT_EQ(red->mainColor, Color(1, 0, 0));

    // A copy someone else still holds is never reused: it would change under them.
    std::shared_ptr<Material> kept = a.GetMaterial();
    a.SetSharedMaterial(red);
    // The test's own reference in kept now makes the old copy ineligible, so the slot must receive
    // a different object holding blue's values.
    a.SetOwnMaterial(0, *blue);
    EXPECT_NE(a.SharedMaterial(), kept);
    EXPECT_TRUE(a.OwnsMaterial(0));
    EXPECT_EQ(kept->mainColor, Color(0, 0, 1));
    // Writing through the slot proves that the two materials have separate storage, beyond merely
    // having different addresses.
    a.SharedMaterial()->mainColor = Color::Black();
    EXPECT_EQ(kept->mainColor, Color(0, 0, 1));

    // The fixture gave b one slot, so writing index 2 grows the list to three and leaves the
    // skipped index 1 null.
    b.SetOwnMaterial(2, *red);   // a missing slot is made
    ASSERT_EQ(b.materials.size(), 3u);
    EXPECT_EQ(b.materials[1], nullptr);
    EXPECT_TRUE(b.OwnsMaterial(2));
}

TEST_F(MaterialTest, EachSlotGetsItsOwnCopy) {
    a.materials = {red, red, nullptr};
    const auto& own = a.GetMaterials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], own[1]);   // same shared material in two slots: two copies
    EXPECT_TRUE(a.OwnsMaterial(0) && a.OwnsMaterial(1));
    EXPECT_EQ(own[2], nullptr);
    // Reading past the end gives null and leaves the list alone, unlike SetOwnMaterial, which
    // grows it.
    EXPECT_EQ(a.GetMaterial(7), nullptr);
    own[1]->mainColor = Color::Black();
    EXPECT_EQ(own[0]->mainColor, Color(1, 0, 0));
}

TEST(Gradient, BlendsBetweenKeysAndHoldsBeyondThem) {
    // A carried brick's trail: one colour, fading in quickly and out slowly.
    const Color c(0.2f, 0.4f, 0.6f);
    // Each key is a value followed by its time, so alpha rises from 0 to 1 by time 0.05 and falls
    // back to 0 at time 1.
    Gradient g({{c, 0.0f}, {c, 1.0f}}, {{0.0f, 0.0f}, {1.0f, 0.05f}, {0.0f, 1.0f}});
    struct Case {
        float t, alpha;
    };
    // The two halfway cases sit in the middle of each ramp: 0.025 / 0.05 = 0.5 going up, and
    // (0.525 - 0.05) / 0.95 = 0.5 going down. Times -1 and 2 lie outside the keys and take the end
    // values.
    for (Case k :
         {Case{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.025f, 0.5f}, {0.05f, 1.0f}, {0.525f, 0.5f}, {1.0f, 0.0f}, {2.0f, 0.0f}}) {
        SCOPED_TRACE(k.t);
        EXPECT_NEAR(g.Evaluate(k.t).a, k.alpha, 1e-5f);
        // Alpha is forced to 1 so that this compares only the colour channels, which must stay
        // constant while alpha fades.
        EXPECT_TRUE(Color(g.Evaluate(k.t)).WithAlpha(1).ApproxEquals(c));
    }
    Gradient two = Gradient::TwoColor(Color(0, 0, 0, 1), Color(1, 1, 1, 0));
    // A quarter of the way along, the colour channels have risen to 0.25 and alpha has fallen from
    // 1 to 0.75.
    EXPECT_TRUE(two.Evaluate(0.25f).ApproxEquals(Color(0.25f, 0.25f, 0.25f, 0.75f)));
}

TEST(Gradient, KeysAreSortedAndLimited) {
    std::vector<GradientColorKey> many;
    // Twelve keys, more than the limit, are given latest first, so both the sorting and the cap
    // have work to do.
    for (int i = 11; i >= 0; --i) many.push_back({Color(i / 11.0f, 0, 0), i / 11.0f});
    Gradient g;
    g.SetKeys(many, std::vector<GradientAlphaKey>{{0.5f, 0.0f}});
    ASSERT_EQ(g.ColorKeys().size(), Gradient::kMaxKeys);
    for (std::size_t i = 1; i < g.ColorKeys().size(); ++i) EXPECT_LE(g.ColorKeys()[i - 1].time, g.ColorKeys()[i].time);
    // With a single alpha key there is nothing to blend, so its 0.5 applies at every time.
    EXPECT_FLOAT_EQ(g.Evaluate(0.9f).a, 0.5f);

    // Keys at the same time make a hard step; sorting keeps them in the order given.
    const GradientAlphaKey step[] = {{1.0f, 1.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}};
    g.SetKeys(many, step);
    // Sorted by time, the alphas are 0 at 0, then 0 and 1 at 0.5, then 1 at 1, which is flat on
    // both sides of the step. If the two keys at 0.5 were swapped, both samples would blend to 0.5
    // instead.
    EXPECT_FLOAT_EQ(g.Evaluate(0.25f).a, 0.0f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.75f).a, 1.0f);
}

TEST(TrailRenderer, RecordsMovementAndLetsOldPointsGo) {
    Scene scene;
    auto& o = scene.CreateObject("brick");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    scene.FinishAssembly();
    const float dt = 0.1f;
    scene.Tick(dt);
    EXPECT_EQ(trail.PointCount(), 1u);
    scene.Tick(dt);   // has not moved: no new point
    EXPECT_EQ(trail.PointCount(), 1u);
    for (int i = 1; i <= 3; ++i) {
        // Each move of 0.5 is above minVertexDistance, so every one of these ticks adds a point.
        o.SetPosition({0, 0.5f * i, 0});
        scene.Tick(dt);
    }
    ASSERT_EQ(trail.PointCount(), 4u);
    EXPECT_EQ(trail.GetPoint(0).position, Vec3(0));   // oldest first
    EXPECT_EQ(trail.GetPoint(3).position, Vec3(0, 1.5f, 0));

    trail.emitting = false;   // arrived: the ribbon shrinks away
    // With a lifetime of 0.5, the point born at 0.1 is now 0.65 old and goes, while the one born
    // at 0.3 is 0.45 old and stays. The next tick brings the clock to 1.25, which outlives the
    // rest.
    scene.Tick(0.25f);        // points born at 0.1, 0.3, 0.4, 0.5; now 0.75
    EXPECT_EQ(trail.PointCount(), 3u);
    scene.Tick(0.5f);
    EXPECT_EQ(trail.PointCount(), 0u);

    trail.emitting = true;
    for (int i = 0; i < 100; ++i) {
        o.SetPosition({0.2f * i, 0, 0});
        // A hundred such ticks add up to only 0.1 s, less than the lifetime, so points are lost
        // here to the capacity limit and not to age.
        scene.Tick(0.001f);
    }
    ASSERT_EQ(trail.PointCount(), TrailRenderer::kMaxPoints);   // the ring keeps the newest
    EXPECT_FLOAT_EQ(trail.GetPoint(TrailRenderer::kMaxPoints - 1).position.x, 0.2f * 99);
    // The newest point is from step 99, so a full ring reaches back to step 100 - kMaxPoints.
    EXPECT_FLOAT_EQ(trail.GetPoint(0).position.x, 0.2f * (100 - TrailRenderer::kMaxPoints));
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0u);
}

// A racer put on the podium carries its bricks along in one frame: their ribbons start
// afresh there rather than streaking from where the racer stood.
TEST(TrailRenderer, AJumpInOneFrameStartsAFreshRibbon) {
    Scene scene;
    auto& o = scene.CreateObject("brick");
    auto& trail = o.AddComponent<TrailRenderer>();
    // The whole test spans well under a second, so no point can expire and a drop in the count can
    // only come from the break.
    trail.time = 5.0f;
    scene.FinishAssembly();
    for (int i = 0; i < 4; ++i) {
        o.SetPosition({0.0f, 0.0f, 0.2f * i});
        scene.Tick(0.02f);
    }
    ASSERT_EQ(trail.PointCount(), 4u);
    // The object stands at z = 0.6 after the loop, so this single step is 90% of breakDistance and
    // must extend the ribbon.
    o.SetPosition({0.0f, 0.0f, 0.6f + trail.breakDistance * 0.9f});   // fast, but still a move
    scene.Tick(0.02f);
    EXPECT_EQ(trail.PointCount(), 5u);
    const Vec3 podium(12.0f, 4.0f, 40.0f);
    o.SetPosition(podium);
    scene.Tick(0.02f);
    ASSERT_EQ(trail.PointCount(), 1u);
    EXPECT_EQ(trail.GetPoint(0).position, podium);
    o.SetPosition(podium + Vec3(0.0f, 0.3f, 0.0f));
    scene.Tick(0.02f);
    EXPECT_EQ(trail.PointCount(), 2u);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() : camera(scene.CreateObject("Main Camera").AddComponent<Camera>()) {
        // A vertical view of 90 degrees makes the visible half height equal to the depth, and the
        // 2:1 viewport makes the half width twice that. At depth 10 the view spans 20 to each side
        // and 10 up and down.
        camera.fieldOfView = 90.0f;
        camera.viewportSize = {1000, 500};
    }
    Scene scene;
    Camera& camera;
};

TEST_F(CameraTest, ProjectsPointsInFrontAndMarksThoseBehind) {
    struct Case {
        const char* what;
        Vec3 camPos;
        Quat camRot;
        Vec3 world;
        Vec3 screen;
    };
    const Quat none = math::kIdentity;
    const Quat yaw90 = math::Euler(0, 90, 0);   // looking along +X
    // Screen points have their origin at the bottom left and carry the view depth in z. For world
    // (10, 0, 10), x is 500 + 500 * 10 / 20 = 750; for (0, 5, 10), y is 250 + 250 * 5 / 10 = 375.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, none, {0, 0, 10}, {500, 250, 10}},
        {"world +X is screen right", {0, 0, 0}, none, {10, 0, 10}, {750, 250, 10}},
        {"up is up", {0, 0, 0}, none, {0, 5, 10}, {500, 375, 10}},
        {"edge of the view", {0, 0, 0}, none, {-20, -10, 10}, {0, 0, 10}},
        {"camera moved", {3, 2, -5}, none, {3, 2, 5}, {500, 250, 10}},
        {"camera turned", {0, 0, 0}, yaw90, {10, 0, 0}, {500, 250, 10}},
        {"turned: its right is world -Z", {0, 0, 0}, yaw90, {10, 0, -10}, {750, 250, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.Object().SetPositionAndRotation(c.camPos, c.camRot);
        const Vec3 s = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    // The last case left the camera turned by 90 degrees, so it is put back before testing points
    // behind it.
    camera.Object().SetPositionAndRotation({0, 0, 0}, none);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -10}).z, 0.0f);
    EXPECT_LT(camera.WorldToScreenPoint({1, 1, -0.5f}).z, 0.0f);
    const Vec3 onPlane = camera.WorldToScreenPoint({1, 0, 0});   // no division by zero
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorldPointsTheyCameFrom) {
    camera.Object().SetPositionAndRotation({1, 8, -6}, math::LookRotation(Vec3(0, -1, 1)));
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(2, 1, 3), Vec3(-1.5f, 4, -2)}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        const Vec3 s = camera.WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0.0f);
        // The depth in s.z is what makes this reversible; x and y alone only fix a ray.
        const Vec3 back = camera.ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
        const Ray ray = camera.ScreenPointToRay(Vec2(s));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray passes through the point.
        const Vec3 toP = p - ray.origin;
        // The direction has unit length, so this quotient is the sine of the angle between the ray
        // and the point, independent of distance. A ray pointing exactly away would pass too,
        // which the dot product below rules out.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, toP)) / glm::length(toP), 0.0f, 1e-4f);
        EXPECT_GT(glm::dot(ray.direction, toP), 0.0f);
    }
    // The ray starts on the near plane.
    const Ray centre = camera.ScreenPointToRay({500, 250});
    // Only at the centre of the viewport is the distance to the near plane equal to nearClipPlane;
    // rays towards the edges start farther from the camera.
    EXPECT_NEAR(glm::distance(centre.origin, camera.Object().Position()), camera.nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithWorldToScreen) {
    camera.Object().SetPositionAndRotation({2, 3, -4}, math::Euler(20, -30, 0));
    const Vec3 p(1, 2, 5);
    const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4(p, 1);
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec3 s = camera.WorldToScreenPoint(p);
    // Normalised coordinates run from -1 to 1, so adding 1 and halving gives the fraction of the
    // viewport: 0 lands on pixel 500 across.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 1000, s.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 500, s.y, 1e-2f);
    // For a perspective projection clip.w is the depth along the view direction, the same value
    // WorldToScreenPoint returns in z.
    EXPECT_NEAR(clip.w, s.z, 1e-4f);
}

TEST_F(CameraTest, MainIsTheTaggedCamera) {
    auto& preview = scene.CreateObject("Preview Camera").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &camera);   // none tagged: the first one
    preview.Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(scene), &preview);
    // A tagged camera that is inactive is passed over, and the choice falls back to the untagged
    // one.
    preview.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), &camera);
}

// A chest: Closed -(Open)-> Opening (0.5 s) -> Opened; "Close" from any state.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : animator(scene.CreateObject("chest").AddComponent<Animator>()) {
        auto c = std::make_shared<AnimatorController>();
        // Closed is added first and is the state the tests start in. Opening carries its length
        // and the state that follows it, so it needs no trigger to move on.
        c->AddState("Closed").AddState("Opening", 0.5f, "Opened").AddState("Opened");
        c->AddTransition("Closed", "Opening", "Open");
        c->AddAnyStateTransition("Closed", "Close");
        animator.SetController(c);
        scene.FinishAssembly();
    }
    void Frame(float dt = 0.1f) { scene.Tick(dt); }
    Scene scene;
    Animator& animator;
};

TEST_F(AnimatorTest, TriggersAreTakenInTheFrameUpdateAndStatesMoveOnByThemselves) {
    EXPECT_EQ(animator.CurrentState(), "Closed");
    animator.SetTrigger("Open");
    EXPECT_TRUE(animator.IsInState("Closed"));   // not during the call
    Frame();
    EXPECT_TRUE(animator.IsInState("Opening"));
    EXPECT_FALSE(animator.IsTriggerSet("Open"));   // consumed
    // The frame that entered Opening added no time to it, so 0.3 of 0.5 gives 0.6. Another 0.3
    // reaches 0.6 s, leaving 0.1 s in Opened.
    Frame(0.3f);
    EXPECT_TRUE(animator.IsInState("Opening"));
    EXPECT_NEAR(animator.NormalizedTime(), 0.6f, 1e-4f);
    Frame(0.3f);
    EXPECT_TRUE(animator.IsInState("Opened"));
    EXPECT_NEAR(animator.StateTime(), 0.1f, 1e-4f);   // the time past the end carries over
    animator.SetTrigger("Close");
    Frame();
    EXPECT_TRUE(animator.IsInState("Closed"));
}

TEST_F(AnimatorTest, ATriggerWithNoTransitionWaitsUntilOneTakesIt) {
    animator.Play("Opened");
    animator.SetTrigger("Open");   // no Open transition out of Opened
    Frame();
    EXPECT_TRUE(animator.IsInState("Opened"));
    EXPECT_TRUE(animator.IsTriggerSet("Open"));
    animator.SetTrigger("Close");
    Frame();
    EXPECT_TRUE(animator.IsInState("Closed"));
    Frame();   // the waiting Open now applies
    EXPECT_TRUE(animator.IsInState("Opening"));

    animator.SetTrigger("Close");
    // Resetting before the frame update withdraws the trigger, so the any-state transition does
    // not fire.
    animator.ResetTrigger("Close");
    Frame();
    EXPECT_TRUE(animator.IsInState("Opening"));
}

TEST_F(AnimatorTest, OneTransitionPerFrameAndNoReentryUnlessAllowed) {
    animator.SetTrigger("Close");   // any-state into the current state: not taken, left waiting
    Frame();
    EXPECT_TRUE(animator.IsInState("Closed"));
    // The clock kept running, which shows that Closed was not entered again; a restart would have
    // set it back to 0.
    EXPECT_NEAR(animator.StateTime(), 0.1f, 1e-4f);
    animator.ResetTrigger("Close");

    animator.SetTrigger("Open");
    animator.SetTrigger("Close");
    // Close cannot be taken while already in Closed, so Open is the only transition available in
    // this frame.
    Frame();   // Open first; Close waits for the next frame
    EXPECT_TRUE(animator.IsInState("Opening"));
    Frame();
    EXPECT_TRUE(animator.IsInState("Closed"));
    EXPECT_EQ(animator.TriggerCount("Open"), 1);
    // Counts are of SetTrigger calls: Close was set twice, although one of those was reset and
    // only one led to a transition.
    EXPECT_EQ(animator.TriggerCount("Close"), 2);
}

TEST_F(AnimatorTest, SpeedScalesStateTime) {
    animator.speed = 2.0f;
    animator.SetTrigger("Open");
    Frame();
    // At double speed 0.2 s counts as 0.4, still short of 0.5; the further 0.06 s brings it to
    // 0.52 and past the end.
    Frame(0.2f);
    EXPECT_TRUE(animator.IsInState("Opening"));
    Frame(0.06f);
    EXPECT_TRUE(animator.IsInState("Opened"));
}

TEST_F(AnimatorTest, PlayJumpsAndAnUnknownStateIsReported) {
    // Play changes the state within the call and starts it at time 0, whereas a trigger waits for
    // the next frame.
    animator.Play("Opening");
    EXPECT_TRUE(animator.IsInState("Opening"));
    EXPECT_EQ(animator.StateTime(), 0.0f);
    LogCapture log;
    animator.Play("Show Brick");
    EXPECT_TRUE(animator.IsInState("Opening"));
    EXPECT_TRUE(log.Contains("Show Brick"));
}

TEST(Animator, ConditionsOnParametersAndReentryWhenAllowed) {
    Scene scene;
    auto& anim = scene.CreateObject("door").AddComponent<Animator>();
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle").AddState("Run").AddState("Hit");
    // The fields are source state, target state, trigger, conditions and whether re-entry is
    // allowed. An empty trigger lets the conditions decide alone, and an empty source matches any
    // state.
    c->transitions.push_back({"Idle", "Run", "", {{"speed", AnimatorCondition::Mode::Greater, 0.1f}}, false});
    c->transitions.push_back({"Run", "Idle", "", {{"speed", AnimatorCondition::Mode::Less, 0.1f}}, false});
    c->transitions.push_back({"", "Hit", "Hit", {{"armed", AnimatorCondition::Mode::If, 0}}, true});
    anim.SetController(c);
    scene.FinishAssembly();

    anim.SetFloat("speed", 0.5f);
    scene.Tick(0.1f);
    EXPECT_TRUE(anim.IsInState("Run"));
    anim.SetFloat("speed", 0.0f);
    scene.Tick(0.1f);
    EXPECT_TRUE(anim.IsInState("Idle"));

    anim.SetTrigger("Hit");   // condition not met: the trigger waits
    scene.Tick(0.1f);
    EXPECT_TRUE(anim.IsInState("Idle"));
    // The trigger set earlier is still pending, so meeting the condition is enough and it is not
    // set again.
    anim.SetBool("armed", true);
    scene.Tick(0.1f);
    EXPECT_TRUE(anim.IsInState("Hit"));
    // This tick moves the state time off 0, so the 0 checked at the end can only come from a
    // restart.
    scene.Tick(0.1f);
    anim.SetTrigger("Hit");   // may restart itself
    scene.Tick(0.1f);
    EXPECT_TRUE(anim.IsInState("Hit"));
    EXPECT_NEAR(anim.StateTime(), 0.0f, 1e-6f);
}

TEST(ParticleEffect, PlaysWhenShownAndStopsAfterItsRun) {
    Scene scene;
    auto& point = scene.CreateObject("confetti point");
    auto& fx = point.AddComponent<ParticleEffect>();
    fx.duration = 1.0f;
    // Hidden before assembly finishes, so the effect has no chance to start until the object is
    // shown.
    point.SetActive(false);   // celebration points start hidden
    scene.FinishAssembly();
    EXPECT_FALSE(fx.IsPlaying());
    point.SetActive(true);
    EXPECT_TRUE(fx.IsPlaying());
    scene.Tick(0.6f);
    EXPECT_TRUE(fx.IsPlaying());
    scene.Tick(0.6f);
    EXPECT_FALSE(fx.IsPlaying());

    fx.loop = true;
    // The object is already active, so no showing will start the effect and it has to be played
    // explicitly.
    fx.Play();
    scene.Tick(0.7f);
    scene.Tick(0.7f);
    EXPECT_TRUE(fx.IsPlaying());
    // Two ticks make 1.4 s, and a loop of 1 s leaves 0.4 s into the second run.
    EXPECT_NEAR(fx.Time(), 0.4f, 1e-4f);
    point.SetActive(false);
    EXPECT_FALSE(fx.IsPlaying());
}

}   // namespace
}   // namespace br
