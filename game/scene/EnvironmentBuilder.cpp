/*
 * Builds the environment part of a game scene in two steps that share one EnvironmentManager. The
 * first creates the manager, its decorations and the sky lighting; the second needs that manager
 * and the parent objects, and adds the widgets the manager is to drive. Each static step loads the
 * configuration into a local and works through a temporary builder, so nothing is kept between
 * them but objects in the scene. The decorations are therefore recorded as templates whose
 * closures own their data and can run after the configuration is gone.
 */
#include "game/scene/EnvironmentBuilder.h"

#include <memory>
#include <string>

#include "game/appearance/EnvironmentLighting.h"
#include "game/appearance/EnvironmentManager.h"
#include "game/appearance/GroundItemSelector.h"
#include "game/appearance/LevelIndicator.h"
#include "game/scene/ConfigSound.h"
#include "game/scene/GameSceneOptions.h"
#include "game/scene/UiElements.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/Paths.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneLighting.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

// An empty asset folder in the options selects the platform's own; an asset folder "data" gives
// "data/config".
std::filesystem::path ConfigDir(const GameSceneOptions& options) {
    return (options.assetDir.empty() ? Paths::AssetDirectory() : options.assetDir) / "config";
}

}   // namespace

// Stores references and copies nothing, so the scene, the configuration and the sounds must
// outlive the builder.
EnvironmentBuilder::EnvironmentBuilder(Scene& scene, const EnvironmentConfig& config, const AudioLibrary& sounds)
    : _scene(scene), _config(config), _sounds(sounds) {}

EnvironmentManager& EnvironmentBuilder::BuildGameEnvironmentManager(Scene& scene, const AudioLibrary& sounds,
                                                                    const GameSceneOptions& options) {
    // This local must live until BuildManager returns, because the builder refers to it. The
    // returned manager is a component of a scene object, so it does not depend on either.
    const EnvironmentConfig config = EnvironmentConfig::Load(ConfigDir(options));
    return EnvironmentBuilder(scene, config, sounds).BuildManager();
}

EnvironmentRefs EnvironmentBuilder::BuildGameEnvironmentInterface(Scene& scene, EnvironmentManager& manager,
                                                                  SceneObject& indicatorParent,
                                                                  SceneObject& messageParent,
                                                                  const AudioLibrary& sounds,
                                                                  const GameSceneOptions& options) {
    // Loaded afresh, since the configuration of the manager's step ended with that call.
    const EnvironmentConfig config = EnvironmentConfig::Load(ConfigDir(options));
    EnvironmentRefs refs;
    EnvironmentBuilder(scene, config, sounds).BuildInterface(manager, indicatorParent, messageParent, refs);
    return refs;
}

EnvironmentManager& EnvironmentBuilder::BuildManager() {
    EnvironmentManager& manager = _scene.CreateObject("EnvironmentManager").AddComponent<EnvironmentManager>();
    manager.newEnvironmentSound = ConfigSound(_sounds, "environment.json", _config.newEnvironmentSound);
    manager.decorationsPrefab = DecorationsTemplate();
    SceneObject& sky = _scene.CreateObject("EnvironmentLighting");
    EnvironmentLighting& lighting = sky.AddComponent<EnvironmentLighting>();
    lighting.lighting = &sky.AddComponent<SceneLighting>();
    // Skies go in the order of the configured grounds, so a sky's index equals the ground number
    // that GroundItemTemplate takes.
    for (const GroundDecoration& ground : _config.grounds) lighting.skies.push_back(ground.sky);
    return manager;
}

// Flattens the ground's props and the configured places into one list of pieces before making the
// template: 3 props at 4 places give 12 pieces, and so 12 objects per copy.
Template EnvironmentBuilder::GroundItemTemplate(int groundNumber) const {
    struct Piece {
        MeshDesc mesh;
        Vec3 position;
        std::shared_ptr<Material> material;
    };
    // Made once: every copy shares the same materials.
    std::vector<Piece> pieces;
    // The checked access throws std::out_of_range for a number without a ground; a negative one
    // becomes a huge index and throws too.
    const GroundDecoration& decoration = _config.grounds.at(static_cast<std::size_t>(groundNumber));
    for (std::size_t p = 0; p < decoration.props.size(); ++p) {
        const DecorationProp& prop = decoration.props[p];
        // Made outside the loop over places, so one prop has the same material wherever it stands,
        // while two props of a ground never share one.
        auto material =
            std::make_shared<Material>("Decoration/" + decoration.name + "/" + std::to_string(p), prop.color);
        // A place of (2, 0, 5) and a prop offset of (0, 1, 0) put the piece at (2, 1, 5).
        for (const Vec3& place : _config.places)
            pieces.push_back({MeshDesc::Primitive(prop.shape, prop.size), place + prop.offset, material});
    }
    // The list is moved into the closure, which leaves it with no reference to the builder or its
    // configuration.
    return Template("Decoration" + std::to_string(groundNumber), [pieces = std::move(pieces)](SceneObject& root) {
        // The scene comes from the root being filled, not from _scene, since the builder may no
        // longer exist here.
        Scene& scene = root.GetScene();
        for (const Piece& piece : pieces) {
            SceneObject& o = scene.CreateObject("Prop", &root);
            o.SetLocalPosition(piece.position);
            MeshRenderer& renderer = o.AddComponent<MeshRenderer>();
            renderer.mesh = piece.mesh;
            renderer.SetSharedMaterial(piece.material);
        }
    });
}

// Nests the ground templates inside an outer one. Items are added in ground order, so index and
// ground number agree; a configuration with fewer than kGroundCount grounds makes
// GroundItemTemplate throw.
Template EnvironmentBuilder::DecorationsTemplate() const {
    std::vector<Template> items;
    for (int g = 0; g < EnvironmentConfig::kGroundCount; ++g) items.push_back(GroundItemTemplate(g));
    // A mask with the single bit of the layer set: layer 3 gives 8. The layer must lie between 0
    // and 31, as a wider shift of a 32-bit value is undefined.
    const std::uint32_t mask = 1u << static_cast<unsigned>(_config.decorationLayer);
    return Template("Decorations", [items = std::move(items), mask](SceneObject& root) {
        GroundItemSelector& current =
            root.GetScene().CreateObject("GroundItems", &root).AddComponent<GroundItemSelector>();
        // Copied rather than moved, so the template can be used again with its list intact.
        current.items = items;
        current.GroundItemLayerMask = mask;
    });
}

// Appends to the manager's indicator list without clearing it, so it is meant to run once per
// manager.
void EnvironmentBuilder::BuildInterface(EnvironmentManager& manager, SceneObject& indicatorParent,
                                        SceneObject& messageParent, EnvironmentRefs& refs) {
    // Set here as well so that a caller may replace its whole EnvironmentRefs with the result, as
    // GameSceneBuilder does, and still have the manager.
    refs.environmentManager = &manager;
    const int count = _config.levelIndicatorCount;
    const float spacing = 80.0f;
    SceneObject& row = ui::Element(_scene, indicatorParent, "LevelIndicators", Vec2(0.5f, 1.0f), Vec2(0.0f, -330.0f),
                                   Vec2(spacing * static_cast<float>(count), 80.0f));
    for (int i = 0; i < count; ++i) {
        // Centres the marks on the row: with 5 of them x runs -160, -80, 0, 80, 160, and with 4 it
        // runs -120, -40, 40, 120.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
        SceneObject& mark =
            ui::Element(_scene, row, "Level" + std::to_string(i), Vec2(0.5f), Vec2(x, 0.0f), Vec2(56.0f));
        ui::Image(mark, Color(0.0f, 0.0f, 0.0f, 0.35f), UiShape::Circle).raycastTarget = false;
        LevelIndicator& indicator = mark.AddComponent<LevelIndicator>();
        SceneObject& completed = ui::Cover(_scene, mark, "Completed");
        ui::Image(completed, ui::kGreen, UiShape::Circle, "check").raycastTarget = false;
        completed.SetActive(false);
        // Wider than the 56-unit mark, so the gold circle shows as a rim around it.
        SceneObject& current = ui::Element(_scene, mark, "Current", Vec2(0.5f), Vec2(0.0f), Vec2(72.0f));
        ui::Image(current, ui::kGold, UiShape::Circle).raycastTarget = false;
        current.SetActive(false);
        indicator.completedLevelIndicatorObject = &completed;
        indicator.currentLevelIndicatorObject = &current;
        // Both lists receive the marks from left to right, so an index means the same mark in
        // either.
        manager.levelIndicators.push_back(&indicator);
        refs.levelIndicators.push_back(&indicator);
    }
    refs.levelIndicatorRow = &row;

    SceneObject& message = ui::Element(_scene, messageParent, "NewEnvironmentMessage", Vec2(0.5f), Vec2(0.0f, 300.0f),
                                       Vec2(860.0f, 420.0f));
    ui::Image(message, ui::kPanelColor);
    ui::SetLayer(message, ui::kLayerMessage);
    SceneObject& text =
        ui::Element(_scene, message, "Text", Vec2(0.5f, 1.0f), Vec2(0.0f, -130.0f), Vec2(800.0f, 200.0f));
    ui::Label(_scene, text, "Label", "New environment!", 72.0f).bold = true;
    refs.newEnvironmentOkButton =
        &ui::Button(_scene, message, "OkButton", "OK", Vec2(0.0f, -110.0f), Vec2(300.0f, 120.0f));
    // The capture refers to the scene object itself, not to a local of this method, so it holds
    // for as long as the message exists.
    refs.newEnvironmentOkButton->AddClickListener([&message] { message.SetActive(false); });
    message.SetActive(false);
    manager.newEnvironmentMessage = &message;
    refs.newEnvironmentMessage = &message;
}

}   // namespace br
