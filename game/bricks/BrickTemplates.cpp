/*
 * Builds the object trees the brick pools copy, one for carried bricks and one for loose ones.
 * Both go through AddBrickModel, which hangs the looks under an object and wires them to the
 * colour and skin selectors and to Brick. The carried brick has that model on its root and gets
 * trails; the loose one has it on a child, with physics, animation and NewBrick on the root.
 */
#include "game/bricks/BrickTemplates.h"

#include <memory>
#include <string>

#include "game/appearance/ColorSelector.h"
#include "game/appearance/SkinSelector.h"
#include "game/appearance/SkinType.h"
#include "game/bricks/Brick.h"
#include "game/bricks/NewBrick.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"

namespace br {

namespace {

// The model part shared by both: one child per brick look, all painted by the colour
// selector, of which the skin selector shows the player's choice. Opponents' bricks take it
// too: brick looks are drawn for no one else.
Brick& AddBrickModel(SceneObject& object, bool withTrails) {
    Scene& scene = object.GetScene();
    ColorSelector& selector = object.AddComponent<ColorSelector>();
    SkinSelector& looks = object.AddComponent<SkinSelector>();
    looks.skinType = SkinType::Brick;
    for (int i = 0; i < BrickTemplates::kBrickLooks; ++i) {
        SceneObject& look = scene.CreateObject("Look" + std::to_string(i), &object);
        MeshRenderer& renderer = look.AddComponent<MeshRenderer>();
        renderer.mesh = MeshDesc::Generated("brick/" + std::to_string(i));
        selector.renderers.push_back(&renderer);
        // Look 0 is the one left showing here; the others start hidden until something switches
        // them on.
        look.SetActive(i == 0);
        looks.skins.push_back(&look);
    }
    Brick& brick = object.AddComponent<Brick>();
    brick.colorSelector = &selector;
    if (withTrails) {
        // Half of 0.5, so the trails sit at x = -0.25 and 0.25.
        const float halfWidth = BrickTemplates::kBrickSize.x * 0.5f;
        for (int side = 0; side < 2; ++side) {
            SceneObject& end = scene.CreateObject(side == 0 ? "LeftTrail" : "RightTrail", &object);
            end.SetLocalPosition({side == 0 ? -halfWidth : halfWidth, 0.0f, 0.0f});
            TrailRenderer& trail = end.AddComponent<TrailRenderer>();
            trail.time = 0.25f;
            trail.startWidth = 0.08f;
            trail.endWidth = 0.0f;
            trail.emitting = false;
            trail.SetEnabled(false);
            (side == 0 ? brick.leftTrailRenderer : brick.rightTrailRenderer) = &trail;
        }
    }
    return brick;
}

std::shared_ptr<const AnimatorController> LooseBrickAnimation() {
    // Built at the first call and then shared by the loose bricks; const, so that no holder can
    // alter it for the others.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle");
        // A quick pop when the brick appears, then rest.
        c->AddState(NewBrick::kShowState, 0.25f, "Idle");
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

}   // namespace

Template BrickTemplates::CarriedBrick() {
    // The model goes straight on the root because BrickHolder's pool looks for Brick there with
    // GetComponent.
    return Template("Brick", [](SceneObject& root) { AddBrickModel(root, true); });
}

Template BrickTemplates::LooseBrick() {
    return Template("NewBrick", [](SceneObject& root) {
        Scene& scene = root.GetScene();
        root.SetTag(NewBrick::kTag);
        SceneObject& model = scene.CreateObject("Model", &root);
        // Half the height, 0.075, the same lift as the collider's centre below, so model and box
        // stay aligned above the root.
        model.SetLocalPosition({0.0f, kBrickSize.y * 0.5f, 0.0f});
        Brick& brick = AddBrickModel(model, false);

        Rigidbody& body = root.AddComponent<Rigidbody>();
        body.mass = 0.5f;
        // Kinematic here and trigger below form the resting state; NewBrick::Init sets both again
        // from one flag at each hand-out.
        body.SetKinematic(true);
        Collider& collider = root.AddComponent<Collider>();
        // Standing on the floor, from the feet up, so the racers' forward sweep at foot
        // height finds it.
        collider.SetBox(kBrickSize, {0.0f, kBrickSize.y * 0.5f, 0.0f});
        collider.SetTrigger(true);
        Animator& animator = root.AddComponent<Animator>();
        animator.SetController(LooseBrickAnimation());

        NewBrick& newBrick = root.AddComponent<NewBrick>();
        // NewBrick::Init skips a link that is null, so a forgotten one shows up only as a missing
        // colour, physics change or animation, not as an error.
        newBrick.brick = &brick;
        newBrick.myRigidbody = &body;
        newBrick.myCollider = &collider;
        newBrick.animator = &animator;
    });
}

}   // namespace br
