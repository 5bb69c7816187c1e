/*
 * Checks how RenderQueue turns a Scene into lists for drawing: opaque, see-through and
 * shadow-casting batches, outlines, trails, particles, labels and the lighting. The tests fill the
 * fixture's scene, call Collect and read the lists back, finding batches by the model handle that
 * the shared ModelLibrary gives for a mesh. Collect may run again on the same queue, and the tests
 * rely on every call replacing the earlier result. SortTransparent works on what was collected, so
 * it comes after Collect.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/RenderQueue.h"
#include "platform/render/models/MeshBuilder.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

// GoogleTest builds a new fixture for every test, so no object, batch or poser carries over from
// one to the next.
class RenderQueueTest : public ::testing::Test {
protected:
    // Makes one object with one mesh component. Tests hold on to the returned reference while they
    // create more objects, so they depend on components keeping their address.
    MeshRenderer& Renderer(const std::string& name, PrimitiveMesh kind, Vec3 size = Vec3(1.0f),
                           SceneObject* parent = nullptr, Color color = Color::White()) {
        SceneObject& o = scene.CreateObject(name, parent);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.mesh = MeshDesc::Primitive(kind, size);
        // A new Material on each call, so a test that later sets a texture or offset through
        // materials[0] changes that one renderer alone.
        r.materials = {std::make_shared<Material>(name, color)};
        return r;
    }
    // Returns the first batch with this model, or null when none has it, so callers assert on the
    // result before they read its instances.
    const DrawBatch* BatchOf(const std::vector<DrawBatch*>& batches, ModelHandle h) {
        for (const DrawBatch* b : batches)
            if (b->model == h) return b;
        return nullptr;
    }
    Scene scene;
    ModelLibrary library;
    // Takes library by reference to the member above, so it must stay declared after it: members
    // are initialised in declaration order.
    RenderQueue queue{library};
};

// Hundreds of bricks and steps are the reason for instancing: one batch per model, however
// many copies and colours.
TEST_F(RenderQueueTest, CopiesOfAModelShareOneBatchWhateverTheirColour) {
    // Red cycles through 0, 0.25, 0.5 and 0.75, so the bricks would split into four batches if
    // colour kept instances apart.
    for (int i = 0; i < 300; ++i)
        Renderer("Brick" + std::to_string(i), PrimitiveMesh::Brick, Vec3(0.6f, 0.2f, 0.3f), nullptr,
                 Color(static_cast<float>(i % 4) / 4.0f, 0.5f, 0.5f));
    // Depths run from 0.5 to 0.99, so no two steps are the same size, yet all fifty must land in
    // the one box batch.
    for (int i = 0; i < 50; ++i)
        Renderer("Step" + std::to_string(i), PrimitiveMesh::Box, Vec3(1.6f, 0.2f, 0.5f + i * 0.01f));
    queue.Collect(scene);
    // One batch for the brick model and one for the box; 300 + 50 instances between them.
    ASSERT_EQ(queue.Opaque().size(), 2u);
    std::size_t instances = 0;
    for (const DrawBatch* b : queue.Opaque()) instances += b->instances.size();
    EXPECT_EQ(instances, 350u);
    EXPECT_EQ(queue.RendererCount(), 350u);
    // A second frame reuses the batches: the same counts, not doubled.
    queue.Collect(scene);
    ASSERT_EQ(queue.Opaque().size(), 2u);
    EXPECT_EQ(queue.Opaque()[0]->instances.size() + queue.Opaque()[1]->instances.size(), 350u);
}

// Every object uses a different primitive, so a model handle points to exactly one of them in the
// checks below.
TEST_F(RenderQueueTest, WhatIsHiddenOrFlaggedGoesWhereItShould) {
    MeshRenderer& shown = Renderer("Shown", PrimitiveMesh::Box, Vec3(1.0f));
    MeshRenderer& inactive = Renderer("Inactive", PrimitiveMesh::Sphere);
    inactive.Object().SetActive(false);
    MeshRenderer& disabled = Renderer("Disabled", PrimitiveMesh::Cylinder);
    disabled.SetEnabled(false);
    MeshRenderer& noShadow = Renderer("Wall", PrimitiveMesh::Ramp);
    noShadow.castShadows = false;
    noShadow.receiveShadows = false;
    // Alpha 0.6 is what sends the gate to the transparent list; no other flag is set on it.
    Renderer("Gate", PrimitiveMesh::Quad, Vec3(2.0f), nullptr, Color(0.2f, 0.8f, 0.3f, 0.6f));
    MeshRenderer& layered = Renderer("OtherLayer", PrimitiveMesh::Capsule);
    layered.Object().SetLayer(5);
    // Under a canvas: the interface's, not the world's.
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Renderer("InCanvas", PrimitiveMesh::Plane, Vec3(1.0f), &canvas);

    // Layer n is bit n of the mask. Clearing bit 5 leaves out the capsule and keeps every other
    // layer.
    queue.Collect(scene, ~(1u << 5));
    EXPECT_EQ(queue.RendererCount(), 3u);   // shown, wall, gate
    ASSERT_EQ(queue.Opaque().size(), 2u);
    ASSERT_EQ(queue.Transparent().size(), 1u);
    EXPECT_EQ(queue.Transparent()[0]->instances[0].color0.a, 0.6f);
    // The see-through gate and the wall cast no shadow; only the box does.
    ASSERT_EQ(queue.ShadowCasters().size(), 1u);
    EXPECT_EQ(queue.ShadowCasters()[0]->model, library.Choose(shown.mesh).handle);
    const DrawBatch* wall = BatchOf(queue.Opaque(), library.Choose(noShadow.mesh).handle);
    ASSERT_NE(wall, nullptr);
    // params.w tells whether the instance receives shadows: 0 for the wall, which turned it off,
    // and 1 for the lava plane in a later test.
    EXPECT_EQ(wall->instances[0].params.w, 0.0f);

    // Only the capsule comes back, 3 + 1 = 4. The inactive, the disabled and the canvas objects
    // stay out whatever the mask.
    queue.Collect(scene);   // every layer
    EXPECT_EQ(queue.RendererCount(), 4u);
}

// Blending covers what lies behind, so see-through surfaces are drawn farthest first: within a
// model and across models, whatever order they were met in.
TEST_F(RenderQueueTest, SeeThroughInstancesAreDrawnFarthestFromTheEyeFirst) {
    const Color glass(0.3f, 0.8f, 1.0f, 0.3f);
    // Neither rising nor falling, so creation order cannot pass for a sorted one in either
    // direction.
    const float sphereZ[] = {4.0f, 20.0f, 9.0f};
    for (int i = 0; i < 3; ++i)
        Renderer("Bubble" + std::to_string(i), PrimitiveMesh::Sphere, Vec3(1.0f), nullptr, glass)
            .Object()
            .SetPosition({0.0f, 0.0f, sphereZ[i]});
    Renderer("Pane", PrimitiveMesh::Quad, Vec3(1.0f), nullptr, glass).Object().SetPosition({0.0f, 0.0f, 30.0f});
    Renderer("Solid", PrimitiveMesh::Box).Object().SetPosition({0.0f, 0.0f, 50.0f});
    queue.Collect(scene);
    ASSERT_EQ(queue.Transparent().size(), 2u);
    // From the origin the pane is 30 away and the bubbles 20, 9 and 4, so the pane's batch comes
    // first.
    queue.SortTransparent(Vec3(0.0f));
    EXPECT_EQ(queue.Transparent()[0]->model, library.Choose(MeshDesc::Primitive(PrimitiveMesh::Quad)).handle);
    const DrawBatch& bubbles = *queue.Transparent()[1];
    ASSERT_EQ(bubbles.instances.size(), 3u);
    // Column 3 of a glm matrix is the translation, so its z is the bubble's position.
    EXPECT_EQ(bubbles.instances[0].model[3].z, 20.0f);
    EXPECT_EQ(bubbles.instances[1].model[3].z, 9.0f);
    EXPECT_EQ(bubbles.instances[2].model[3].z, 4.0f);
    // From the far end the order turns round.
    queue.SortTransparent(Vec3(0.0f, 0.0f, 40.0f));
    // With the eye at z = 40 the bubbles at 4, 9 and 20 are 36, 31 and 20 away and the pane only
    // 10, so both the batches and the instances inside them swap order.
    EXPECT_EQ(queue.Transparent()[0]->model, bubbles.model);
    EXPECT_EQ(queue.Transparent()[0]->instances[0].model[3].z, 4.0f);
    EXPECT_EQ(queue.Opaque().size(), 1u);   // the solid box is not among them
}

// The renderer lights a scene by the first active lighting component the walk meets.
TEST_F(RenderQueueTest, TheFirstActiveSceneLightingIsTheScenes) {
    // A scene with no lighting component gives null, which users of Lighting() must expect.
    queue.Collect(scene);
    EXPECT_EQ(queue.Lighting(), nullptr);
    SceneObject& off = scene.CreateObject("Off");
    off.AddComponent<SceneLighting>();
    off.SetActive(false);
    SceneObject& night = scene.CreateObject("Night");
    SceneLighting& lighting = night.AddComponent<SceneLighting>();
    // Also active, but created after Night, so it is chosen only once Night is switched off.
    scene.CreateObject("Later").AddComponent<SceneLighting>();
    queue.Collect(scene);
    EXPECT_EQ(queue.Lighting(), &lighting);
    night.SetActive(false);
    queue.Collect(scene);
    ASSERT_NE(queue.Lighting(), nullptr);
    EXPECT_EQ(queue.Lighting()->Object().Name(), "Later");
}

TEST_F(RenderQueueTest, InstancesCarryTheirTransformSizeColoursAndScrollingTexture) {
    MeshRenderer& floor =
        Renderer("Floor", PrimitiveMesh::Box, Vec3(4.0f, 1.0f, 10.0f), nullptr, Color(0.1f, 0.2f, 0.3f));
    floor.Object().SetPosition({1.0f, 2.0f, 3.0f});
    // The first material fills color0 and the second color1 of the same instance; a second
    // material makes no second batch.
    floor.materials.push_back(std::make_shared<Material>("Second", Color(0.9f, 0.8f, 0.7f)));
    MeshRenderer& lava = Renderer("Lava", PrimitiveMesh::Plane, Vec3(5.0f, 1.0f, 5.0f));
    lava.materials[0]->texture = "lava";
    lava.materials[0]->textureOffset = Vec2(0.25f, 0.5f);
    queue.Collect(scene);
    const DrawBatch* f = BatchOf(queue.Opaque(), library.Choose(floor.mesh).handle);
    ASSERT_NE(f, nullptr);
    const DrawInstance& i = f->instances[0];
    // The size is part of the matrix: 0.5 * (4, 1, 10) + (1, 2, 3) = (3, 2.5, 8).
    EXPECT_EQ(Vec3(i.model * Vec4(0.5f, 0.5f, 0.5f, 1.0f)), Vec3(3.0f, 2.5f, 8.0f));   // the unit box's corner
    EXPECT_EQ(i.color0, Vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(i.color1, Vec4(0.9f, 0.8f, 0.7f, 1.0f));
    EXPECT_EQ(i.params.x, 0.0f);
    const DrawBatch* l = BatchOf(queue.Opaque(), library.Choose(lava.mesh).handle);
    ASSERT_NE(l, nullptr);
    // params packs the texture's pattern number, the two texture offsets and the receive-shadows
    // flag. The floor, with no texture set, has pattern 0.
    EXPECT_EQ(l->instances[0].params, Vec4(RenderQueue::PatternOf("lava"), 0.25f, 0.5f, 1.0f));
    EXPECT_TRUE(queue.HasBounds());
    // The bounds join both meshes: the lava, 5 deep around the origin, reaches z = -2.5, and the
    // floor, 10 deep around z = 3, reaches 8. A looser box passes too.
    EXPECT_LE(queue.BoundsMin().z, -2.5f + 1e-4f);
    EXPECT_GE(queue.BoundsMax().z, 8.0f - 1e-4f);
}

TEST_F(RenderQueueTest, OutlinesCoverTheirObjectsMeshesWhereverTheComponentSits) {
    MeshRenderer& body = Renderer("Body", PrimitiveMesh::Capsule, Vec3(0.6f, 1.3f, 0.6f));
    Renderer("Head", PrimitiveMesh::Sphere, Vec3(0.45f), &body.Object());
    // Sits on the parent alone, yet must reach the child's mesh as well.
    Outline& outline = body.Object().AddComponent<Outline>();   // after the renderer
    outline.outlineColor = Color(1.0f, 1.0f, 0.0f);
    outline.outlineWidth = 6.0f;
    Renderer("Elsewhere", PrimitiveMesh::Box);
    queue.Collect(scene);
    std::size_t outlined = 0;
    for (const OutlineBatch* b : queue.Outlines())
        for (const OutlineInstance& o : b->instances) {
            ++outlined;
            EXPECT_EQ(o.color, Vec4(1.0f, 1.0f, 0.0f, 1.0f));
            EXPECT_EQ(o.params.x, 6.0f);
        }
    // Body and Head, not Elsewhere. Without this count the checks in the loop would pass on an
    // empty list.
    EXPECT_EQ(outlined, 2u);
    outline.SetEnabled(false);
    queue.Collect(scene);
    EXPECT_TRUE(queue.Outlines().empty());
}

TEST_F(RenderQueueTest, TrailsParticlesAndWorldTextsAreListedOnlyWhileTheyShowSomething) {
    SceneObject& trailObject = scene.CreateObject("Trail");
    TrailRenderer& trail = trailObject.AddComponent<TrailRenderer>();
    SceneObject& fxObject = scene.CreateObject("Fx");
    ParticleEffect& fx = fxObject.AddComponent<ParticleEffect>();
    fx.playOnEnable = false;
    SceneObject& labelObject = scene.CreateObject("Label");
    labelObject.SetPosition({0.0f, 2.0f, 5.0f});
    UiText& label = labelObject.AddComponent<UiText>();
    scene.FinishAssembly();
    queue.Collect(scene);
    EXPECT_TRUE(queue.Trails().empty());      // no points yet
    EXPECT_TRUE(queue.Particles().empty());   // not playing
    EXPECT_TRUE(queue.Labels().empty());      // no text

    label.text = "+3";
    fx.Play();
    // The trail needs movement over several ticks to have something to draw: x goes 0, 1, 2 with a
    // tick after each step.
    for (int i = 0; i < 3; ++i) {
        trailObject.SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        scene.Tick(1.0f / 60.0f);
    }
    queue.Collect(scene);
    ASSERT_EQ(queue.Trails().size(), 1u);
    EXPECT_EQ(queue.Trails()[0], &trail);
    ASSERT_EQ(queue.Particles().size(), 1u);
    EXPECT_EQ(queue.Particles()[0].effect, &fx);
    ASSERT_EQ(queue.Labels().size(), 1u);
    EXPECT_EQ(queue.Labels()[0].position, Vec3(0.0f, 2.0f, 5.0f));
}

// A poser moves what is drawn, never the scene: the part's drawn matrix carries the pose, the
// object keeps its transform, and the extras join the batches.
class TiltPoser : public ProceduralPoser {
public:
    bool Poses(const Animator& a) const override { return a.Object().Name() == "Model"; }
    // Lifts Body by one and returns the identity for other parts, so Head serves as the control.
    Mat4 PartPose(const Animator&, const SceneObject& part, double) override {
        return part.Name() == "Body" ? glm::translate(Mat4(1.0f), Vec3(0.0f, 1.0f, 0.0f)) : Mat4(1.0f);
    }
    // The matrix is relative to the animated object: with Model at x = 10, the box is drawn at
    // (10, 0, 2).
    void Extras(const Animator&, double, std::vector<PoseExtra>& out) override {
        out.push_back({"box", glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, 2.0f)), Vec4(1.0f, 0.0f, 0.0f, 1.0f)});
    }
};

TEST_F(RenderQueueTest, PosersMoveTheDrawnPartsOnlyAndAddTheirExtras) {
    // The extra names its model by id, so "box" has to be registered before Collect looks for it.
    library.Register("box", [] { return MeshBuilder::Box(Vec3(1.0f)); });
    SceneObject& model = scene.CreateObject("Model");
    model.SetPosition({10.0f, 0.0f, 0.0f});
    model.AddComponent<Animator>();
    MeshRenderer& body = Renderer("Body", PrimitiveMesh::Capsule, Vec3(0.6f, 1.3f, 0.6f), &model);
    MeshRenderer& head = Renderer("Head", PrimitiveMesh::Sphere, Vec3(0.5f), &model);
    head.Object().SetLocalPosition({0.0f, 1.5f, 0.0f});
    // The queue gets only a pointer, so the poser must live through every Collect that uses it.
    TiltPoser poser;
    queue.AddPoser(&poser);
    queue.Collect(scene);

    const DrawBatch* b = BatchOf(queue.Opaque(), library.Choose(body.mesh).handle);
    const DrawBatch* h = BatchOf(queue.Opaque(), library.Choose(head.mesh).handle);
    const DrawBatch* extra = BatchOf(queue.Opaque(), library.ChooseId("box").handle);
    ASSERT_TRUE(b && h && extra);
    // Model's (10, 0, 0) plus the pose's lift of 1. Head below keeps just its own local height of
    // 1.5.
    EXPECT_EQ(Vec3(b->instances[0].model[3]), Vec3(10.0f, 1.0f, 0.0f));
    EXPECT_EQ(Vec3(h->instances[0].model[3]), Vec3(10.0f, 1.5f, 0.0f));
    EXPECT_EQ(Vec3(extra->instances[0].model[3]), Vec3(10.0f, 0.0f, 2.0f));
    EXPECT_EQ(body.Object().Position(), Vec3(10.0f, 0.0f, 0.0f));
}

}   // namespace
}   // namespace br
