/*
 * Assembles the racers, the camera and the stick out of bare scene objects and links their
 * components by plain pointers. BuildGameRacers is the entry for the game scene: it loads the
 * racer config, makes a factory for the length of the call, builds the camera, then fills the
 * slots through BuildPlayer and BuildOpponent. Both go through BuildRacer, which passes one
 * RacerParts through BuildModel, BuildSound and BuildBoosters; these need the root and the
 * character already set in it. The objects stay in the scene, and the parts only point at them.
 */
#include "game/scene/RacerFactory.h"

#include <algorithm>
#include <memory>

#include "game/appearance/ColorSelector.h"
#include "game/appearance/SkinSelector.h"
#include "game/appearance/SkinType.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/FistBooster.h"
#include "game/boosters/MagnetBooster.h"
#include "game/bot/AutoplayBot.h"
#include "game/bricks/BrickHolder.h"
#include "game/bricks/BrickTemplates.h"
#include "game/bricks/NewBrickManager.h"
#include "game/characters/AgentLinkMover.h"
#include "game/characters/CameraController.h"
#include "game/characters/CharacterAnimationController.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterSoundController.h"
#include "game/characters/MoveHint.h"
#include "game/characters/NonPlayerCharacter.h"
#include "game/characters/Player.h"
#include "game/characters/SelfHidingEffect.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/LevelLayout.h"
#include "game/resources/ResourcesManager.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/GameSceneOptions.h"
#include "game/scene/UiElements.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Paths.h"
#include "platform/input/Joystick.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

// BuildModel asks for the generated meshes hat/0 to hat/7, so raising this needs a mesh behind
// each new number.
constexpr int kHatLooks = 8;

// One state per animation, each entered from any state by the trigger of its name.
std::shared_ptr<const AnimatorController> CharacterAnimations() {
    // Built on the first call and shared by every racer after that, hence const: a change would
    // reach all of them.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        // Runs from 0 through Death, so it relies on Death being the last value and on there being
        // no gaps: a type added after it would get no state and no trigger.
        for (int i = 0; i <= static_cast<int>(CharacterAnimationType::Death); ++i) {
            const std::string name(CharacterAnimationName(static_cast<CharacterAnimationType>(i)));
            c->AddState(name);
            c->AddAnyStateTransition(name, name);
        }
        // Has to be one of the names added in the loop, or the controller has no state to begin
        // in.
        c->defaultState = "Idle";
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

// Makes an effect object that starts switched off; whoever keeps the returned reference has to
// activate it for the effect to be seen. The one duration goes to both the particles and the
// hiding component, so the two cannot drift apart.
SceneObject& Effect(Scene& scene, SceneObject& parent, const char* name, const char* look, float duration) {
    SceneObject& effect = scene.CreateObject(name, &parent);
    ParticleEffect& particles = effect.AddComponent<ParticleEffect>();
    particles.effect = look;
    particles.duration = duration;
    effect.AddComponent<SelfHidingEffect>().duration = duration;
    effect.SetActive(false);
    return effect;
}

}   // namespace

// `sounds` may be null: BuildSound and BuildBoosters test it and then leave the sound fields at
// their defaults.
RacerFactory::RacerFactory(Scene& scene, const RacerConfig& config, const AudioLibrary* sounds)
    : _scene(scene), _config(config), _sounds(sounds) {}

// Slot 0 is what makes the hat follow the shop (see BuildModel). The link with the camera runs
// both ways: the player holds the controller, and the controller gets the racer's root as its
// target. A null camera is accepted and leaves the racer without one.
RacerParts RacerFactory::BuildPlayer(SceneObject& startObject, Joystick* joystick, CameraController* camera,
                                     const std::string& name) {
    RacerParts parts = BuildRacer(startObject, name, true, 0);
    parts.player->joystick = joystick;
    parts.player->cameraController = camera;
    if (camera) camera->target = parts.root;
    return parts;
}

// An empty name becomes "Opponent" plus the slot, so slot 2 gives "Opponent2". The slot also picks
// the hat and must not be 0, since that value ties the hat to the shop choice.
RacerParts RacerFactory::BuildOpponent(SceneObject& startObject, int slot, const std::string& name) {
    return BuildRacer(startObject, name.empty() ? "Opponent" + std::to_string(slot) : name, false, slot);
}

// Builds what both kinds of racer share around one root object. Exactly one driver is made: for
// the player, parts.player is set while agent, linkMover and nonPlayer stay null; for an opponent
// it is the other way round. Later code tells the two apart by these pointers.
RacerParts RacerFactory::BuildRacer(SceneObject& startObject, const std::string& name, bool isPlayer, int slot) {
    RacerParts parts;
    SceneObject& root = _scene.CreateObject(name, &startObject);
    // No offset from the parent, so the racer stands exactly on its start object.
    root.SetLocalTransform(Vec3(0.0f), math::kIdentity);
    root.SetTag("Character");
    parts.root = &root;

    // Drivers first: their physics step runs before the character's own.
    if (isPlayer) {
        parts.player = &root.AddComponent<Player>();
        parts.player->upgradeParticlePrefab = Template("UpgradeParticle", [](SceneObject& effect) {
            ParticleEffect& particles = effect.AddComponent<ParticleEffect>();
            particles.effect = "upgrade";
            particles.duration = 1.0f;
        });
    } else {
        NavAgent& agent = root.AddComponent<NavAgent>();
        agent.radius = _config.agentRadius;
        agent.height = _config.agentHeight;
        agent.acceleration = _config.agentAcceleration;
        agent.angularSpeed = _config.agentAngularSpeed;
        agent.stoppingDistance = _config.agentStoppingDistance;
        agent.autoBraking = _config.agentAutoBraking;
        agent.baseOffset = 0.0f;   // the racer's origin is at its feet
        parts.agent = &agent;
        parts.linkMover = &root.AddComponent<AgentLinkMover>();
        parts.nonPlayer = &root.AddComponent<NonPlayerCharacter>();
        parts.nonPlayer->navMeshAgent = &agent;
    }

    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.mass = _config.mass;
    // Without this, contacts could tip the upright capsule over.
    body.freezeRotation = true;
    parts.body = &body;
    Collider& collider = root.AddComponent<Collider>();
    // The centre lies half the height up, which puts the capsule's lower end at the root's origin,
    // the feet: a height of 1.8 gives a centre at 0.9.
    collider.SetCapsule(_config.capsuleRadius, _config.capsuleHeight, Vec3(0.0f, _config.capsuleHeight * 0.5f, 0.0f));
    parts.collider = &collider;

    CharacterController& character = root.AddComponent<CharacterController>();
    parts.character = &character;
    character.myRigidbody = &body;
    character.myCollider = &collider;
    // Both are null for the player, whose branch above makes neither.
    character.navMeshAgent = parts.agent;
    character.agentLinkMover = parts.linkMover;
    // The drivers were added before the character existed, so their link to it can only be set
    // now.
    if (parts.player) parts.player->character = &character;
    if (parts.nonPlayer) parts.nonPlayer->character = &character;

    // These steps dereference parts.root and parts.character and write their own links into the
    // character, so they cannot move above the lines that set the two.
    BuildModel(parts, slot);
    BuildSound(parts);
    BuildBoosters(parts);

    SceneObject& holderObject = _scene.CreateObject("BrickHolder", &root);
    holderObject.SetLocalPosition(_config.brickHolderPosition);
    BrickHolder& holder = holderObject.AddComponent<BrickHolder>();
    holder.brickPrefab = BrickTemplates::CarriedBrick();
    parts.brickHolder = &holder;
    character.brickHolder = &holder;

    parts.groundHitEffect = &Effect(_scene, root, "GroundHit", "dust", 0.6f);
    parts.hitEffect = &Effect(_scene, root, "Hit", "hit", 0.6f);
    character.groundHitObject = parts.groundHitEffect;
    character.hitObject = parts.hitEffect;
    return parts;
}

// Builds the visible figure under a child of the root, sized from the capsule so that looks and
// collider change together. The selectors and the animation controller it makes are linked to the
// parts they drive.
void RacerFactory::BuildModel(RacerParts& parts, int slot) {
    SceneObject& root = *parts.root;
    const float h = _config.capsuleHeight;
    const float r = _config.capsuleRadius;
    SceneObject& model = _scene.CreateObject("Model", &root);
    parts.model = &model;
    parts.character->localTransform = &model;

    // The body stands on legs: from the hips (a fifth of the height up) to the neck.
    SceneObject& body = _scene.CreateObject("Body", &model);
    // Centred at 0.49 of the height and 0.62 of it tall, the body spans 0.18 to 0.80 of the
    // height: for a height of 2, from 0.36 to 1.6.
    body.SetLocalPosition({0.0f, h * 0.49f, 0.0f});
    MeshRenderer& bodyRenderer = body.AddComponent<MeshRenderer>();
    bodyRenderer.mesh = MeshDesc::Primitive(PrimitiveMesh::Capsule, {2.0f * r, h * 0.62f, 2.0f * r});
    SceneObject& head = _scene.CreateObject("Head", &model);
    // With a height of 2 and a radius of 0.4 the head is centred at 1.76 and 0.6 across. It starts
    // at 1.46, inside the body that ends at 1.6, so no gap shows at the neck.
    head.SetLocalPosition({0.0f, h * 0.88f, 0.0f});
    MeshRenderer& headRenderer = head.AddComponent<MeshRenderer>();
    headRenderer.mesh = MeshDesc::Primitive(PrimitiveMesh::Sphere, Vec3(1.5f * r));

    // Over the whole figure, hat included, in a darker shade of the racer's colour; the
    // carried column is not under the model and stays without one.
    Outline& outline = model.AddComponent<Outline>();
    ColorSelector& selector = root.AddComponent<ColorSelector>();
    // The hats are not in this list, so the racer's colour is not handed to them here.
    selector.renderers = {&bodyRenderer, &headRenderer};
    selector.outlines = {&outline};
    parts.colorSelector = &selector;
    parts.character->colorSelector = &selector;

    // The hat: the player's follows the shop choice, an opponent's the look drawn for its slot.
    SceneObject& hats = _scene.CreateObject("Hats", &head);
    // 0.75 of the radius is half the head's size of 1.5 radii, so the hats' origin lies on the
    // very top of the head. Change the two factors together.
    hats.SetLocalPosition({0.0f, 0.75f * r, 0.0f});
    SkinSelector& hatSelector = hats.AddComponent<SkinSelector>();
    hatSelector.skinType = SkinType::Hat;
    hatSelector.subscribeSelectedSkin = slot == 0;
    hatSelector.randomSkinIndex = slot;
    // A hat's place in `skins` equals the number in its mesh id, so the order of this loop
    // matters. All hats start hidden, and showing one is left to the selector.
    for (int i = 0; i < kHatLooks; ++i) {
        SceneObject& hat = _scene.CreateObject("Hat" + std::to_string(i), &hats);
        hat.AddComponent<MeshRenderer>().mesh = MeshDesc::Generated("hat/" + std::to_string(i));
        hat.SetActive(false);
        hatSelector.skins.push_back(&hat);
    }

    Animator& animator = model.AddComponent<Animator>();
    animator.SetController(CharacterAnimations());
    parts.animator = &animator;
    CharacterAnimationController& animation = root.AddComponent<CharacterAnimationController>();
    animation.animator = &animator;
    parts.animation = &animation;
    parts.character->characterAnimationController = &animation;
}

// The player and the controller are made even without a sound library, so the character's pointer
// to the controller is set either way; only the sounds are then missing.
void RacerFactory::BuildSound(RacerParts& parts) {
    SceneObject& root = *parts.root;
    AudioPlayer& player = root.AddComponent<AudioPlayer>();
    CharacterSoundController& sound = root.AddComponent<CharacterSoundController>();
    sound.soundPlayer = &player;
    if (_sounds) {
        sound.hitSound = _sounds->Get(_config.hitSound);
        sound.fallSound = _sounds->Get(_config.fallSound);
        sound.positiveGateSound = _sounds->Get(_config.positiveGateSound);
        sound.negativeGateSound = _sounds->Get(_config.negativeGateSound);
        sound.trampolineSound = _sounds->Get(_config.trampolineSound);
        sound.fanSound = _sounds->Get(_config.fanSound);
        sound.slideSound = _sounds->Get(_config.slideSound);
        sound.pickupSound = _sounds->Get(_config.pickupSound);
        sound.dropSound = _sounds->Get(_config.dropSound);
    }
    parts.soundPlayer = &player;
    parts.sound = &sound;
    parts.character->characterSoundController = &sound;
}

// Hangs three booster objects under one child of the root and gives the manager on the root a
// pointer to each. The booster objects themselves stay active; only their looks start switched
// off.
void RacerFactory::BuildBoosters(RacerParts& parts) {
    SceneObject& root = *parts.root;
    const float h = _config.capsuleHeight;
    // The looks float with the racer but keep the world's orientation, so both sweeps run
    // along world forward from one unit behind the racer.
    SceneObject& boosters = _scene.CreateObject("Boosters", &root);
    BoosterManager& manager = root.AddComponent<BoosterManager>();
    manager.boostersObject = &boosters;
    // The coin booster's coins burst from above the racer's head, projected to the screen.
    SceneObject& coinPoint = _scene.CreateObject("AddCoinPoint", &root);
    // A fifth of the height above the top of the capsule: 2.4 for a height of 2.
    coinPoint.SetLocalPosition({0.0f, h * 1.2f, 0.0f});
    manager.addCoinPoint = &coinPoint;
    if (_sounds) manager.pickupBoosterSound = _sounds->Get(_config.pickupBoosterSound);

    // Each look has a material of its own from materials.json ("Boosters/Shield", ...): the
    // shield's is see-through, so the racer stays visible inside it on every floor.
    auto look = [this](SceneObject& parent, const char* name, MeshDesc mesh, const char* material,
                       Vec3 at) -> SceneObject& {
        SceneObject& o = _scene.CreateObject(name, &parent);
        o.SetLocalPosition(at);
        MeshRenderer& renderer = o.AddComponent<MeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.castShadows = false;
        // When there is no such material the renderer keeps the one it has, rather than being
        // given null.
        if (std::shared_ptr<Material> m = Resources::GetMaterial(material)) renderer.SetSharedMaterial(std::move(m));
        o.SetActive(false);
        return o;
    };
    // Generated takes only the id here, so the size is set on the description afterwards.
    auto generated = [](const char* id, Vec3 size) {
        MeshDesc d = MeshDesc::Generated(id);
        d.size = size;
        return d;
    };

    SceneObject& magnetObject = _scene.CreateObject("Magnet", &boosters);
    magnetObject.SetLocalPosition({0.0f, h * 0.3f, 0.0f});
    MagnetBooster& magnet = magnetObject.AddComponent<MagnetBooster>();
    // The look hangs a full height above the magnet object, which itself sits at 0.3 of the
    // height: for a height of 2 that is 0.6 for the object and 2.6 for the look, clear of the
    // head.
    SceneObject& magnetLook =
        look(magnetObject, "Look", generated("booster/magnet", {0.5f, 0.5f, 0.5f}), "Boosters/Magnet", {0.0f, h, 0.0f});
    magnet.boosterObjects = {&magnetLook};
    magnet.scaleTransforms = {&magnetLook};
    // A child of the ordinary look, so it shows only while both are active, and scaling that look
    // scales this ring with it.
    magnet.magnetObject2 = &look(magnetLook, "Strong", generated("booster/magnetRing", {0.7f, 0.7f, 0.7f}),
                                 "Boosters/MagnetStrong", {0.0f, 0.0f, 0.0f});

    SceneObject& shieldObject = _scene.CreateObject("Shield", &boosters);
    Booster& shield = shieldObject.AddComponent<Booster>();
    // At 1.3 heights across and centred at half the height, the shield reaches 0.15 of the height
    // past the feet and past the head: for a height of 2, from -0.3 to 2.3.
    shield.boosterObjects = {&look(shieldObject, "Look", generated("booster/shield", Vec3(h * 1.3f)), "Boosters/Shield",
                                   {0.0f, h * 0.5f, 0.0f})};

    SceneObject& fistObject = _scene.CreateObject("Fist", &boosters);
    fistObject.SetLocalPosition({0.0f, h * 0.5f, 0.0f});
    FistBooster& fist = fistObject.AddComponent<FistBooster>();
    // Offset sideways and forward from the fist object at half the height, so the look sits beside
    // the body and not inside it.
    fist.boosterObjects = {
        &look(fistObject, "Look", generated("booster/fist", Vec3(0.35f)), "Boosters/Fist", {0.45f, 0.0f, 0.3f})};

    manager.magnetBooster = &magnet;
    manager.shieldBooster = &shield;
    manager.fistBooster = &fist;
    parts.boosterManager = &manager;
    parts.magnet = &magnet;
    parts.shield = &shield;
    parts.fist = &fist;
    parts.character->boosterManager = &manager;
}

// `target` may be null. The camera then keeps the pose it was created with, and the caller has to
// set target and position later, as BuildPlayer and BuildGameRacers do between them.
CameraParts RacerFactory::BuildCamera(SceneObject* target, const std::string& name) {
    CameraParts parts;
    SceneObject& root = _scene.CreateObject(name);
    root.SetTag("MainCamera");
    parts.root = &root;
    parts.camera = &root.AddComponent<Camera>();
    parts.camera->fieldOfView = _config.cameraFieldOfView;
    parts.controller = &root.AddComponent<CameraController>();
    parts.controller->target = target;
    parts.controller->distance = _config.cameraDistance;
    if (target) {
        // The position comes first because the rotation is worked out from where the camera then
        // stands. The added 2 aims it above the target's origin: from (0, 8, -6) towards a target
        // at the origin the direction is (0, -6, 6), 45 degrees down.
        root.SetPosition(parts.controller->targetPosition());
        root.SetRotation(math::LookRotation(target->Position() - root.Position() + Vec3(0.0f, 2.0f, 0.0f)));
    }
    return parts;
}

// Reads the flow panel, canvas, upgrade manager, level manager and bot from `refs`, so those have
// to be made before this call; each is tested, and one that is null is passed over. Inside, the
// stick and the camera come before the slots because the player is given both.
RacerSceneParts RacerFactory::BuildGameRacers(Scene& scene, const AudioLibrary& sounds, const GameSceneOptions& options,
                                              GameSceneRefs& refs) {
    // The same fallback as in GameSession's constructor, so both read from one config directory.
    const std::filesystem::path assets = options.assetDir.empty() ? Paths::AssetDirectory() : options.assetDir;
    const RacerConfig config = RacerConfig::Load(assets / "config");
    RacerFactory factory(scene, config, &sounds);
    RacerSceneParts parts;

    // The loose bricks the racers collect come from this manager; the assembly has no other
    // place that makes it, so it comes with the racers unless one is there already.
    if (!scene.FindComponent<NewBrickManager>(true))
        scene.CreateObject("NewBrickManager").AddComponent<NewBrickManager>().newBrickPrefab =
            BrickTemplates::LooseBrick();

    // The game panel is preferred, then the canvas. With neither there is no hint, but the stick
    // is made all the same, since the player's racer and the bot are handed it.
    SceneObject* stickParent = refs.flow.gamePanel ? refs.flow.gamePanel
        : refs.canvas                              ? &refs.canvas->Object()
                                                   : nullptr;
    parts.joystick = &scene.CreateObject("Joystick", stickParent).AddComponent<Joystick>();
    if (stickParent) {
        SceneObject& hint =
            ui::Element(scene, *stickParent, "MoveHint", Vec2(0.5f, 0.0f), Vec2(0.0f, 520.0f), Vec2(640.0f, 130.0f));
        // The hint must not take pointer input, or a drag that begins on it would be caught there
        // instead of moving the stick.
        ui::Image(hint, ui::kPanelColor).raycastTarget = false;
        ui::Label(scene, hint, "Label", "Drag to move", 64.0f).bold = true;
        // On an object of its own, so that switching the hint off does not switch the watcher off
        // too.
        MoveHint& watcher = scene.CreateObject("MoveHintWatcher").AddComponent<MoveHint>();
        watcher.joystick = parts.joystick;
        watcher.hint = &hint;
        parts.moveHint = &watcher;
    }
    // No racer exists yet, so the target is null for now; BuildPlayer fills it in for slot 0.
    // Without a player it stays null.
    if (options.camera) parts.camera = factory.BuildCamera(nullptr);
    // All four start objects are made whatever the options say. With 2 opponents, slots 1 and 2
    // are filled and slot 3 keeps empty parts, whose null pointers the code below must allow for.
    // The loop ends at slot 3, so a larger count adds nobody.
    for (int slot = 0; slot < 4; ++slot) {
        SceneObject& start = scene.CreateObject("RacerStart" + std::to_string(slot));
        start.SetPosition(kRacerStartPoints[static_cast<std::size_t>(slot)]);
        parts.starts[static_cast<std::size_t>(slot)] = &start;
        if (slot == 0 && options.player)
            parts.racers[0] = factory.BuildPlayer(start, parts.joystick, parts.camera.controller);
        else if (slot > 0 && slot <= options.opponents)
            parts.racers[static_cast<std::size_t>(slot)] = factory.BuildOpponent(start, slot);
    }
    // Every column is made ahead for the tallest the layouts lead to, so races grow none. The
    // upgrade manager, made before the racers, holds the starting amounts.
    int largestAmount = 0;
    // Takes the highest value of any upgrade level: 5, 10 and 15 give 15. Without an upgrade
    // manager it stays 0.
    if (const UpgradeManager* upgrades = refs.upgrades.upgradeManager)
        for (const PriceValue& level : upgrades->amountData.priceValue)
            largestAmount = std::max(largestAmount, static_cast<int>(level.value));
    // Looks at every layout, not just the one about to be played, because the same racers stay in
    // use as the levels change.
    const std::size_t room =
        BrickHolder::ColumnRoom(ResourcesManager::MostBrickPointsOnAStage(kLayoutCount), largestAmount);
    // kPrewarmedBricks is the lower limit, however small the computed room. Slots without a racer
    // have no holder and are skipped.
    for (RacerParts& racer : parts.racers)
        if (racer.brickHolder) racer.brickHolder->prewarmedBricks = std::max(room, BrickHolder::kPrewarmedBricks);
    // The camera starts where it will rest behind the player.
    if (parts.camera.root) parts.camera.root->SetPosition(parts.camera.controller->targetPosition());

    // The fields follow the slots, nonPlayer1 to nonPlayer3 for slots 1 to 3, and a slot left
    // empty hands over null.
    if (LevelManager* level = refs.levelManager) {
        level->player = parts.racers[0].character;
        level->nonPlayer1 = parts.racers[1].nonPlayer;
        level->nonPlayer2 = parts.racers[2].nonPlayer;
        level->nonPlayer3 = parts.racers[3].nonPlayer;
    }
    // The bot gets the very stick the player's racer was given, so its input takes the same way as
    // a finger's. With the player left out, its character is null.
    if (AutoplayBot* bot = refs.autoplayBot) {
        bot->joystick = parts.joystick;
        bot->character = parts.racers[0].character;
    }
    return parts;
}

}   // namespace br
