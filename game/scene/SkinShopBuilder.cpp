/*
 * Builds the skin shop: one item page and one 3D preview for each of the three skin types, with
 * the tabs and buttons that open them. BuildGameShop loads the settings and the catalogues and
 * calls BuildShop, which for each type runs BuildPage, then BuildPreview, and records the pair as
 * a tab of the SkinPanelManager. A skin's position in its catalogue links the parts: the same
 * index picks the SkinItem, its picture or material, and the hat or brick mesh in the preview. The
 * SkinManager must exist beforehand, since the pages append their items to its lists.
 */
#include "game/scene/SkinShopBuilder.h"

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/appearance/ColorSelector.h"
#include "game/appearance/Image3D.h"
#include "game/appearance/ShopPreview.h"
#include "game/appearance/SkinItem.h"
#include "game/appearance/SkinManager.h"
#include "game/appearance/SkinPanelManager.h"
#include "game/appearance/SkinSelector.h"
#include "game/resources/ConfigFile.h"
#include "game/resources/ResourcesManager.h"
#include "game/scene/GameSceneOptions.h"
#include "game/scene/UiElements.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRawImage.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

constexpr int kColumns = 4;
constexpr float kCellWidth = 230.0f;
constexpr float kCellHeight = 270.0f;
constexpr float kCharacterHeight = 1.6f;
constexpr float kCharacterRadius = 0.3f;

// Hat breaks out to the final return, which also serves a value outside the enum. Leaving out a
// default case lets the compiler warn when a new type is not handled.
const char* TabName(SkinType type) {
    switch (type) {
    case SkinType::Brick: return "Bricks";
    case SkinType::Color: return "Colors";
    case SkinType::Hat: break;
    }
    return "Hats";
}

const char* TypeName(SkinType type) {
    switch (type) {
    case SkinType::Brick: return "Brick";
    case SkinType::Color: return "Color";
    case SkinType::Hat: break;
    }
    return "Hat";
}

// Returns a reference into the manager, so items pushed onto the result land in the manager's own
// list.
Skin& CatalogueOf(SkinManager& manager, SkinType type) {
    switch (type) {
    case SkinType::Brick: return manager.brick;
    case SkinType::Color: return manager.color;
    case SkinType::Hat: break;
    }
    return manager.hat;
}

// Walks the tree as it stands, so it has to run after the last child is created; an object added
// later keeps its own layer.
void SetLayerInChildren(SceneObject& root, int layer) {
    root.SetLayer(layer);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) SetLayerInChildren(*root.Child(i), layer);
}

MeshRenderer& Part(Scene& scene, SceneObject& parent, const std::string& name, MeshDesc mesh, Vec3 position) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.SetLocalPosition(position);
    MeshRenderer& renderer = o.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    return renderer;
}

// Both an unreadable file and malformed JSON end in a ConfigError that carries the file's path,
// and the default JsonLimits apply to the read as well as the parse.
SkinCatalogueConfig LoadCatalogues(const std::filesystem::path& file) {
    std::string text, problem;
    if (!ReadTextFile(file, JsonLimits{}.maxBytes, text, problem)) throw ConfigError(file.string() + ": " + problem);
    nlohmann::json json;
    JsonProblem bad;
    if (!ParseJson(text, JsonLimits{}, json, bad)) throw ConfigError(bad.Format(file.string()));
    return SkinCatalogueConfig::FromJson(json, "config/skins.json");
}

}   // namespace

SkinShopBuilder::SkinShopBuilder(Scene& scene, const SkinCatalogueConfig& catalogues, const SkinShopConfig& config,
                                 const AudioLibrary& sounds)
    : _scene(scene), _catalogues(catalogues), _config(config), _sounds(sounds) {}

SkinManager& SkinShopBuilder::BuildGameSkinManager(Scene& scene) {
    return scene.CreateObject("SkinManager").AddComponent<SkinManager>();
}

SkinShopRefs SkinShopBuilder::BuildGameShop(Scene& scene, SkinManager& manager, SceneObject& canvas,
                                            SceneObject& buttonParent, const AudioLibrary& sounds,
                                            const GameSceneOptions& options) {
    const std::filesystem::path assets = options.assetDir.empty() ? Paths::AssetDirectory() : options.assetDir;
    const SkinShopConfig config = SkinShopConfig::Load(assets / "config");
    // Skins given in the options replace the file entirely, and skins.json is then not read. The
    // shop settings above are loaded in both cases.
    const SkinCatalogueConfig catalogues =
        options.skins ? *options.skins : LoadCatalogues(assets / "config" / "skins.json");
    SkinShopRefs refs;
    SkinShopBuilder(scene, catalogues, config, sounds).BuildShop(manager, canvas, buttonParent, refs);
    return refs;
}

SkinManager& SkinShopBuilder::BuildManager() { return BuildGameSkinManager(_scene); }

void SkinShopBuilder::BuildShop(SkinManager& manager, SceneObject& canvas, SceneObject& buttonParent,
                                SkinShopRefs& refs) {
    refs.skinManager = &manager;

    // The owner stays active so the tabs are wired before the shop first opens.
    SceneObject& owner = ui::Cover(_scene, canvas, "SkinShop");
    SkinPanelManager& panels = owner.AddComponent<SkinPanelManager>();
    SceneObject& panel = ui::Panel(_scene, owner, "SkinShopPanel");
    ui::SetLayer(panel, ui::kLayerOverlay);
    SceneObject& title =
        ui::Element(_scene, panel, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -120.0f), Vec2(800.0f, 120.0f));
    ui::Label(_scene, title, "Text", "Shop", 80.0f).bold = true;
    SceneObject& closeHolder = ui::Element(_scene, panel, "Close", Vec2(1.0f), Vec2(-100.0f, -120.0f), Vec2(120.0f));
    refs.closeButton = &ui::Button(_scene, closeHolder, "CloseButton", "X", Vec2(0.0f), Vec2(120.0f), ui::kGrey);
    refs.closeButton->AddClickListener([&panels] { panels.HidePanel(); });

    // Left to right order of the tabs. refs.tabButtons is indexed by this position, whereas pages,
    // items, previews and buy buttons are indexed by the enum value, so the two kinds of index
    // must not be mixed.
    const SkinType types[] = {SkinType::Hat, SkinType::Brick, SkinType::Color};
    for (int t = 0; t < 3; ++t) {
        const SkinType type = types[t];
        SkinPanel tab;
        tab.panel = &BuildPage(panel, type, manager, refs);
        tab.skinObject = &BuildPreview(type, *tab.panel, refs);

        const std::string name = std::string(TabName(type)) + "Tab";
        UiButton& button =
            ui::Button(_scene, panel, name, TabName(type), Vec2(static_cast<float>(t - 1) * 320.0f, 330.0f),
                       Vec2(300.0f, 110.0f), ui::kGrey);
        SceneObject& unselected = ui::Cover(_scene, button.Object(), "Unselected");
        ui::Image(unselected, ui::kGrey).raycastTarget = false;
        SceneObject& selected = ui::Cover(_scene, button.Object(), "Selected");
        ui::Image(selected, ui::kGold).raycastTarget = false;
        selected.SetActive(false);
        // The label reads over both looks.
        if (SceneObject* label = button.Object().Child(0))
            label->SetSiblingIndex(static_cast<int>(button.Object().ChildCount()) - 1);
        tab.button = &button;
        tab.buttonUnselectedIcon = &unselected;
        tab.buttonSelectedIcon = &selected;
        panels.skinPanels.push_back(std::move(tab));
        refs.tabButtons[t] = &button;
    }
    panels.panel = &panel;
    panel.SetActive(false);
    refs.panelManager = &panels;
    refs.shopPanel = &panel;

    SceneObject& shop =
        ui::Element(_scene, buttonParent, "Shop", Vec2(0.0f, 1.0f), Vec2(140.0f, -480.0f), Vec2(200.0f, 130.0f));
    refs.shopButton = &ui::Button(_scene, shop, "ShopButton", "Shop", Vec2(0.0f), Vec2(200.0f, 130.0f), ui::kGold);
    refs.shopButton->AddClickListener([&panels] { panels.ShowPanel(); });
}

// Adds one item per catalogue entry, in order, so an item's place in catalogue.skinItems equals
// its index. That holds only if the list starts empty; a second build with the same manager would
// append after the first items.
SceneObject& SkinShopBuilder::BuildPage(SceneObject& panel, SkinType type, SkinManager& manager, SkinShopRefs& refs) {
    const std::string name = std::string(TabName(type)) + "Page";
    SceneObject& page = ui::Cover(_scene, panel, name);
    Skin& catalogue = CatalogueOf(manager, type);
    const std::vector<SkinEntry>& entries = _catalogues.Of(type);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SkinItem& item = BuildItem(page, type, static_cast<int>(i), entries[i], refs);
        catalogue.skinItems.push_back(&item);
        refs.items[static_cast<std::size_t>(type)].push_back(&item);
    }
    page.SetActive(false);
    refs.pages[static_cast<std::size_t>(type)] = &page;
    return page;
}

SkinItem& SkinShopBuilder::BuildItem(SceneObject& page, SkinType type, int index, const SkinEntry& entry,
                                     SkinShopRefs& refs) {
    // Index 5 falls in row 1, column 1. Subtracting 1.5 centres the four columns, so x is -0.5 *
    // 230 = -115 and y is 125 - 270 = -145.
    const int row = index / kColumns;
    const int column = index % kColumns;
    const Vec2 at((static_cast<float>(column) - (kColumns - 1) * 0.5f) * kCellWidth,
                  125.0f - static_cast<float>(row) * kCellHeight);   // the first row just under the tabs
    SceneObject& cell = ui::Element(_scene, page, std::string(TypeName(type)) + std::to_string(index), Vec2(0.5f), at,
                                    Vec2(kCellWidth - 20.0f, kCellHeight - 20.0f));
    ui::Image(cell, Color(0.95f, 0.95f, 0.97f, 1.0f)).raycastTarget = false;
    SkinItem& item = cell.AddComponent<SkinItem>();
    item.price = entry.price;
    item.buySound = _sounds.Get(_config.buySound);

    SceneObject& icon = ui::Element(_scene, cell, "Icon", Vec2(0.5f, 1.0f), Vec2(0.0f, -85.0f), Vec2(130.0f));
    // A colour has no picture of its own: its swatch takes the main colour of the material with
    // the same index, or white when there is none. Hats and bricks use a picture named by type and
    // index, such as hat/2.
    if (type == SkinType::Color) {
        const std::shared_ptr<Material> material = ResourcesManager::GetMaterial(index);
        ui::Image(icon, material ? material->mainColor : Color::White(), UiShape::Circle).raycastTarget = false;
    } else {
        const std::string look = std::string(type == SkinType::Hat ? "hat/" : "brick/") + std::to_string(index);
        ui::Image(icon, Color::White(), UiShape::Rectangle, look).raycastTarget = false;
    }
    SceneObject& nameLabel =
        ui::Element(_scene, cell, "Name", Vec2(0.5f, 0.0f), Vec2(0.0f, 85.0f), Vec2(200.0f, 50.0f));
    ui::Label(_scene, nameLabel, "Text", entry.name, 34.0f).color = Color(0.15f, 0.15f, 0.2f, 1.0f);

    // Locked: the price and the buy button over the whole cell.
    SceneObject& lock = ui::Cover(_scene, cell, "Lock");
    SceneObject& price = ui::Element(_scene, lock, "Price", Vec2(0.5f, 0.0f), Vec2(0.0f, 35.0f), Vec2(200.0f, 56.0f));
    ui::Image(price, ui::kGreen).raycastTarget = false;
    SceneObject& coin = ui::Element(_scene, price, "Coin", Vec2(0.0f, 0.5f), Vec2(30.0f, 0.0f), Vec2(44.0f));
    ui::Image(coin, ui::kGold, UiShape::Circle, "coin").raycastTarget = false;
    item.priceText = &ui::Label(_scene, price, "Text", "", 36.0f);
    SceneObject& buy = ui::Cover(_scene, lock, "BuyButton");
    // Fully transparent, so the button has an area to hit over the whole cell while the icon and
    // name stay visible. The select button below is made the same way.
    ui::Image(buy, Color(1.0f, 1.0f, 1.0f, 0.0f), UiShape::Rectangle);
    item.buyButton = &buy.AddComponent<UiButton>();
    item.lockObject = &lock;

    // Unlocked: selecting it.
    SceneObject& unlock = ui::Cover(_scene, cell, "Unlock");
    SceneObject& choose = ui::Cover(_scene, unlock, "SelectButton");
    ui::Image(choose, Color(1.0f, 1.0f, 1.0f, 0.0f), UiShape::Rectangle);
    item.selectButton = &choose.AddComponent<UiButton>();
    item.unlockObject = &unlock;
    // Each item starts out locked. Lock and Unlock cover the same cell, so just one of them should
    // be active at a time.
    unlock.SetActive(false);

    SceneObject& selected = ui::Element(_scene, cell, "Selected", Vec2(1.0f), Vec2(-30.0f), Vec2(60.0f));
    ui::Image(selected, ui::kGold, UiShape::Circle, "check").raycastTarget = false;
    selected.SetActive(false);
    item.selectedObject = &selected;

    const auto t = static_cast<std::size_t>(type);
    refs.buyButtons[t].push_back(item.buyButton);
    refs.selectButtons[t].push_back(item.selectButton);
    return item;
}

// The model and its camera form a world object outside the canvas; the page gets just a frame that
// shows the camera's picture. The root is returned so the tab can hold it together with its page.
SceneObject& SkinShopBuilder::BuildPreview(SkinType type, SceneObject& page, SkinShopRefs& refs) {
    const auto t = static_cast<std::size_t>(type);
    SceneObject& root = _scene.CreateObject(std::string(TabName(type)) + "Preview");
    // All previews share one layer, so the spacing keeps them apart and not the culling mask: with
    // enum value 2 the root is 16 units along x from previewOrigin.
    root.SetPosition(_config.previewOrigin + Vec3(static_cast<float>(t) * 8.0f, 0.0f, 0.0f));

    SceneObject& turntable = _scene.CreateObject("Turntable", &root);
    ShopPreview& preview = turntable.AddComponent<ShopPreview>();
    preview.turnSpeed = _config.previewTurnSpeed;
    BuildPreviewModel(type, turntable);
    // Has to follow BuildPreviewModel, which adds the ColorSelector; earlier the lookup would find
    // none.
    preview.colorSelector = turntable.GetComponent<ColorSelector>();

    SceneObject& cameraObject = _scene.CreateObject("PreviewCamera", &root);
    // The camera stands 3.6 in front and looks at a point 0.8 up, half the character's height of
    // 1.6. The drop of 0.5 over that distance tilts it down about 8 degrees.
    const Vec3 eye(0.0f, 1.3f, -3.6f);
    cameraObject.SetLocalPosition(eye);
    cameraObject.SetLocalRotation(math::LookRotation(Vec3(0.0f, 0.8f, 0.0f) - eye));
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 35.0f;
    camera.farClipPlane = 20.0f;
    // One bit for the preview layer, for example layer 5 gives 32, so the camera leaves out
    // objects on other layers. The layer must lie within 0 to 31, since a wider shift is
    // undefined.
    camera.cullingMask = 1u << static_cast<unsigned>(_config.previewLayer);
    camera.backgroundColor = Color(0.85f, 0.88f, 0.95f, 1.0f);
    camera.depth = -10 + static_cast<int>(t);   // before the game camera
    cameraObject.SetActive(false);
    // Runs once the model and camera are in place, since the camera sees only this layer.
    SetLayerInChildren(root, _config.previewLayer);

    // Between the title and the tabs, clear of both and of the first row of items.
    SceneObject& frame = ui::Element(_scene, page, "Preview", Vec2(0.5f, 1.0f), Vec2(0.0f, -385.0f), Vec2(350.0f));
    UiRawImage& image = frame.AddComponent<UiRawImage>();
    Image3D& image3D = frame.AddComponent<Image3D>();
    image3D.renderCamera = &camera;
    image3D.rawImage = &image;
    image3D.nullTexture = _config.nullTexture;
    image3D.objectParent = &turntable;

    // Hidden until its tab opens: the camera draws nothing meanwhile.
    root.SetActive(false);
    refs.previews[t] = &root;
    refs.previewImages[t] = &image3D;
    return root;
}

void SkinShopBuilder::BuildPreviewModel(SkinType type, SceneObject& turntable) {
    ColorSelector& color = turntable.AddComponent<ColorSelector>();
    if (type == SkinType::Brick) {
        // A short column of the player's bricks in each look.
        SkinSelector& looks = turntable.AddComponent<SkinSelector>();
        looks.skinType = SkinType::Brick;
        // Each look is a hidden group of three bricks at heights 0.35, 0.67 and 0.99. Looks are
        // pushed in catalogue order, so index i in looks.skins is brick skin i.
        for (std::size_t i = 0; i < _catalogues.bricks.size(); ++i) {
            SceneObject& look = _scene.CreateObject("Look" + std::to_string(i), &turntable);
            for (int b = 0; b < 3; ++b) {
                MeshRenderer& brick =
                    Part(_scene, look, "Brick" + std::to_string(b), MeshDesc::Generated("brick/" + std::to_string(i)),
                         Vec3(0.0f, 0.35f + 0.32f * static_cast<float>(b), 0.0f));
                // Bricks of every look are registered, including hidden ones, so a colour set
                // through the selector is not tied to the look on show.
                color.renderers.push_back(&brick);
            }
            look.SetActive(false);
            looks.skins.push_back(&look);
        }
        return;
    }
    // The player's racer as it will run: body, head and hat in the chosen colour.
    const float h = kCharacterHeight;
    const float r = kCharacterRadius;
    MeshRenderer& body =
        Part(_scene, turntable, "Body", MeshDesc::Primitive(PrimitiveMesh::Capsule, {2.0f * r, h * 0.8f, 2.0f * r}),
             Vec3(0.0f, h * 0.4f, 0.0f));
    MeshRenderer& head = Part(_scene, turntable, "Head", MeshDesc::Primitive(PrimitiveMesh::Sphere, Vec3(1.5f * r)),
                              Vec3(0.0f, h * 0.88f, 0.0f));
    color.renderers = {&body, &head};
    SceneObject& hats = _scene.CreateObject("Hats", &head.Object());
    // The offset is relative to the head's centre, and 0.75 of the radius is half the head's
    // diameter, which puts the hats' origin on top of the head.
    hats.SetLocalPosition({0.0f, 0.75f * r, 0.0f});
    SkinSelector& hatSelector = hats.AddComponent<SkinSelector>();
    hatSelector.skinType = SkinType::Hat;
    for (std::size_t i = 0; i < _catalogues.hats.size(); ++i) {
        SceneObject& hat = _scene.CreateObject("Hat" + std::to_string(i), &hats);
        hat.AddComponent<MeshRenderer>().mesh = MeshDesc::Generated("hat/" + std::to_string(i));
        hat.SetActive(false);
        hatSelector.skins.push_back(&hat);
    }
}

}   // namespace br
