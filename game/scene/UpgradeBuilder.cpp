/*
 * Creates the upgrade manager from the settings in the config folder, and later the row of three
 * cards that show and sell the upgrades. The two static functions are the entries for the game
 * scene; each makes a short-lived builder and calls one of its steps. The manager has to exist
 * before the row, because building the row writes each card into the manager's data for its type
 * and the manager into the returned refs.
 */
#include "game/scene/UpgradeBuilder.h"

#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "game/scene/ConfigSound.h"
#include "game/scene/GameSceneOptions.h"
#include "game/scene/UiElements.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/Paths.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

// What an upgrade does, in the card's few words.
const char* Describe(UpgradeType type) {
    switch (type) {
    case UpgradeType::Amount: return "Bricks at the start";
    case UpgradeType::Speed: return "Run faster";
    case UpgradeType::Push: return "Knock rivals over";
    }
    // Reached for a value outside the three cases; an empty text can still be made into a label,
    // which a null pointer could not.
    return "";
}

}   // namespace

UpgradeBuilder::UpgradeBuilder(Scene& scene, const UpgradeConfig& config, const AudioLibrary& sounds)
    : _scene(scene), _config(config), _sounds(sounds) {}

UpgradeManager& UpgradeBuilder::BuildGameUpgradeManager(Scene& scene, const AudioLibrary& sounds,
                                                        const GameSceneOptions& options) {
    const std::filesystem::path assets = options.assetDir.empty() ? Paths::AssetDirectory() : options.assetDir;
    const UpgradeConfig config = UpgradeConfig::Load(assets / "config");
    // The builder keeps references to config and sounds. It is a temporary that ends with this
    // statement, so the local config outlives it.
    return UpgradeBuilder(scene, config, sounds).BuildManager();
}

UpgradeRefs UpgradeBuilder::BuildGameUpgradeButtons(Scene& scene, UpgradeManager& manager, SceneObject& parent) {
    // The buttons need no table values: those are in the manager already.
    const UpgradeConfig none;
    // The constructor needs a library to refer to, but BuildButtons and BuildButton do not read
    // it, so an empty one does.
    const AudioLibrary noSounds;
    UpgradeRefs refs;
    UpgradeBuilder(scene, none, noSounds).BuildButtons(manager, parent, refs);
    return refs;
}

UpgradeManager& UpgradeBuilder::BuildManager() {
    UpgradeManager& manager = _scene.CreateObject("UpgradeManager").AddComponent<UpgradeManager>();
    manager.amountData.priceValue = _config.amount;
    manager.speedData.priceValue = _config.speed;
    manager.pushData.priceValue = _config.push;
    manager.upgradeSound = ConfigSound(_sounds, "upgrades.json", _config.upgradeSound);
    return manager;
}

void UpgradeBuilder::BuildButtons(UpgradeManager& manager, SceneObject& parent, UpgradeRefs& refs) {
    // Between the racers standing on the home screen and the Play button below them.
    SceneObject& row =
        ui::Element(_scene, parent, "Upgrades", Vec2(0.5f, 0.0f), Vec2(0.0f, 640.0f), Vec2(1000.0f, 210.0f));
    refs.upgradeManager = &manager;
    refs.buttonRow = &row;
    const UpgradeType types[] = {UpgradeType::Amount, UpgradeType::Speed, UpgradeType::Push};
    // The cards are 300 wide and centred at x = -330, 0 and 330, which leaves gaps of 30 and fits
    // the row's 1000. The order of types is also the index order of both arrays in refs.
    for (int i = 0; i < 3; ++i) {
        UpgradeButton& button = BuildButton(row, types[i], static_cast<float>(i - 1) * 330.0f, refs.uiButtons[i]);
        // Links the manager's data for this type to its card; swapping types here without the refs
        // would mix up the cards.
        manager.Data(types[i]).upgradeButton = &button;
        refs.buttons[i] = &button;
    }
}

UpgradeButton& UpgradeBuilder::BuildButton(SceneObject& row, UpgradeType type, float x, UiButton*& uiButton) {
    const std::string name = std::string(UpgradeTypeName(type)) + "Upgrade";
    // The built-in label stays empty, because the card lays out its own texts below.
    UiButton& click = ui::Button(_scene, row, name, "", Vec2(x, 0.0f), Vec2(300.0f, 210.0f));
    SceneObject& o = click.Object();
    UpgradeButton& button = o.AddComponent<UpgradeButton>();
    button.button = &click;

    // The two looks lie over the button's own background, under the labels.
    SceneObject& enabled = ui::Cover(_scene, o, "Enabled");
    ui::Image(enabled, ui::kGreen).raycastTarget = false;
    SceneObject& disabled = ui::Cover(_scene, o, "Disabled");
    ui::Image(disabled, ui::kGrey).raycastTarget = false;
    // The card starts in its enabled look. The two covers fill the same area, so one of them has
    // to be hidden.
    disabled.SetActive(false);
    button.enableObjects = {&enabled};
    button.disableObjects = {&disabled};

    SceneObject& title = ui::Element(_scene, o, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -26.0f), Vec2(280.0f, 48.0f));
    button.titleText = &ui::Label(_scene, title, "Text", UpgradeTypeName(type), 40.0f);
    button.titleText->bold = true;
    SceneObject& about = ui::Element(_scene, o, "About", Vec2(0.5f, 1.0f), Vec2(0.0f, -66.0f), Vec2(280.0f, 36.0f));
    ui::Label(_scene, about, "Text", Describe(type), 26.0f).color = Color(0.88f, 1.0f, 0.9f, 1.0f);
    SceneObject& level = ui::Element(_scene, o, "Level", Vec2(0.5f), Vec2(0.0f, -8.0f), Vec2(280.0f, 44.0f));
    // "LEVEL 3" on one line: the caption right-aligned in the left half, the number after it.
    ui::Label(_scene, level, "Caption", "LEVEL", 24.0f).alignment = TextAlignment::MiddleRight;
    // Label made this a full cover, so its rect is set again to the left half and shifted by 8.
    // With the number shifted 8 the other way, the two texts stay 16 apart around the middle.
    level.Find("Caption")->GetComponent<UiRect>()->Set(Vec2(0.0f), Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(-8.0f, 0.0f),
                                                       Vec2(0.0f));
    button.levelText = &ui::Label(_scene, level, "Text", "1", 40.0f);
    button.levelText->alignment = TextAlignment::MiddleLeft;
    button.levelText->bold = true;
    button.levelText->Object().GetComponent<UiRect>()->Set(Vec2(0.5f, 0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(8.0f, 0.0f),
                                                           Vec2(0.0f));

    SceneObject& price = ui::Element(_scene, o, "Price", Vec2(0.5f, 0.0f), Vec2(0.0f, 34.0f), Vec2(260.0f, 56.0f));
    SceneObject& coin = ui::Element(_scene, price, "Coin", Vec2(0.0f, 0.5f), Vec2(35.0f, 0.0f), Vec2(50.0f));
    ui::Image(coin, ui::kGold, UiShape::Circle, "coin").raycastTarget = false;
    button.priceText = &ui::Label(_scene, price, "Text", "", 40.0f);

    // Its centre is 20 inside the top right corner and its half size is 40, so the badge sticks
    // out 20 past both edges.
    SceneObject& ad = ui::Element(_scene, o, "Ad", Vec2(1.0f), Vec2(-20.0f, -20.0f), Vec2(80.0f));
    ui::Image(ad, ui::kRed, UiShape::Circle, "ad").raycastTarget = false;
    ad.SetActive(false);
    button.adObject = &ad;

    // Lies over the price strip at the same height and a little wider, so it covers the price when
    // shown. It starts hidden.
    SceneObject& max = ui::Element(_scene, o, "Max", Vec2(0.5f, 0.0f), Vec2(0.0f, 34.0f), Vec2(280.0f, 56.0f));
    ui::Image(max, ui::kGold).raycastTarget = false;
    ui::Label(_scene, max, "Text", "MAX", 48.0f).color = Color(0.2f, 0.1f, 0.0f, 1.0f);
    max.SetActive(false);
    button.maxObject = &max;

    uiButton = &click;
    return button;
}

}   // namespace br
