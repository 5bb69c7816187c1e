#include "game/scene/GameSceneBuilder.h"

#include <algorithm>
#include <string>

#include "game/appearance/EnvironmentManager.h"
#include "game/bot/AutoplayBot.h"
#include "game/bot/AutoplayShopper.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/persistence/ButtonSound.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/LoopSoundPlayer.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "game/scene/ConfigSound.h"
#include "game/scene/RacerFactory.h"
#include "game/scene/ServicesBuilder.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br {

GameSceneBuilder::GameSceneBuilder(Scene& scene, const GameConfig& config, const AudioLibrary& sounds,
                                   const GameSceneOptions& options)
    : _scene(scene), _config(config), _sounds(sounds), _options(options) {}

GameSceneRefs GameSceneBuilder::Build() {
    BuildPersistence();
    BuildSettings();
    BuildUpgrades();
    BuildManagers();
    BuildAppearance();
    BuildInterface();
    BuildMusic();
    BuildLevel();
    BuildProgressInterface();
    BuildAutoplay();
    BuildAutoplayShopper();
    _refs.racers = RacerFactory::BuildGameRacers(_scene, _sounds, _options, _refs);
    Wire();
    return _refs;
}

void GameSceneBuilder::BuildPersistence() {
    auto& dpm = _scene.CreateObject("DataPersistenceManager").AddComponent<DataPersistenceManager>();
    dpm.saveCodeWord = _config.saveCodeWord;
    _refs.dataPersistenceManager = &dpm;
}

// Before the upgrades and the game manager, whose starts follow its own: the sound and
// vibration switches are announced before the first level load. It lives on an object that
// is always active (the sound and vibration managers look for it when they are created);
// its buttons sit on the home panel.
void GameSceneBuilder::BuildSettings() { _refs.settings = &_scene.CreateObject("Settings").AddComponent<Settings>(); }

// Before the game manager: the upgrades are announced to the racers before the first level
// load sets them up.
void GameSceneBuilder::BuildUpgrades() {
    _refs.upgrades.upgradeManager = &UpgradeBuilder::BuildGameUpgradeManager(_scene, _sounds, _options);
}

void GameSceneBuilder::BuildManagers() {
    _refs.gameManager = &_scene.CreateObject("GameManager").AddComponent<GameManager>();
    _refs.delayAction = &_scene.CreateObject("DelayAction").AddComponent<DelayAction>();

    SceneObject& sounds = _scene.CreateObject("SoundsManager");
    _refs.soundsManager = &sounds.AddComponent<SoundsManager>();
    _refs.soundPlayer = &sounds.AddComponent<AudioPlayer>();
    _refs.soundsManager->soundPlayer = _refs.soundPlayer;
    _refs.soundsManager->buttonSound = ConfigSound(_sounds, "game.json", _config.buttonSound);

    _refs.vibrationManager = &_scene.CreateObject("VibrationManager").AddComponent<VibrationManager>();
}

// After the game manager, whose events both follow from their creation.
void GameSceneBuilder::BuildAppearance() {
    _refs.shop.skinManager = &SkinShopBuilder::BuildGameSkinManager(_scene);
    _refs.environment.environmentManager = &EnvironmentBuilder::BuildGameEnvironmentManager(_scene, _sounds, _options);
}

void GameSceneBuilder::BuildInterface() {
    SceneObject& canvas = _scene.CreateObject("Canvas");
    _refs.canvas = &canvas.AddComponent<Canvas>();
    if (_options.services) _refs.services = ServicesBuilder::BuildGameServices(_scene, canvas, _options);
    _refs.economy = EconomyBuilder::BuildGameEconomy(_scene, canvas, _sounds, _options);
}

UiButton& GameSceneBuilder::MakeSwitchButton(SceneObject& parent, const char* name, float x, SceneObject*& onMark) {
    // The picture of what it switches: "sound" or "vibration", from the button's name.
    const std::string icon = std::string(name).rfind("Sound", 0) == 0 ? "sound" : "vibration";
    SceneObject& object = _scene.CreateObject(name, &parent);
    object.AddComponent<UiRect>().Set(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(0.5f), Vec2(x, 0.0f), Vec2(140.0f));
    UiImage& back = object.AddComponent<UiImage>();
    back.shape = UiShape::RoundedRectangle;
    back.color = Color(0.0f, 0.0f, 0.0f, 0.35f);
    UiButton& button = object.AddComponent<UiButton>();
    object.AddComponent<ButtonSound>();
    SceneObject& off = _scene.CreateObject("Off", &object);
    off.AddComponent<UiRect>().Set(Vec2(0.15f), Vec2(0.85f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    UiImage& offIcon = off.AddComponent<UiImage>();
    offIcon.icon = icon + "Off";
    offIcon.color = Color(0.75f, 0.75f, 0.8f, 1.0f);
    offIcon.raycastTarget = false;
    // Shown while the switch is on, over the button's "off" picture.
    SceneObject& on = _scene.CreateObject("On", &object);
    on.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    UiImage& onBack = on.AddComponent<UiImage>();
    onBack.shape = UiShape::RoundedRectangle;
    onBack.color = Color(0.2f, 0.65f, 0.3f, 1.0f);
    SceneObject& onIcon = _scene.CreateObject("Icon", &on);
    onIcon.AddComponent<UiRect>().Set(Vec2(0.15f), Vec2(0.85f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    UiImage& onPicture = onIcon.AddComponent<UiImage>();
    onPicture.icon = icon;
    onPicture.raycastTarget = false;
    onMark = &on;
    return button;
}

// Top right of the home panel, level with the shop button, below the level indicators.
void GameSceneBuilder::BuildSettingsButtons(SceneObject& home) {
    SceneObject& panel = _scene.CreateObject("SettingsButtons", &home);
    panel.AddComponent<UiRect>().Set(Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-40.0f, -400.0f), Vec2(340.0f, 160.0f));
    _refs.soundButton = &MakeSwitchButton(panel, "SoundButton", 90.0f, _refs.soundOn);
    _refs.vibrationButton = &MakeSwitchButton(panel, "VibrationButton", 250.0f, _refs.vibrationOn);
}

void GameSceneBuilder::BuildMusic() {
    SceneObject& music = _scene.CreateObject("Music");
    AudioPlayer& player = music.AddComponent<AudioPlayer>();
    player.clip = _sounds.Get(_config.music);
    player.loop = true;
    player.playOnEnable = player.clip != nullptr;
    player.SetVolume(_config.musicVolume);
    if (!player.clip) Log::Info("game.json: no music clip \"" + _config.music + "\"; the music player stays silent");
    LoopSoundPlayer& loop = music.AddComponent<LoopSoundPlayer>();
    loop.soundPlayer = &player;
    loop.volume = _config.musicVolume;
    _refs.musicPlayer = &player;
    _refs.music = &loop;
}

void GameSceneBuilder::BuildLevel() {
    if (_options.levelManager) {
        LevelManager& level = _scene.CreateObject("LevelManager").AddComponent<LevelManager>();
        level.testLevelNumber = _options.testLevel;
        _refs.levelManager = &level;
    }

    const std::filesystem::path assets = _options.assetDir.empty() ? Paths::AssetDirectory() : _options.assetDir;
    const FlowConfig flow = FlowConfig::Load((assets / "config").string());
    _refs.flow = FlowBuilder(_scene, flow, _sounds).Build(_refs.canvas->Object());
}

// The upgrade buttons, the shop button, the level indicators, the sound and vibration
// switches and the social button sit on the home panel; the shop and the new-environment
// message stand over the panels by their layers (ui::Layer), as do the messages a purchase
// may raise (not enough coins, the ad's) over the shop.
void GameSceneBuilder::BuildProgressInterface() {
    SceneObject& canvas = _refs.canvas->Object();
    SceneObject& home = _refs.flow.homePanel ? *_refs.flow.homePanel : canvas;
    _refs.upgrades = UpgradeBuilder::BuildGameUpgradeButtons(_scene, *_refs.upgrades.upgradeManager, home);
    _refs.shop = SkinShopBuilder::BuildGameShop(_scene, *_refs.shop.skinManager, canvas, home, _sounds, _options);
    _refs.environment = EnvironmentBuilder::BuildGameEnvironmentInterface(_scene, *_refs.environment.environmentManager,
                                                                          home, canvas, _sounds, _options);
    BuildSettingsButtons(home);
    // Social links are for the time between races: the home panel only.
    ServicesBuilder::PlaceSocialButton(_refs.services, home);
}

void GameSceneBuilder::BuildAutoplay() {
    if (!_options.autoplay) return;
    AutoplayBot& bot = _scene.CreateObject("AutoplayBot").AddComponent<AutoplayBot>();
    bot.levelManager = _refs.levelManager;
    bot.panelManager = _refs.flow.panelManager;
    bot.playButton = _refs.flow.playButton;
    bot.loadLevelButton = _refs.flow.loadLevelButton;
    bot.continueAfterRace = _options.autoplayContinues;
    // What a player sees of the economy: the booster offer and the level reward.
    bot.roulettePanel = _refs.economy.randomBoosterPanel;
    bot.rouletteRewardButton = _refs.economy.rouletteRewardButton;
    bot.rouletteLoseItButton = _refs.economy.rouletteLoseItButton;
    bot.coinButton = _refs.economy.coinButton;
    // The messages a player closes before going on: they take the input of all beneath.
    for (UiButton* b : {_refs.services.adNotReadyOkButton, _refs.services.reviewLaterButton,
                        _refs.environment.newEnvironmentOkButton})
        if (b) bot.dismissButtons.push_back(b);
    _refs.autoplayBot = &bot;
}

// The bot's life between races: chests, upgrades and skins through their buttons.
void GameSceneBuilder::BuildAutoplayShopper() {
    if (!_options.autoplay) return;
    AutoplayShopper& shopper = _scene.CreateObject("AutoplayShopper").AddComponent<AutoplayShopper>();
    shopper.levelManager = _refs.levelManager;
    shopper.panelManager = _refs.flow.panelManager;
    shopper.playButton = _refs.flow.playButton;
    shopper.upgradeManager = _refs.upgrades.upgradeManager;
    shopper.upgradeButtons = _refs.upgrades.uiButtons;
    shopper.shopButton = _refs.shop.shopButton;
    shopper.shopCloseButton = _refs.shop.closeButton;
    shopper.shopPanel = _refs.shop.shopPanel;
    shopper.shopTabButtons = _refs.shop.tabButtons;
    shopper.skinItems = _refs.shop.items;
    shopper.selectButtons = _refs.shop.selectButtons;
    shopper.chanceChestPanel = _refs.economy.chanceChestPanel;
    shopper.chests = _refs.economy.chanceChests;
    shopper.chestButtons = _refs.economy.chestButtons;
    shopper.chestLoseItButton = _refs.economy.chestLoseItButton;
    _refs.autoplayShopper = &shopper;
}

void GameSceneBuilder::Wire() {
    _refs.gameManager->levelManager = _refs.levelManager;
    if (_refs.levelManager) FlowBuilder::Wire(*_refs.levelManager, _refs.flow);
    // The counters the panels show and hide.
    if (PanelManager* panels = _refs.flow.panelManager) {
        panels->coinPanelObject = _refs.economy.coinText ? _refs.economy.coinText->Object().Parent() : nullptr;
        panels->chestKeyPanelObject = _refs.economy.keyText ? _refs.economy.keyText->Object().Parent() : nullptr;
    }
    EconomyBuilder::Wire(_refs.economy, _refs.levelManager, _refs.flow.levelWonPanel);
    // The decorations of each level go with the level copy.
    _refs.environment.environmentManager->decorationsParent = _refs.flow.levelParent;
    _refs.settings->soundButton = _refs.soundButton;
    _refs.settings->vibrationButton = _refs.vibrationButton;
    _refs.settings->soundOn = _refs.soundOn;
    _refs.settings->vibrationOn = _refs.vibrationOn;
}

}   // namespace br
