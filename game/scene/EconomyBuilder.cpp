/*
 * Assembles the economy's managers and widgets in code and links them by plain pointers.
 * BuildGameEconomy picks the config and runs Build, which makes the coin and key managers and then
 * passes one EconomyRefs through the part builders; each records its objects there. The reward,
 * chest and roulette panels are built switched off under an owner that stays on and carries the
 * manager. Wire comes last, since it needs the finished refs: it links the level manager, moves
 * the reward panel and hands the key template to ResourcesManager. The template methods look up
 * their sounds once and return recipes that build new objects for each copy.
 */
#include "game/scene/EconomyBuilder.h"

#include <memory>
#include <string>

#include "game/boosters/BoosterImage.h"
#include "game/boosters/RandomBoosterManager.h"
#include "game/economy/ChanceChest.h"
#include "game/economy/ChanceChestManager.h"
#include "game/economy/ChestKey.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/CoefficientSelector.h"
#include "game/economy/CoinManager.h"
#include "game/economy/CurrencyObject.h"
#include "game/economy/CurrencyObjectManager.h"
#include "game/economy/LevelCoinManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/ButtonSound.h"
#include "game/resources/ResourcesManager.h"
#include "game/scene/ConfigSound.h"
#include "game/scene/GameSceneOptions.h"
#include "game/scene/UiElements.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/Paths.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

// "Open" leads from Closed to Open and "Close" leads back. BuildChanceChests makes the controller
// once and gives the same one to every chest.
std::shared_ptr<const AnimatorController> ChestController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Closed").AddState("Open");
    c->AddTransition("Closed", "Open", "Open");
    c->AddTransition("Open", "Closed", "Close");
    return c;
}

// The switch has no default, so a compiler can warn when a new booster type has no icon; a value
// outside the cases gets an empty name.
const char* BoosterIcon(BoosterType type) {
    switch (type) {
    case BoosterType::Magnet: return "magnet";
    case BoosterType::Shield: return "shield";
    case BoosterType::Fist: return "fist";
    case BoosterType::Brick: return "brick";
    case BoosterType::Coin: return "coin";
    }
    return "";
}

}   // namespace

// Keeps references only, so the config and the sound library must outlive the builder.
EconomyBuilder::EconomyBuilder(Scene& scene, const EconomyConfig& config, const AudioLibrary& sounds)
    : _scene(scene), _config(config), _sounds(sounds) {}

// A config given in the options wins and no file is read. Otherwise the folder is the options'
// assetDir, or the platform's when that is empty, and the settings come from its "config"
// subfolder.
EconomyRefs EconomyBuilder::BuildGameEconomy(Scene& scene, SceneObject& canvas, const AudioLibrary& sounds,
                                             const GameSceneOptions& options) {
    if (options.economy) return EconomyBuilder(scene, *options.economy, sounds).Build(canvas);
    const std::filesystem::path assets = options.assetDir.empty() ? Paths::AssetDirectory() : options.assetDir;
    // This config dies when the function returns, so nothing that Build leaves behind may refer to
    // it; the templates therefore capture clips and volumes, not the config.
    const EconomyConfig config = EconomyConfig::Load(assets / "config");
    return EconomyBuilder(scene, config, sounds).Build(canvas);
}

// The coin and key managers must exist before BuildCounters and BuildNotEnoughCoins, which write
// through r.coinManager and r.chestKeyManager. The other part builders use only what they make
// themselves.
EconomyRefs EconomyBuilder::Build(SceneObject& canvas) {
    EconomyRefs r;
    // Managers first: others may reach their Instance from their own creation handlers.
    r.coinManager = &_scene.CreateObject("CoinManager").AddComponent<CoinManager>();
    r.chestKeyManager = &_scene.CreateObject("ChestKeyManager").AddComponent<ChestKeyManager>();
    // The flying pictures go over the panels they fly from and under the messages.
    SceneObject& flying = ui::Cover(_scene, canvas, "CurrencyObjects");
    ui::SetLayer(flying, ui::kLayerFlying);
    r.currencyObjectManager = &flying.AddComponent<CurrencyObjectManager>();
    r.currencyObjectManager->currencyObjectPrefab = FlyingCurrencyTemplate();

    BuildCounters(canvas, r);
    BuildLevelReward(canvas, r);
    BuildChanceChests(canvas, r);
    BuildRoulette(canvas, r);
    BuildNotEnoughCoins(canvas, r);
    r.chestKeyPrefab = ChestKeyTemplate();
    r.openChestSound = ConfigSound(_sounds, "economy.json", _config.openChestSound);
    return r;
}

// Either pointer may be null, which skips just its own step; the level options are set in any
// case. They replace the earlier options as a whole, so an option not filled in here goes back to
// its default.
void EconomyBuilder::Wire(const EconomyRefs& refs, LevelManager* levelManager, SceneObject* levelWonPanel) {
    if (levelManager) {
        levelManager->levelCoinManager = refs.levelCoinManager;
        levelManager->randomBoosterManager = refs.randomBoosterManager;
    }
    // The reward's widgets show and hide with the level-won panel; its manager stays on the
    // always-active owner, so its wait for the next level survives the panel closing.
    if (levelWonPanel && refs.levelRewardPanel) {
        refs.levelRewardPanel->SetParent(levelWonPanel, false);
        // BuildLevelReward left the panel switched off. Its own flag must be on from here, or it
        // would stay hidden when the level-won panel opens.
        refs.levelRewardPanel->SetActive(true);
    }
    LevelBuildOptions options;
    options.chestKeyPrefab = refs.chestKeyPrefab;
    options.openChestSound = refs.openChestSound;
    ResourcesManager::SetLevelBuildOptions(std::move(options));
}

// Counter fills the text and icon fields of r through its reference parameters, so the managers
// can be given them only after both calls. The boxes are 100 high and set 120 apart, which leaves
// 20 between them.
void EconomyBuilder::BuildCounters(SceneObject& canvas, EconomyRefs& r) {
    Counter(canvas, "CoinCounter", -80.0f, UiShape::Circle, "coin", r.coinText, r.coinPosition);
    Counter(canvas, "KeyCounter", -200.0f, UiShape::Rectangle, "key", r.keyText, r.keyPosition);

    r.coinManager->coinText = r.coinText;
    r.coinManager->coinPosition = r.coinPosition;
    r.chestKeyManager->keyText = r.keyText;
    r.chestKeyManager->keyPosition = r.keyPosition;
}

// Both text and icon are outputs: they are set to the new widgets whatever they held before. The
// box and icon are no raycast targets, so they do not catch touches meant for what lies beneath.
void EconomyBuilder::Counter(SceneObject& canvas, const char* name, float y, UiShape shape, const char* picture,
                             UiText*& text, SceneObject*& icon) {
    SceneObject& box = ui::Element(_scene, canvas, name, Vec2(1.0f), Vec2(-200.0f, y), Vec2(320.0f, 100.0f));
    ui::Image(box, Color(0.0f, 0.0f, 0.0f, 0.35f)).raycastTarget = false;
    icon = &ui::Element(_scene, box, "Icon", Vec2(0.0f, 0.5f), Vec2(50.0f, 0.0f), Vec2(80.0f));
    ui::Image(*icon, ui::kGold, shape, picture).raycastTarget = false;
    // Right of the icon: a long count shrinks to fit there instead of running into it.
    text = &ui::Label(_scene, box, "Text", "");
    // The label stretches over the box but is 120 narrower and moved 50 to the right: in the 320
    // wide box it is 200 wide and runs from 110 to 310.
    text->Object().GetComponent<UiRect>()->Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(50.0f, 0.0f),
                                               Vec2(-120.0f, 0.0f));
}

// The 200 in the message and on the button is plain text. AdCoin is told only where the coins
// start from, not how many, so the texts must be kept in step with what it gives.
void EconomyBuilder::BuildNotEnoughCoins(SceneObject& canvas, EconomyRefs& r) {
    SceneObject& message =
        ui::Element(_scene, canvas, "NotEnoughCoinsMessage", Vec2(0.5f), Vec2(0.0f), Vec2(900.0f, 600.0f));
    ui::Image(message, ui::kPanelColor);
    ui::SetLayer(message, ui::kLayerMessage);
    ui::Label(_scene, message, "Text", "Not enough coins!\nWatch a video for 200 coins?");
    r.notEnoughCoinsAdButton =
        &ui::Button(_scene, message, "AdButton", "+200", Vec2(-200.0f, -190.0f), Vec2(360.0f, 130.0f), ui::kAdBlue);
    ui::AdBadge(_scene, *r.notEnoughCoinsAdButton);
    r.notEnoughCoinsCloseButton = &ui::Button(_scene, message, "CloseButton", "No thanks", Vec2(200.0f, -190.0f),
                                              Vec2(360.0f, 130.0f), ui::kGrey);
    // The listener takes copies of these two pointers because r refers to a local of Build, which
    // is gone by the time the button is pressed.
    CoinManager* coins = r.coinManager;
    SceneObject* from = &r.notEnoughCoinsAdButton->Object();
    r.notEnoughCoinsAdButton->AddClickListener([coins, from] { coins->AdCoin(from); });
    // Here message is itself a reference, so the capture refers to the scene object and not to a
    // local of this method.
    r.notEnoughCoinsCloseButton->AddClickListener([&message] { message.SetActive(false); });
    message.SetActive(false);
    r.notEnoughCoinsMessage = &message;
    r.coinManager->notEnoughCoinsMessage = &message;
}

// The manager sits on the owner and the widgets on a panel beneath it, because Wire later moves
// the panel alone under the level-won panel.
void EconomyBuilder::BuildLevelReward(SceneObject& canvas, EconomyRefs& r) {
    SceneObject& owner = ui::Cover(_scene, canvas, "LevelReward");
    r.levelCoinManager = &owner.AddComponent<LevelCoinManager>();
    SceneObject& panel = ui::Cover(_scene, owner, "LevelRewardPanel");
    r.levelRewardPanel = &panel;

    // The selector: sections in an arc above the reward, a needle turning about its foot.
    SceneObject& selectorObject =
        ui::Element(_scene, panel, "CoefficientSelector", Vec2(0.5f), Vec2(0.0f, 250.0f), Vec2(800.0f, 400.0f));
    // A dark backing under the arc: the sections and the current factor read over any floor.
    ui::Image(selectorObject, Color(0.0f, 0.0f, 0.0f, 0.5f)).raycastTarget = false;
    CoefficientSelector& selector = selectorObject.AddComponent<CoefficientSelector>();
    selector.coefficients = _config.coefficients;
    selector.isWheelOfFortune = _config.isWheelOfFortune;
    // A wheel of fortune takes a full turn and ignores the configured angles. Positive angles go
    // left, so -360 lays the sections out clockwise from the top.
    selector.startAngle = _config.isWheelOfFortune ? 0.0f : _config.startAngle;
    selector.endAngle = _config.isWheelOfFortune ? -360.0f : _config.endAngle;
    // With no coefficients n is 0: the loop does not run, nothing is divided by n, and the arc has
    // no sections.
    const int n = static_cast<int>(_config.coefficients.size());
    const float sweep = selector.endAngle - selector.startAngle;
    for (int i = 0; i < n; ++i) {
        // Takes the angle at the middle of section i. With angles 90 to -90 and three sections the
        // sweep is -180, so the middles are 60, 0 and -60 degrees, placed at about (-260, 0), (0,
        // 150) and (260, 0). The -150 in the height is where the needle's foot stands, so every
        // section is 300 away from the foot.
        const float mid =
            glm::radians(selector.startAngle + sweep * (static_cast<float>(i) + 0.5f) / static_cast<float>(n));
        // Angle 0 points straight up, positive angles to the left, as the needle turns.
        const Vec2 at(-std::sin(mid) * 300.0f, std::cos(mid) * 300.0f - 150.0f);
        const std::string name = "Section" + std::to_string(i);
        SceneObject& section = ui::Element(_scene, selectorObject, name.c_str(), Vec2(0.5f), at, Vec2(140.0f, 100.0f));
        ui::Image(section, i % 2 ? Color(0.9f, 0.45f, 0.2f, 1.0f) : Color(0.95f, 0.7f, 0.2f, 1.0f));
        // The section under the needle turns a deep red: its white factor stays readable.
        SceneObject& highlight = ui::Cover(_scene, section, "Selected");
        ui::Image(highlight, Color(0.75f, 0.1f, 0.15f, 1.0f)).raycastTarget = false;
        highlight.SetActive(false);
        // Texts and highlights are added in the order of the coefficients, so index i means the
        // same section in all three lists; a section that skipped one of them would shift the
        // rest.
        selector.coefficientTexts.push_back(&ui::Label(_scene, section, "Text", ""));
        selector.SelectedCoefficientObjects.push_back(&highlight);
    }
    SceneObject& needle =
        ui::Element(_scene, selectorObject, "Needle", Vec2(0.5f), Vec2(0.0f, -150.0f), Vec2(20.0f, 280.0f));
    // With the pivot at the bottom middle the needle swings about its foot, the centre of the arc.
    // At 280 long it ends 20 short of the section centres.
    needle.GetComponent<UiRect>()->SetPivot(Vec2(0.5f, 0.0f));
    ui::Image(needle, Color::White(), UiShape::Rectangle).raycastTarget = false;
    selector.currentAngleTransform = &needle;
    selector.currentCoefficientText = &ui::Label(_scene, selectorObject, "CurrentCoefficient", "", 64.0f);
    selector.currentCoefficientText->bold = true;
    r.coefficientSelector = &selector;

    SceneObject& reward = ui::Element(_scene, panel, "LevelCoin", Vec2(0.5f), Vec2(0.0f, -50.0f), Vec2(400.0f, 120.0f));
    ui::Image(reward, Color(0.0f, 0.0f, 0.0f, 0.35f)).raycastTarget = false;
    r.levelCoinText = &ui::Label(_scene, reward, "Text", "", 72.0f);
    r.multiplyCoinButton = &ui::Button(_scene, panel, "MultiplyCoinButton", "Multiply", Vec2(0.0f, -250.0f),
                                       Vec2(520.0f, 150.0f), ui::kAdBlue);
    ui::AdBadge(_scene, *r.multiplyCoinButton);
    r.coinButton =
        &ui::Button(_scene, panel, "CoinButton", "No, thanks", Vec2(0.0f, -430.0f), Vec2(480.0f, 110.0f), ui::kGrey);

    r.levelCoinManager->levelCoinText = r.levelCoinText;
    r.levelCoinManager->levelCoinTransform = &reward;
    r.levelCoinManager->multiplyCoinButton = r.multiplyCoinButton;
    r.levelCoinManager->coinButton = r.coinButton;
    // This depends on ui::Button naming its caption child "Label"; a change of that name must be
    // made here too.
    r.levelCoinManager->coinButtonText = r.coinButton->Object().Find("Label")->GetComponent<UiText>();
    // Without a level-won panel Wire leaves it like this, and the reward stays hidden.
    panel.SetActive(false);
}

// Builds the panel with a grid of chests, each with its picture, animator, button and coin text,
// and hands everything to the manager on the active owner.
void EconomyBuilder::BuildChanceChests(SceneObject& canvas, EconomyRefs& r) {
    SceneObject& owner = ui::Cover(_scene, canvas, "ChanceChests");
    ChanceChestManager& manager = owner.AddComponent<ChanceChestManager>();
    SceneObject& panel = ui::Panel(_scene, owner, "ChanceChestPanel");
    ui::SetLayer(panel, ui::kLayerOverlay);
    ui::Label(_scene, ui::Element(_scene, panel, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -250.0f), Vec2(900.0f, 120.0f)),
              "Text", "Open the chests!", 72.0f);
    SceneObject& keyPosition =
        ui::Element(_scene, panel, "KeyPosition", Vec2(0.5f, 1.0f), Vec2(0.0f, -380.0f), Vec2(80.0f));

    const auto controller = ChestController();
    const int columns = 3;
    for (int i = 0; i < _config.chestCount; ++i) {
        // Chests fill rows of three from the top left: chest 0 is at (-300, 350), chest 4 in row
        // 1, column 1 at (0, 50), and chest 8 at (300, -250). The column - 1 centres exactly three
        // columns, so it must change along with columns.
        const int row = i / columns;
        const int column = i % columns;
        const Vec2 at(static_cast<float>(column - 1) * 300.0f, 350.0f - static_cast<float>(row) * 300.0f);
        const std::string name = "Chest" + std::to_string(i);
        SceneObject& chestObject = ui::Element(_scene, panel, name.c_str(), Vec2(0.5f), at, Vec2(240.0f));
        UiImage& picture = ui::Image(chestObject, Color(0.6f, 0.35f, 0.15f, 1.0f), UiShape::RoundedRectangle, "chest");
        picture.raycastTarget = false;
        Animator& animator = chestObject.AddComponent<Animator>();
        animator.SetController(controller);
        ChanceChest& chest = chestObject.AddComponent<ChanceChest>();
        chest.image = &picture;
        SceneObject& buttonObject = ui::Cover(_scene, chestObject, "Button");
        // The image is fully transparent but stays a raycast target, so it takes the touches for
        // the whole chest. As a child of its own the button can be switched off while the chest
        // picture stays visible.
        ui::Image(buttonObject, Color(1.0f, 1.0f, 1.0f, 0.0f), UiShape::Rectangle);
        UiButton& button = buttonObject.AddComponent<UiButton>();
        buttonObject.AddComponent<ButtonSound>();
        // chest is a reference to this round's component, so each button opens its own chest even
        // after the loop has moved on.
        button.AddClickListener([&chest] { chest.OpenChest(); });
        chest.animator = &animator;
        chest.ButtonObject = &buttonObject;
        chest.coinText = &ui::Label(_scene, chestObject, "CoinText", "", 56.0f);
        chest.coinTransform = &chestObject;
        // All three lists grow together, so chestButtons[i] in the refs belongs to
        // chanceChests[i].
        manager.chanceChests.push_back(&chest);
        r.chanceChests.push_back(&chest);
        r.chestButtons.push_back(&button);
    }
    // Under the chests and clear of the banner along the bottom.
    r.fullKeyButton = &ui::Button(_scene, panel, "FullKeyButton", "3 more keys", Vec2(0.0f, -480.0f),
                                  Vec2(520.0f, 150.0f), ui::kAdBlue);
    ui::AdBadge(_scene, *r.fullKeyButton);
    r.chestLoseItButton =
        &ui::Button(_scene, panel, "LoseItButton", "No, thanks", Vec2(0.0f, -650.0f), Vec2(400.0f, 110.0f), ui::kGrey);
    // Both buttons are switched off by themselves, not just through the panel, so showing the
    // panel does not bring them up; the manager gets their objects to switch them on.
    r.fullKeyButton->Object().SetActive(false);
    r.chestLoseItButton->Object().SetActive(false);

    manager.chanceChestPanel = &panel;
    manager.fullKeyButtonObject = &r.fullKeyButton->Object();
    manager.loseItButtonObject = &r.chestLoseItButton->Object();
    manager.fullKeyButton = r.fullKeyButton;
    manager.loseItButton = r.chestLoseItButton;
    manager.keyPosition = &keyPosition;
    panel.SetActive(false);
    r.chanceChestManager = &manager;
    r.chanceChestPanel = &panel;
}

// Builds the roulette's panel without any booster pictures: the manager gets a template for them
// and the strip as their parent. At 1080 wide the strip has room for three 340 wide pictures side
// by side.
void EconomyBuilder::BuildRoulette(SceneObject& canvas, EconomyRefs& r) {
    SceneObject& owner = ui::Cover(_scene, canvas, "RandomBooster");
    RandomBoosterManager& manager = owner.AddComponent<RandomBoosterManager>();
    SceneObject& panel = ui::Panel(_scene, owner, "RandomBoosterPanel");
    ui::SetLayer(panel, ui::kLayerOverlay);
    // Below the race's leaderboard and level label, which stay at the top of the screen.
    ui::Label(_scene, ui::Element(_scene, panel, "Title", Vec2(0.5f), Vec2(0.0f, 300.0f), Vec2(900.0f, 110.0f)), "Text",
              "Lucky booster!", 72.0f);
    SceneObject& strip = ui::Element(_scene, panel, "Strip", Vec2(0.5f), Vec2(0.0f, 100.0f), Vec2(1080.0f, 360.0f));

    UiButton& take = ui::Button(_scene, panel, "RewardButton", "Take it", Vec2(0.0f, -250.0f), Vec2(520.0f, 150.0f));
    // The ad and free badges sit on the same spot of the button, so only one of them should be on
    // at a time; the manager is given both to choose between.
    SceneObject& adBadge = ui::Element(_scene, take.Object(), "Ad", Vec2(1.0f), Vec2(-10.0f), Vec2(90.0f));
    ui::Image(adBadge, Color(0.9f, 0.2f, 0.2f, 1.0f), UiShape::Circle, "ad").raycastTarget = false;
    SceneObject& freeBadge = ui::Element(_scene, take.Object(), "Free", Vec2(1.0f), Vec2(-10.0f), Vec2(90.0f));
    ui::Image(freeBadge, ui::kGold, UiShape::Circle, "free").raycastTarget = false;
    UiButton& refuse =
        ui::Button(_scene, panel, "LoseItButton", "No, thanks", Vec2(0.0f, -430.0f), Vec2(400.0f, 110.0f), ui::kGrey);
    refuse.Object().SetActive(false);

    manager.boosterTypes = _config.boosterTypes;
    manager.randomBoosterPanel = &panel;
    manager.boosterImagePrefab = BoosterImageTemplate();
    manager.boosterImageParent = &strip;
    manager.rewardButtonObject = &take.Object();   // shown: an idle roulette with it hidden would show it
    manager.loseItButtonObject = &refuse.Object();
    manager.rewardButton = &take;
    manager.loseItButton = &refuse;
    manager.adObject = &adBadge;
    manager.freeObject = &freeBadge;
    manager.selectSound = ConfigSound(_sounds, "economy.json", _config.rouletteSelectSound);
    panel.SetActive(false);
    r.randomBoosterManager = &manager;
    r.randomBoosterPanel = &panel;
    r.rouletteRewardButton = &take;
    r.rouletteLoseItButton = &refuse;
}

// The sounds are looked up here and not in the recipe, so an unknown name is logged when the
// template is made and not again for each flying picture.
Template EconomyBuilder::FlyingCurrencyTemplate() const {
    const AudioClip* coinSound = ConfigSound(_sounds, "economy.json", _config.coinSound);
    const AudioClip* keySound = ConfigSound(_sounds, "economy.json", _config.keySound);
    const float coinVolume = _config.coinSoundVolume;
    const float keyVolume = _config.keySoundVolume;
    // The recipe captures only the four locals. Using _config or _sounds inside would capture
    // this, and the builder is a temporary in BuildGameEconomy that is gone before copies are
    // made. The clips still point into the sound library, which must outlive the template.
    return Template("CurrencyObject", [=](SceneObject& root) {
        Scene& scene = root.GetScene();
        // Sized only: the copy is already where it starts.
        root.AddComponent<UiRect>().SetSizeDelta(Vec2(80.0f));
        CurrencyObject& currency = root.AddComponent<CurrencyObject>();
        SceneObject& coin = ui::Cover(scene, root, "Coin");
        ui::Image(coin, ui::kGold, UiShape::Circle, "coin").raycastTarget = false;
        coin.SetActive(false);
        SceneObject& key = ui::Cover(scene, root, "Key");
        ui::Image(key, ui::kGold, UiShape::Rectangle, "key").raycastTarget = false;
        key.SetActive(false);
        // Each copy carries both pictures, switched off. These entries tie a currency type to its
        // picture, clip and volume, so one copy can serve as either a coin or a key.
        currency.currencyData = {{CurrencyType::Coin, &coin, coinSound, coinVolume},
                                 {CurrencyType::Key, &key, keySound, keyVolume}};
    });
}

// One copy can show any of the five boosters: it holds a hidden object for each type, plus a
// normal and a selected background.
Template EconomyBuilder::BoosterImageTemplate() const {
    const AudioClip* tick = ConfigSound(_sounds, "economy.json", _config.rouletteTickSound);
    return Template("BoosterImage", [tick](SceneObject& root) {
        Scene& scene = root.GetScene();
        root.AddComponent<UiRect>().Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(340.0f));
        BoosterImage& picture = root.AddComponent<BoosterImage>();
        SceneObject& background = ui::Cover(scene, root, "Background");
        picture.backgroundImage = &ui::Image(background, Color::White());
        SceneObject& selected = ui::Cover(scene, root, "SelectedBackground");
        picture.selectedBackgroundImage = &ui::Image(selected, Color::White());
        picture.selectedBackgroundImage->icon = "selected";
        selected.SetActive(false);
        SceneObject& look = ui::Cover(scene, root, "Booster");
        picture.boosterImage = &ui::Image(look, Color::White(), UiShape::Rectangle);
        // boosterObjects gets the order of this list, and each object is named after its type. A
        // new booster type needs an entry here as well as an icon in BoosterIcon, or its picture
        // will be missing.
        for (BoosterType type :
             {BoosterType::Magnet, BoosterType::Shield, BoosterType::Fist, BoosterType::Brick, BoosterType::Coin}) {
            SceneObject& o = ui::Cover(scene, look, BoosterTypeName(type));
            if (type == BoosterType::Coin) {
                // A small coin over its amount: a lone coin picture reads as a power button.
                SceneObject& coin = ui::Element(scene, o, "Coin", Vec2(0.5f, 1.0f), Vec2(0.0f, -110.0f), Vec2(150.0f));
                ui::Image(coin, ui::kGold, UiShape::Circle, "coin").raycastTarget = false;
                // The amount is fixed text, so it must be kept in step with what the coin booster
                // pays.
                UiText& amount = ui::Label(
                    scene, ui::Element(scene, o, "Amount", Vec2(0.5f, 0.0f), Vec2(0.0f, 75.0f), Vec2(300.0f, 110.0f)),
                    "Text", "+200", 84.0f);
                amount.bold = true;
                amount.color = Color(0.55f, 0.35f, 0.0f, 1.0f);
            } else {
                ui::Image(o, Color::White(), UiShape::Rectangle, BoosterIcon(type)).raycastTarget = false;
            }
            // Every look starts hidden, so a fresh copy shows just its background until one is
            // switched on.
            o.SetActive(false);
            picture.boosterObjects.push_back(&o);
        }
        picture.collisionSound = tick;
    });
}

Template EconomyBuilder::ChestKeyTemplate() const {
    // The levels keep this template beyond the scene that lent it: it carries its own copy
    // of the clip rather than a pointer into the scene's sound library.
    const AudioClip* found = ConfigSound(_sounds, "economy.json", _config.keyPickupSound);
    // The clip is copied once, when the template is made, and the recipe's captured pointer shares
    // that copy among all keys. With no sound found it stays null and the keys are built without
    // one.
    std::shared_ptr<const AudioClip> pickup = found ? std::make_shared<const AudioClip>(*found) : nullptr;
    return Template("ChestKey", [pickup](SceneObject& root) {
        root.SetTag("ChestKey");
        Collider& collider = root.AddComponent<Collider>();
        // The trigger ball reaches from 0.1 to 1.1 above the root. The model below stands at the
        // same height of 0.6, so the two must be moved together.
        collider.SetSphere(0.5f, Vec3(0.0f, 0.6f, 0.0f));
        collider.SetTrigger(true);
        ChestKey& key = root.AddComponent<ChestKey>();
        key.keySound = pickup.get();
        // keySound is a bare pointer; this shared owner keeps the clip alive for as long as the
        // key exists, even if the template has gone.
        key.keySoundOwner = pickup;
        // A new material is made for each key and shared by its ring and blade, so a change to it
        // affects both parts of that key and no other key.
        auto gold = std::make_shared<Material>("Economy/Key", ui::kGold);
        SceneObject& model = root.GetScene().CreateObject("Model", &root);
        model.SetLocalPosition(Vec3(0.0f, 0.6f, 0.0f));
        MeshRenderer& ring = model.AddComponent<MeshRenderer>();
        ring.mesh = MeshDesc::Primitive(PrimitiveMesh::Cylinder, Vec3(0.4f, 0.08f, 0.4f));
        ring.SetSharedMaterial(gold);
        // The blade is a child of the ring's object, so it moves and turns with it, and its -0.4
        // is measured from the ring's centre.
        SceneObject& blade = root.GetScene().CreateObject("Blade", &model);
        blade.SetLocalPosition(Vec3(0.0f, 0.0f, -0.4f));
        MeshRenderer& bladeRenderer = blade.AddComponent<MeshRenderer>();
        bladeRenderer.mesh = MeshDesc::Primitive(PrimitiveMesh::Box, Vec3(0.1f, 0.08f, 0.5f));
        bladeRenderer.SetSharedMaterial(gold);
    });
}

}   // namespace br
