#pragma once
#include <array>
#include <vector>

#include "game/appearance/SkinCatalogueConfig.h"
#include "game/appearance/SkinShopConfig.h"

namespace br {

class AudioLibrary;
class Image3D;
class Scene;
class SceneObject;
class SkinItem;
class SkinManager;
class SkinPanelManager;
class UiButton;
struct GameSceneOptions;

// What the shop's part of the assembly made; arrays are indexed by SkinType.
struct SkinShopRefs {
    SkinManager* skinManager = nullptr;
    SkinPanelManager* panelManager = nullptr;
    SceneObject* shopPanel = nullptr;
    UiButton* shopButton = nullptr;
    UiButton* closeButton = nullptr;
    std::array<UiButton*, 3> tabButtons{};
    std::array<SceneObject*, 3> pages{};
    std::array<std::vector<SkinItem*>, 3> items;
    std::array<std::vector<UiButton*>, 3> buyButtons;
    std::array<std::vector<UiButton*>, 3> selectButtons;
    std::array<SceneObject*, 3> previews{};   // the tabs' 3D preview objects
    std::array<Image3D*, 3> previewImages{};
};

// The skin shop's part of the game scene, in two steps: SkinManager with the other
// single-instance managers (after the game manager, whose events it follows), and later the
// shop itself: the shop button, the panel with one tab per skin type (hats, brick looks,
// colours), an item per catalogue entry with its price, buy and select buttons, and a turning
// preview of the player's choice rendered by a camera of its own. Every item is handed to its
// catalogue, so the catalogues are complete when SkinManager is created.
class SkinShopBuilder {
public:
    SkinShopBuilder(Scene& scene, const SkinCatalogueConfig& catalogues, const SkinShopConfig& config,
                    const AudioLibrary& sounds);

    SkinManager& BuildManager();
    // The shop button goes under `buttonParent`, the panel over everything under `canvas`.
    void BuildShop(SkinManager& manager, SceneObject& canvas, SceneObject& buttonParent, SkinShopRefs& refs);

    static SkinManager& BuildGameSkinManager(Scene& scene);
    // Reads skins.json and shop.json from the options' asset folder (or the platform's).
    // Throws ConfigError (or the catalogue's runtime_error) for data that cannot be used.
    static SkinShopRefs BuildGameShop(Scene& scene, SkinManager& manager, SceneObject& canvas,
                                      SceneObject& buttonParent, const AudioLibrary& sounds,
                                      const GameSceneOptions& options);

private:
    SceneObject& BuildPage(SceneObject& panel, SkinType type, SkinManager& manager, SkinShopRefs& refs);
    SkinItem& BuildItem(SceneObject& page, SkinType type, int index, const SkinEntry& entry, SkinShopRefs& refs);
    SceneObject& BuildPreview(SkinType type, SceneObject& page, SkinShopRefs& refs);
    void BuildPreviewModel(SkinType type, SceneObject& turntable);

    Scene& _scene;
    const SkinCatalogueConfig& _catalogues;
    const SkinShopConfig& _config;
    const AudioLibrary& _sounds;
};

}   // namespace br
