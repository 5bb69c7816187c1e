/*
 * Turns a LevelLayout into a tree of scene objects: the stages with their floors, bridges, gates
 * and props, then the last stage and a fall zone beneath everything. Build and BuildFile go on
 * only with a layout that has passed its checks, and build at once. MakeTemplate puts the same
 * Builder work off until the template is instantiated. Walls, step models, podium steps and coin
 * grounds are in turn templates inside the level, so their functions run after the Builder is gone
 * and must hold what they need themselves.
 */
#include "game/level/LevelBuilder.h"

#include <algorithm>
#include <cmath>

#include "game/appearance/ColorSelector.h"
#include "game/appearance/GroundColorSelector.h"
#include "game/boosters/MagnetController.h"
#include "game/level/BrickGate.h"
#include "game/level/BrickGateManager.h"
#include "game/level/BridgeController.h"
#include "game/level/BridgeStep.h"
#include "game/level/CoinGround.h"
#include "game/level/CoinGroundManager.h"
#include "game/level/GroundDoor.h"
#include "game/level/LastStage.h"
#include "game/level/Level.h"
#include "game/level/ScrollMaterialOffset.h"
#include "game/level/SlideController.h"
#include "game/level/SlideCreator.h"
#include "game/level/Stage.h"
#include "game/level/StageGround.h"
#include "platform/navigation/NavLink.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

// How far step columns and gates reach below the floor they stand on, so a probe at foot
// height meets them whatever the racer's exact height on the ramp.
constexpr float kReachBelow = 0.3f;
// Visible height of the arch above the gate's position; the trigger extends kReachBelow further
// down.
constexpr float kGateHeight = 2.6f;
constexpr float kPadHeight = 0.3f;   // pads: from 0.1 below the floor to 0.2 above
constexpr float kEdgeHeight = 2.5f;
constexpr float kFallZoneDepth = 6.0f;   // the death zone under everything starts this far below
// Added on each side of the level's bounds, so the death zone grows by 60 along both X and Z.
constexpr float kFallZoneMargin = 30.0f;
// Each floor collider grows by this on each side, so two floors that just touch overlap by 0.02.
constexpr float kSeamOverlap = 0.01f;

// Looks that a renderer can draw before the environment (or a racer's colour) takes over.
struct Looks {
    std::shared_ptr<Material> floor = std::make_shared<Material>("Level/Floor", Color(0.86f, 0.84f, 0.78f));
    std::shared_ptr<Material> wall = std::make_shared<Material>("Level/Wall", Color(0.62f, 0.58f, 0.52f));
    std::shared_ptr<Material> bridge = std::make_shared<Material>("Level/Bridge", Color(0.78f, 0.78f, 0.82f));
    std::shared_ptr<Material> step = std::make_shared<Material>("Level/Step", Color(0.9f, 0.9f, 0.9f));
    std::shared_ptr<Material> positive =
        std::make_shared<Material>("Level/GatePositive", Color(0.25f, 0.75f, 0.35f, 0.7f));
    std::shared_ptr<Material> negative =
        std::make_shared<Material>("Level/GateNegative", Color(0.85f, 0.25f, 0.25f, 0.7f));
    std::shared_ptr<Material> trampoline = std::make_shared<Material>("Level/Trampoline", Color(0.2f, 0.55f, 0.95f));
    std::shared_ptr<Material> fan = std::make_shared<Material>("Level/Fan", Color(0.65f, 0.9f, 1.0f));
    std::shared_ptr<Material> slide = std::make_shared<Material>("Level/Slide", Color(1.0f, 0.75f, 0.2f));
    std::shared_ptr<Material> magnet = std::make_shared<Material>("Level/Magnet", Color(0.85f, 0.2f, 0.3f));
    std::shared_ptr<Material> badge = std::make_shared<Material>("Level/Badge", Color::White());
    std::shared_ptr<Material> door = std::make_shared<Material>("Level/Door", Color(0.55f, 0.35f, 0.2f));
    std::shared_ptr<Material> podium = std::make_shared<Material>("Level/Podium", Color(0.95f, 0.95f, 0.95f));
    std::shared_ptr<Material> coin = std::make_shared<Material>("Level/Coin", Color(1.0f, 0.82f, 0.1f));
    std::shared_ptr<Material> chest = std::make_shared<Material>("Level/Chest", Color(0.6f, 0.38f, 0.15f));
    std::shared_ptr<Material> guideArrow = std::make_shared<Material>("Level/GuideArrow", Color(1.0f, 0.85f, 0.15f));
    // Built in a lambda because the texture name is set after construction.
    std::shared_ptr<Material> lava = [] {
        auto m = std::make_shared<Material>("Level/Lava", Color(1.0f, 0.4f, 0.1f));
        m->texture = "lava";
        return m;
    }();
};

// A single set is made on first use and lives until the program ends. Levels therefore share the
// same Material objects, and a change to one shows wherever it is used. The long life also lets
// the coin grounds template keep a plain pointer to the set.
const Looks& SharedLooks() {
    static const Looks looks;
    return looks;
}

// Grouping objects are created without a position and so sit at their parent's origin. That keeps
// the layout coordinates given to objects below them relative to the level root.
SceneObject& Child(Scene& scene, SceneObject& parent, std::string name, Vec3 localPosition = Vec3(0.0f)) {
    SceneObject& o = scene.CreateObject(std::move(name), &parent);
    o.SetLocalPosition(localPosition);
    return o;
}

// The size goes into the mesh description, not into the object's scale, so children and colliders
// of the same object are not stretched by it.
MeshRenderer& Render(SceneObject& o, PrimitiveMesh kind, Vec3 size, const std::shared_ptr<Material>& material) {
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.mesh = MeshDesc::Primitive(kind, size);
    r.materials = {material};
    return r;
}

// A box whose top face is at the object's height.
Collider& TopBox(SceneObject& o, Vec3 size, bool trigger) {
    Collider& c = o.AddComponent<Collider>();
    // The box centre lies half the height below the object: a height of 0.5 puts it at -0.25,
    // spanning -0.5 to 0.
    c.SetBox(size, {0.0f, -size.y * 0.5f, 0.0f});
    c.SetTrigger(trigger);
    return c;
}

// Gives the turn about Y that takes local +Z to the bridge direction. Bridges are modelled along
// +Z, and this rotation alone points them the right way.
Quat DirectionRotation(BridgeDirection d) {
    switch (d) {
    case BridgeDirection::Forward: return math::kIdentity;
    case BridgeDirection::Back: return math::Euler(0.0f, 180.0f, 0.0f);
    case BridgeDirection::Right: return math::Euler(0.0f, 90.0f, 0.0f);
    case BridgeDirection::Left: return math::Euler(0.0f, -90.0f, 0.0f);
    }
    // Reached only if d holds a value that none of the cases names.
    return math::kIdentity;
}

// Doors and the chest on the last coin ground share this one controller, built on the first call.
// It is handed out as const so that no user can alter it for the others.
std::shared_ptr<const AnimatorController> OpenController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Closed").AddState("Open", 0.6f, "Opened").AddState("Opened");
        c->AddAnyStateTransition("Open", "Open", true);
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

// Keeps references to the scene, layout and options, so these must outlive it. Into builds a whole
// level, while the coin grounds template makes a second Builder just to reuse Bridge and Floor.
class Builder {
public:
    Builder(Scene& scene, const LevelLayout& layout, const LevelBuildOptions& options)
        : _scene(scene), _l(layout), _o(options), _looks(SharedLooks()) {}

    // Builds the whole level under root and fills the Level's pointers. This has to happen before
    // Level::Init, which reads the stages' parent, the gate manager and the last stage.
    void Into(SceneObject& root) {
        root.SetName("Level " + std::to_string(_l.layout));
        Level& level = root.AddComponent<Level>();
        level.brickGateManager = &root.AddComponent<BrickGateManager>();
        level.chestKeyPrefab = _o.chestKeyPrefab;
        SceneObject& stages = Child(_scene, root, "Stages");
        level.stagesParent = &stages;
        // Stages are created in layout order, and Level::Init numbers them in child order, so this
        // loop decides which stage is number 0.
        for (std::size_t i = 0; i < _l.stages.size(); ++i) StageObject(stages, i);
        level.lastStage = &LastStageObject(root);
        FallZone(root);
    }

private:
    void Floor(SceneObject& parent, const FloorLayout& f, const std::string& name, bool stageGround,
               const std::string& tag) {
        // The floor's min and max are two-dimensional, and their y is the scene's Z. With min (-5,
        // 0), max (5, 12), thickness 0.5 and height 3, the size is 10 x 0.5 x 12 and the object
        // sits at (0, 3, 6), its top face at 3.
        Vec3 size{f.max.x - f.min.x, f.thickness, f.max.y - f.min.y};
        SceneObject& o = Child(_scene, parent, name, {(f.min.x + f.max.x) * 0.5f, f.y, (f.min.y + f.max.y) * 0.5f});
        o.SetTag(tag);
        // Pieces that touch overlap by a hair, so a ray down an exact seam still meets one.
        TopBox(o, size + Vec3{2.0f * kSeamOverlap, 0.0f, 2.0f * kSeamOverlap}, false);
        // The mesh hangs from the top like the collider.
        SceneObject& model = Child(_scene, o, "Model", {0.0f, -size.y * 0.5f, 0.0f});
        Render(model, PrimitiveMesh::Box, size, _looks.floor);
        model.AddComponent<GroundColorSelector>().floorIsFirst = true;
        // Set for the floors of regular stages only; the last stage and the coin grounds pass
        // false.
        if (stageGround) o.AddComponent<StageGround>();
    }

    // Builds one stage with each kind of part under its own grouping object. The Stage component
    // receives pointers to the groups it works with, while gates and props are left as plain scene
    // children.
    void StageObject(SceneObject& stages, std::size_t index) {
        const StageLayout& s = _l.stages[index];
        SceneObject& o = Child(_scene, stages, "Stage " + std::to_string(index));
        Stage& stage = o.AddComponent<Stage>();
        stage.groundsParent = &Child(_scene, o, "Grounds");
        for (std::size_t k = 0; k < s.floors.size(); ++k)
            Floor(*stage.groundsParent, s.floors[k], "Floor " + std::to_string(k), true, "Ground");
        stage.brickPointsParent = &Child(_scene, o, "BrickPoints");
        for (std::size_t k = 0; k < s.brickPoints.size(); ++k)
            Child(_scene, *stage.brickPointsParent, "Point " + std::to_string(k), s.brickPoints[k]);
        stage.bridgesParent = &Child(_scene, o, "Bridges");
        for (std::size_t k = 0; k < s.bridges.size(); ++k)
            Bridge(*stage.bridgesParent, s.bridges[k], "Bridge " + std::to_string(k));
        SceneObject& gates = Child(_scene, o, "Gates");
        for (std::size_t k = 0; k < s.gates.size(); ++k) Gate(gates, s.gates[k], k);
        SceneObject& props = Child(_scene, o, "Props");
        for (std::size_t k = 0; k < s.props.size(); ++k) Prop(props, s.props[k], k);
        stage.neutralBrickParent = &Child(_scene, o, "NeutralBricks");
        stage.wallsParent = &Child(_scene, o, "Walls");
        // Walls are only prepared as a template here, and Level::Init passes hasWall to the stage
        // later. A stage without walls keeps a default wallPrefab.
        if (!s.walls.empty()) stage.wallPrefab = WallTemplate(s.walls);
        if (index == 0) GuideArrows(o, s);
    }

    // Arrows on the first stage pointing up each bridge. They stand in every layout; the
    // player's brick holder shows them only on the very first level, while it carries bricks.
    void GuideArrows(SceneObject& stage, const StageLayout& s) {
        SceneObject& arrows = Child(_scene, stage, "GuideArrows");
        for (std::size_t k = 0; k < s.bridges.size(); ++k) {
            const BridgeLayout& b = s.bridges[k];
            const Vec3 along = b.Direction();
            // The arrow lies 1.6 before the bridge's foot and 0.06 above it, which keeps it clear
            // of the floor surface. For a start at (2, 0, 10) and a direction of (0, 0, 1) it
            // lands at (2, 0.06, 8.4).
            SceneObject& o = Child(_scene, arrows, "GuideArrow " + std::to_string(k),
                                   b.start - along * 1.6f + Vec3(0.0f, 0.06f, 0.0f));
            o.SetTag("GuideArrow");
            o.SetLocalRotation(DirectionRotation(b.direction));
            SceneObject& look = Child(_scene, o, "Arrow");
            MeshRenderer& r = look.AddComponent<MeshRenderer>();
            r.mesh = MeshDesc::Generated("prop/guideArrow");
            r.mesh.size = Vec3(2.2f);
            r.materials = {_looks.guideArrow};
            r.castShadows = false;
            // Only the inner look is switched off. The outer object, which carries the tag, stays
            // active.
            look.SetActive(false);
        }
    }

    // The steps' visible model: a unit box that the step object's scale sizes (a rung is the
    // same box turned and shrunk by BridgeStep::rotation).
    Template StepTemplate() const {
        // Copied out of the builder so that the template's function shares ownership of the
        // material and does not refer to the builder, which is gone when steps are instantiated.
        auto material = _looks.step;
        return Template("Step",
                        [material](SceneObject& root) { Render(root, PrimitiveMesh::Box, Vec3(1.0f), material); });
    }

    // Builds a bridge in its own frame, with the origin at the middle of the start edge and +Z
    // leading up the ramp, then relies on the object's rotation to face b.direction. The
    // controller is returned because a coin ground needs a pointer to its bridge.
    BridgeController& Bridge(SceneObject& parent, const BridgeLayout& b, const std::string& name) {
        SceneObject& o = Child(_scene, parent, name, b.start);
        o.SetLocalRotation(DirectionRotation(b.direction));
        BridgeController& bridge = o.AddComponent<BridgeController>();
        const float length = b.Length(), height = b.Height(), w = b.width;

        // The ramp racers walk up: a wedge from the start edge to the top edge.
        SceneObject& body = Child(_scene, o, "Body");
        body.SetTag("Bridge");
        const float hw = w * 0.5f;
        // Corners 0 and 1 are the foot, 2 and 3 the top edge, and 4 and 5 lie straight below the
        // top edge at foot height. The indices that follow depend on this order.
        std::vector<Vec3> v{{-hw, 0.0f, 0.0f},    {hw, 0.0f, 0.0f},    {-hw, height, length},
                            {hw, height, length}, {-hw, 0.0f, length}, {hw, 0.0f, length}};
        // Each triangle (a, b, c) is wound so that (b - a) x (c - a) points out of the wedge. Keep
        // that when changing corners, or faces end up turned inwards.
        std::vector<std::uint32_t> idx{0, 2, 1, 1, 2, 3,    // slope
                                       0, 4, 2, 1, 3, 5,    // sides
                                       4, 5, 2, 2, 5, 3,    // back
                                       0, 1, 4, 1, 5, 4};   // bottom
        body.AddComponent<Collider>().SetMesh(std::move(v), std::move(idx));
        SceneObject& bodyModel = Child(_scene, body, "Model", {0.0f, 0.0f, length * 0.5f});
        MeshRenderer& bodyRenderer = Render(bodyModel, PrimitiveMesh::Ramp, {w, height, length}, _looks.bridge);
        bodyModel.AddComponent<GroundColorSelector>().itsGroundBridge = true;
        bridge.meshRenderers = {&bodyRenderer};

        SceneObject& steps = Child(_scene, o, "Steps");
        bridge.bridgeStepParent = &steps;
        const float slab = b.rise;   // a step's visible thickness: one rise, lying on the ramp
        Template stepModel = StepTemplate();
        for (int i = 0; i < b.steps; ++i) {
            // The step object sits at the front of the step, at its top. With a rise of 0.2 and a
            // depth of 0.4, step 2 has its top at 0.6 and starts 0.8 along the bridge.
            float top = b.rise * static_cast<float>(i + 1);
            SceneObject& so =
                Child(_scene, steps, "Step " + std::to_string(i), {0.0f, top, b.depth * static_cast<float>(i)});
            so.SetTag("BridgeStep");
            so.SetLocalScale({w, slab, b.depth});
            // A trigger column from the step's top to below the bridge's foot (in units of the
            // object's scale, which the collider takes in).
            float column = top + kReachBelow;
            Collider& c = so.AddComponent<Collider>();
            // Sizes are divided by the object's scale. For a top of 0.6 and a slab of 0.2 the
            // column is 0.9, so the box is 4.5 units high and centred at -2.25. Scaled back, it
            // runs from the step's top down to 0.3 below the foot. The Z centre of 0.5 makes it
            // cover the full depth from the front edge onwards.
            c.SetBox({1.0f, column / slab, 1.0f}, {0.0f, -column / slab * 0.5f, 0.5f});
            c.SetTrigger(true);
            SceneObject& visible = Child(_scene, so, "StepObject");
            BridgeStep& step = so.AddComponent<BridgeStep>();
            step.stepObject = &visible;
            step.colorSelector = &so.AddComponent<ColorSelector>();
            // The steps share one template, and StepObject itself is left empty here.
            step.stepPrefab = stepModel;
            // Ladder rungs are pitched by 45 degrees, while steps of other bridge kinds lie level.
            step.rotation(b.kind == BridgeKind::Ladder ? math::Euler(-45.0f, 0.0f, 0.0f) : math::kIdentity);
        }
        return bridge;
    }

    void Gate(SceneObject& parent, const GateLayout& g, std::size_t index) {
        SceneObject& o = Child(_scene, parent, "Gate " + std::to_string(index), g.position);
        o.SetLocalRotation(math::Euler(0.0f, g.yaw, 0.0f));
        o.SetTag("BrickGate");
        Collider& c = o.AddComponent<Collider>();
        // The box is 2.9 high and centred at 1.15, so it spans -0.3 to 2.6 around the gate's
        // position.
        c.SetBox({g.width, kGateHeight + kReachBelow, 0.4f}, {0.0f, (kGateHeight - kReachBelow) * 0.5f, 0.0f});
        c.SetTrigger(true);
        BrickGate& gate = o.AddComponent<BrickGate>();
        // Builds one complete look, two posts and a panel between them. For a width of 3 the posts
        // stand at -1.4 and 1.4 with their outer faces flush with the gate's width, and the panel
        // fills the 2.6 between them.
        auto arch = [&](const std::string& name, const std::shared_ptr<Material>& m) -> SceneObject& {
            SceneObject& look = Child(_scene, o, name);
            for (float side : {-1.0f, 1.0f})
                Render(Child(_scene, look, side < 0 ? "Left" : "Right",
                             {side * (g.width * 0.5f - 0.1f), kGateHeight * 0.5f, 0.0f}),
                       PrimitiveMesh::Box, {0.2f, kGateHeight, 0.2f}, m);
            Render(Child(_scene, look, "Panel", {0.0f, kGateHeight * 0.5f, 0.0f}), PrimitiveMesh::Quad,
                   {g.width - 0.4f, kGateHeight - 0.2f, 1.0f}, m);
            return look;
        };
        gate.positiveGateObject = &arch("Positive", _looks.positive);
        gate.negativeGateObject = &arch("Negative", _looks.negative);
        // Both looks stand in the same place, so only one may be active; the positive one starts
        // on, matching the "+2" label.
        gate.negativeGateObject->SetActive(false);
        // Moved slightly towards local -Z so that the text does not lie in the same plane as the
        // panel.
        SceneObject& label = Child(_scene, o, "Label", {0.0f, kGateHeight * 0.6f, -0.05f});
        UiText& text = label.AddComponent<UiText>();
        text.text = "+2";
        text.fontSize = 96.0f;
        text.bold = true;
        gate.text = &text;
    }

    // A pad the ground ray finds from above: a trigger slab on the floor.
    SceneObject& Pad(SceneObject& parent, const std::string& name, Vec3 position, float size, const char* tag,
                     PrimitiveMesh mesh, const std::shared_ptr<Material>& look) {
        SceneObject& o = Child(_scene, parent, name, position);
        o.SetTag(tag);
        Collider& c = o.AddComponent<Collider>();
        c.SetBox({size, kPadHeight, size}, {0.0f, kPadHeight * 0.5f - 0.1f, 0.0f});
        c.SetTrigger(true);
        Render(Child(_scene, o, "Model", {0.0f, 0.05f, 0.0f}), mesh, {size, 0.1f, size}, look);
        return o;
    }

    // The index counts through the stage's whole prop list, whatever the type: a fan between two
    // trampolines makes the numbers 0, 1 and 2.
    void Prop(SceneObject& parent, const PropLayout& p, std::size_t index) {
        std::string name = std::string(PropTypeName(p.type)) + " " + std::to_string(index);
        switch (p.type) {
        // These two differ only in tag and material; both carry a link to where the racer lands.
        case PropType::Trampoline:
        case PropType::Fan: {
            bool fan = p.type == PropType::Fan;
            SceneObject& o = Pad(parent, name, p.position, p.size, fan ? "Fan" : "Trampoline", PrimitiveMesh::Cylinder,
                                 fan ? _looks.fan : _looks.trampoline);
            NavLink& link = o.AddComponent<NavLink>();
            link.startPoint = Vec3(0.0f);
            // The end is stored relative to the pad: a pad at (2, 0, 4) with its end at (2, 3, 10)
            // gives (0, 3, 6).
            link.endPoint = p.end - p.position;
            break;
        }
        case PropType::Slide: {
            SceneObject& o = Child(_scene, parent, name, p.position);
            o.SetLocalRotation(p.YawRotation());
            o.SetTag("Slide");
            Collider& c = o.AddComponent<Collider>();
            c.SetBox({p.width, kPadHeight, 1.2f}, {0.0f, kPadHeight * 0.5f - 0.1f, 0.0f});
            c.SetTrigger(true);
            // The slab is one unit long and begins at Body's origin, not centred on it, so scaling
            // Body along Z lengthens it away from the slide's mouth.
            SceneObject& body = Child(_scene, o, "Body");
            Render(Child(_scene, body, "Model", {0.0f, 0.0f, 0.5f}), PrimitiveMesh::Box, {p.width, 0.15f, 1.0f},
                   _looks.slide);
            SceneObject& end = Child(_scene, o, "End");
            SlideCreator& creator = o.AddComponent<SlideCreator>();
            creator.slideTransform = &body;
            creator.endSlideTransform = &end;
            creator.length = p.length;
            creator.hight = p.height;
            // Create takes no arguments, so the transforms, length and height have to be set
            // before this call. The end object is shared with the SlideController added next.
            creator.Create();
            o.AddComponent<SlideController>().endTransform = &end;
            NavLink& link = o.AddComponent<NavLink>();
            link.endPoint = p.SlideEnd() - p.position;
            break;
        }
        case PropType::DeathZone: {
            // The object stands at the middle of the box, so the collider needs no offset. Corners
            // (0, -1, 0) and (4, 1, 10) give a centre of (2, 0, 5) and a size of (4, 2, 10).
            SceneObject& o = Child(_scene, parent, name, (p.boxMin + p.boxMax) * 0.5f);
            o.SetTag("DeathZone");
            Collider& c = o.AddComponent<Collider>();
            c.SetBox(p.boxMax - p.boxMin);
            c.SetTrigger(true);
            break;
        }
        case PropType::Magnet: {
            SceneObject& o = Pad(parent, name, p.position, p.size, "Magnet", PrimitiveMesh::Cylinder, _looks.magnet);
            MagnetController& magnet = o.AddComponent<MagnetController>();
            // The three badges occupy the same spot above the pad and start hidden, so at most one
            // should be shown at a time.
            auto badge = [&](const char* n) -> SceneObject* {
                SceneObject& b = Child(_scene, o, n, {0.0f, 1.6f, 0.0f});
                Render(b, PrimitiveMesh::Quad, {0.8f, 0.8f, 1.0f}, _looks.badge);
                b.SetActive(false);
                return &b;
            };
            magnet.freeObject = badge("Free");
            magnet.loadingObject = badge("Loading");
            magnet.adObject = badge("Ad");
            break;
        }
        case PropType::Door: {
            SceneObject& o = Child(_scene, parent, name, p.position);
            o.SetLocalRotation(p.YawRotation());
            Collider& c = o.AddComponent<Collider>();
            // The trigger rises from the floor to 2.4 and reaches 0.5 to either side of the door's
            // plane, so opening starts before a racer is level with the wings.
            c.SetBox({p.width, 2.4f, 1.0f}, {0.0f, 1.2f, 0.0f});
            c.SetTrigger(true);
            Animator& animator = o.AddComponent<Animator>();
            animator.SetController(OpenController());
            o.AddComponent<GroundDoor>().animator = &animator;
            // Posts stand just outside the opening and wings fill it. For a width of 3 the posts
            // are centred 1.65 out with inner faces at 1.5, and each wing covers 0.025 to 1.475,
            // leaving a gap of 0.05 in the middle.
            for (float side : {-1.0f, 1.0f}) {
                Render(Child(_scene, o, side < 0 ? "PostLeft" : "PostRight",
                             {side * (p.width * 0.5f + 0.15f), 1.25f, 0.0f}),
                       PrimitiveMesh::Box, {0.3f, 2.5f, 0.3f}, _looks.door);
                Render(Child(_scene, o, side < 0 ? "WingLeft" : "WingRight", {side * p.width * 0.25f, 1.1f, 0.0f}),
                       PrimitiveMesh::Box, {p.width * 0.5f - 0.05f, 2.2f, 0.08f}, _looks.door);
            }
            break;
        }
        case PropType::Scroll: {
            // The plane is laid on the top face of the prop's box. It is given no collider, so it
            // is only something to look at; a deadly area needs its own DeathZone prop.
            SceneObject& o = Child(_scene, parent, name,
                                   {(p.boxMin.x + p.boxMax.x) * 0.5f, p.boxMax.y, (p.boxMin.z + p.boxMax.z) * 0.5f});
            Render(o, PrimitiveMesh::Plane, {p.boxMax.x - p.boxMin.x, 1.0f, p.boxMax.z - p.boxMin.z}, _looks.lava);
            o.AddComponent<ScrollMaterialOffset>().scrollSpeed = p.speed;
            break;
        }
        }
    }

    // Takes the list by value and moves it into the template, which therefore does not depend on
    // the layout staying alive.
    Template WallTemplate(std::vector<WallLayout> walls) const {
        auto material = _looks.wall;
        return Template("Walls", [walls = std::move(walls), material](SceneObject& root) {
            Scene& scene = root.GetScene();
            for (std::size_t k = 0; k < walls.size(); ++k) {
                const WallLayout& w = walls[k];
                Vec3 size{w.max.x - w.min.x, w.height, w.max.y - w.min.y};
                // Walls stand on their height y, unlike floors, which hang from it. The centre is
                // raised by half the height: y 0 and height 1.2 give 0.6.
                SceneObject& o = Child(scene, root, "Wall " + std::to_string(k),
                                       {(w.min.x + w.max.x) * 0.5f, w.y + w.height * 0.5f, (w.min.y + w.max.y) * 0.5f});
                o.AddComponent<Collider>().SetBox(size);
                Render(o, PrimitiveMesh::Box, size, material);
                o.AddComponent<GroundColorSelector>();
            }
        });
    }

    // Builds the finish area and fills the LastStage fields. Podium models, confetti and coin
    // grounds are only assigned as templates; LastStage instantiates the first two in OnCreate and
    // the last in Init.
    LastStage& LastStageObject(SceneObject& root) {
        const LastStageLayout& l = _l.lastStage;
        SceneObject& o = Child(_scene, root, "LastStage");
        LastStage& last = o.AddComponent<LastStage>();
        Floor(o, l.floor, "Floor", false, "Ground");
        FloorLayout e = l.Edge();
        SceneObject& edge =
            Child(_scene, o, "Edge", {(e.min.x + e.max.x) * 0.5f, l.floor.y, (e.min.y + e.max.y) * 0.5f});
        edge.SetTag("LastStage");
        Collider& c = edge.AddComponent<Collider>();
        // The box is 3 high and centred 1 above the floor, so it spans 0.5 below to 2.5 above it.
        c.SetBox({e.max.x - e.min.x, kEdgeHeight + 0.5f, e.max.y - e.min.y}, {0.0f, (kEdgeHeight - 0.5f) * 0.5f, 0.0f});
        c.SetTrigger(true);
        // The number after the space matters: the podium step template reads it back from this
        // name to label the place. The points are added first place first, the order in which
        // LastStage hands out materials.
        for (std::size_t k = 0; k < l.podium.size(); ++k)
            last.steps.push_back(&Child(_scene, o, "Podium " + std::to_string(k + 1), l.podium[k]));
        for (std::size_t k = 0; k < l.effects.size(); ++k) {
            SceneObject& p = Child(_scene, o, "Effect " + std::to_string(k), l.effects[k]);
            // Off from the start, so effects placed under these points stay hidden until
            // LastStage::SetStepColor activates them.
            p.SetActive(false);
            last.particles.push_back(&p);
        }
        // A podium step reaches from its point down into the floor: one template, three heights.
        float floorY = l.floor.y;
        auto podiumLook = _looks.podium;
        last.stepPrefab = Template("PodiumStep", [floorY, podiumLook](SceneObject& root) {
            // The height is the point's distance above the floor plus 0.5 that sinks into it: a
            // point 1.2 up gives 1.7. A point at or below floor height still counts as 0.05, and a
            // copy without a parent becomes 1.0 high.
            float h = std::max(0.05f, root.Parent() ? root.Parent()->Position().y - floorY : 0.5f) + 0.5f;
            TopBox(root, {1.8f, h, 1.8f}, false);
            // Bevelled, so each step shows its edges in the light, with its place on the front.
            Render(Child(root.GetScene(), root, "Model", {0.0f, -h * 0.5f, 0.0f}), PrimitiveMesh::Brick,
                   {1.8f, h, 1.8f}, podiumLook);
            // The conditional produces a temporary string, and binding it to a const reference
            // keeps it alive to the end of the function.
            const std::string& point = root.Parent() ? root.Parent()->Name() : std::string();
            const std::size_t space = point.rfind(' ');
            // "Podium 2" yields "2"; a parent whose name has no space gets no label.
            if (space != std::string::npos) {
                const float above = root.Parent()->Position().y - floorY;
                // Placed halfway up the visible part, not of the whole block, and 0.02 in front of
                // the front face at -0.9.
                UiText& place =
                    Child(root.GetScene(), root, "Place", {0.0f, -above * 0.5f, -0.92f}).AddComponent<UiText>();
                place.text = point.substr(space + 1);
                place.fontSize = 72.0f;
                place.bold = true;
            }
        });
        last.particlePrefab = Template("Confetti", [](SceneObject& root) {
            ParticleEffect& fx = root.AddComponent<ParticleEffect>();
            fx.effect = "confetti";
            fx.duration = 2.0f;
            fx.loop = true;
        });
        last.coinGroundsPrefab = CoinGroundsTemplate();
        return last;
    }

    // Prepares the staircase of coin grounds, which is built when LastStage::Init instantiates it.
    // The function then runs without this builder, so it captures a copy of the last stage's
    // layout.
    Template CoinGroundsTemplate() const {
        const LastStageLayout l = _l.lastStage;
        // A plain pointer is enough because the looks are the shared static set.
        const Looks* looks = &_looks;
        // Only the pointer is copied, so the clip must outlive the template and the grounds made
        // from it.
        const AudioClip* chestSound = _o.openChestSound;
        return Template("CoinGrounds", [l, looks, chestSound](SceneObject& root) {
            Scene& scene = root.GetScene();
            CoinGroundManager& manager = root.AddComponent<CoinGroundManager>();
            SceneObject& grounds = Child(scene, root, "Grounds");
            manager.coinGroundsParentObject = &grounds;
            LevelLayout scratch;   // the helpers need no layout of their own
            // Named variables rather than temporaries, because the helper keeps references to both
            // for as long as it is used.
            LevelBuildOptions none;
            Builder helper(scene, scratch, none);
            for (std::size_t k = 0; k < l.coinGrounds.size(); ++k) {
                const CoinGroundLayout& g = l.coinGrounds[k];
                SceneObject& o = Child(scene, grounds, "CoinGround " + std::to_string(k));
                BridgeController& bridge = helper.Bridge(o, g.bridge, "Bridge");
                // The forward ray of the winner's walk meets this box at foot height.
                const FloorLayout& f = g.floor;
                const Vec3 areaAt{(f.min.x + f.max.x) * 0.5f, f.y, (f.min.y + f.max.y) * 0.5f};
                SceneObject& area = Child(scene, o, "Ground", areaAt);
                area.SetTag("CoinGround");
                Collider& trigger = area.AddComponent<Collider>();
                // The box spans 0.5 below to 1.5 above the floor and covers its whole area.
                trigger.SetBox({f.max.x - f.min.x, 2.0f, f.max.y - f.min.y}, {0.0f, 0.5f, 0.0f});
                trigger.SetTrigger(true);
                CoinGround& ground = area.AddComponent<CoinGround>();
                ground.bridgeController = &bridge;
                // Added in layout order, which CoinGroundManager::Init relies on when it pairs
                // ground i with amount i.
                manager.coinGrounds.push_back(&ground);
                // Left untagged so that, of the ground's own objects, just the trigger area
                // carries "CoinGround".
                helper.Floor(o, f, "Floor", false, "Untagged");
                // Floor returns nothing, so its model is looked up by path. Renaming "Floor" here
                // or "Model" there would leave the colour selector null.
                SceneObject* floor = o.Find("Floor/Model");
                ground.groundColorSelector = floor ? floor->GetComponent<GroundColorSelector>() : nullptr;
                UiText& text = Child(scene, area, "Amount", {0.0f, 1.8f, 0.0f}).AddComponent<UiText>();
                text.fontSize = 96.0f;
                text.bold = true;
                ground.coinText = &text;
                SceneObject& items = Child(scene, area, "Items");
                ground.itemsObject = &items;
                for (int i = 0; i < g.items; ++i) {
                    // Centres the row on the area with 0.8 between items: three items stand at
                    // -0.8, 0 and 0.8, and four at -1.2, -0.4, 0.4 and 1.2.
                    float x = (static_cast<float>(i) - static_cast<float>(g.items - 1) * 0.5f) * 0.8f;
                    Render(Child(scene, items, "Coins " + std::to_string(i), {x, 0.25f, 0.6f}), PrimitiveMesh::Cylinder,
                           {0.5f, 0.5f, 0.5f}, looks->coin);
                }
                items.SetActive(false);
                // Only the last ground gets a chest; on the others the chest animator and sound
                // are not set here. Comparing k + 1 avoids subtracting from an unsigned size.
                if (k + 1 == l.coinGrounds.size()) {
                    // The chest is a child of the area, so the area's position is taken off. This
                    // holds because the area is not rotated.
                    SceneObject& chest = Child(scene, area, "Chest", l.ChestPosition() - areaAt);
                    Render(chest, PrimitiveMesh::Box, {1.2f, 0.9f, 0.8f}, looks->chest);
                    Animator& animator = chest.AddComponent<Animator>();
                    animator.SetController(OpenController());
                    ground.chestAnimator = &animator;
                    ground.openChestSound = chestSound;
                }
            }
        });
    }

    // Puts a wide death zone under the whole level to catch whatever falls past the floors.
    void FallZone(SceneObject& root) {
        Vec2 lo, hi;
        _l.Bounds(lo, hi);
        float top = _l.LowestFloor() - kFallZoneDepth;
        // The box is 2 high and centred 1 below top, so its upper face lies exactly at top. With
        // the lowest floor at 0 it spans -8 to -6, and bounds of -10 to 10 in X make it 80 wide.
        SceneObject& o = Child(_scene, root, "FallZone", {(lo.x + hi.x) * 0.5f, top - 1.0f, (lo.y + hi.y) * 0.5f});
        o.SetTag("DeathZone");
        Collider& c = o.AddComponent<Collider>();
        c.SetBox({hi.x - lo.x + 2.0f * kFallZoneMargin, 2.0f, hi.y - lo.y + 2.0f * kFallZoneMargin});
        c.SetTrigger(true);
    }

    Scene& _scene;
    const LevelLayout& _l;
    const LevelBuildOptions& _o;
    const Looks& _looks;
};

// Builds a layout that has passed its checks.
Level* BuildChecked(Scene& scene, const LevelLayout& layout, SceneObject* parent, const LevelBuildOptions& options,
                    std::string& error, std::string_view file) {
    SceneObject& root = scene.CreateObject("Level", parent);
    // If building throws, the partly built root is destroyed, so the scene keeps no half-finished
    // level, and the caller gets null with the reason in error.
    try {
        Builder(scene, layout, options).Into(root);
    } catch (const std::exception& e) {
        scene.Destroy(root);
        error = std::string(file) + ": (root): building failed: " + e.what();
        return nullptr;
    }
    // In a scene that is already assembled, the new objects are flushed before the caller receives
    // the level.
    if (scene.Assembled()) scene.FlushCreated();
    return root.GetComponent<Level>();
}

}   // namespace

// Checks the layout and builds it only if no issue was found. Otherwise the scene is left
// untouched, error describes the issues, and null is returned.
Level* LevelBuilder::Build(Scene& scene, const LevelLayout& layout, SceneObject* parent,
                           const LevelBuildOptions& options, std::string& error, std::string_view file) {
    std::vector<LevelIssue> issues;
    ValidateLevelLayout(layout, issues);
    if (!issues.empty()) {
        // A parse result is filled just for its Describe, so issues read the same as those from
        // BuildFile.
        LevelParseResult r;
        r.issues = std::move(issues);
        error = r.Describe(file);
        return nullptr;
    }
    return BuildChecked(scene, layout, parent, options, error, file);
}

// Reads the layout from path; label is used only to name the source in messages. The parsed layout
// is local, which is enough because the build finishes before this returns.
Level* LevelBuilder::BuildFile(Scene& scene, const std::string& path, std::string_view label, SceneObject* parent,
                               const LevelBuildOptions& options, std::string& error) {
    // Reading the file checks the layout already.
    LevelParseResult parsed = LoadLevelLayoutFile(path);
    if (!parsed.Ok()) {
        error = parsed.Describe(label);
        return nullptr;
    }
    return BuildChecked(scene, *parsed.layout, parent, options, error, label);
}

// Does not check the layout, so the caller must pass one that is valid and not null. Errors thrown
// while building are not caught here either; they reach whoever instantiates the template.
Template LevelBuilder::MakeTemplate(std::shared_ptr<const LevelLayout> layout, LevelBuildOptions options) {
    // The name is formed first because the layout pointer is moved into the function below.
    std::string name = "Level " + std::to_string(layout->layout);
    // The function shares ownership of the layout and holds its own options, so it can build
    // copies long after this call.
    return Template(std::move(name), [layout = std::move(layout), options = std::move(options)](SceneObject& root) {
        Builder(root.GetScene(), *layout, options).Into(root);
    });
}

}   // namespace br
