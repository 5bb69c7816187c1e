#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/appearance/SkinManager.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/RandomBoosterManager.h"
#include "game/bot/AutoplayBot.h"
#include "game/bricks/BrickHolder.h"
#include "game/bricks/BrickTemplates.h"
#include "game/bricks/NewBrick.h"
#include "game/bricks/NewBrickManager.h"
#include "game/characters/CharacterController.h"
#include "game/characters/NonPlayerCharacter.h"
#include "game/characters/Player.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/LevelCoinManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/LeaderboardItem.h"
#include "game/flow/LeaderboardManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/level/CoinGroundManager.h"
#include "game/level/LastStage.h"
#include "game/level/Level.h"
#include "game/level/LevelLayout.h"
#include "game/level/Stage.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "game/race/Race.h"
#include "game/scene/FlowBuilder.h"
#include "game/scene/RacerFactory.h"
#include "game/services/AdManager.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Joystick.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdService.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "tests/support/TempDir.h"
#include "tests/support/services/RecordingAds.h"
#include "tests/support/services/RecordingVibration.h"

namespace br {

// Reaches LevelManager's private handlers, as the racers would through their callbacks.
class LevelManagerTestAccess {
public:
    static void EndLevel(LevelManager& lm, CharacterController& racer) { lm.EndLevel(racer); }
    static void DeathCharacter(LevelManager& lm, CharacterController& racer) { lm.DeathCharacter(racer); }
    static void SetActiveBricks(LevelManager& lm, CharacterController& racer) { lm.SetActiveBricks(racer); }
    static void SetPlaying(LevelManager& lm, bool value) { lm._raceRules->SetPlaying(value); }
    static void SetTopCharacters(LevelManager& lm) { lm.SetTopCharacters(); }
};

namespace test {

// The race's part of the game scene, assembled as the game does it (managers first, then the
// racers, the flow's panels and leaderboard, LevelManager), around the real level layouts,
// with a save in its own directory, recording ads the test answers, recording vibration and
// silent sound. The test presses buttons and steps frames.
class RaceWorld {
public:
    struct Options {
        GameData save;
        int testLevel = 0;
        std::uint64_t seed = 11;
        bool autoplay = false;   // the bot drives the player
    };

    explicit RaceWorld(Options options) : _options(std::move(options)) {
        FileDataHandler<GameData>(dir.Path(), "data.json").Save(_options.save);
        Paths::SetDataDirectory(dir.Path());
        Random::Seed(_options.seed);
        library.Load(Paths::AssetDirectory() / "sounds.json");
        Services::SetVibration(&vibration);
        Services::SetAds(&ads);
        AudioBackend::Set(&audio);

        dpm = &scene.CreateObject("DataPersistenceManager").AddComponent<DataPersistenceManager>();
        game = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        delay = &scene.CreateObject("DelayAction").AddComponent<DelayAction>();
        skins = &scene.CreateObject("SkinManager").AddComponent<SkinManager>();
        SceneObject& soundObject = scene.CreateObject("Sounds");
        sounds = &soundObject.AddComponent<SoundsManager>();
        sounds->soundPlayer = &soundObject.AddComponent<AudioPlayer>();
        vibrations = &scene.CreateObject("Vibration").AddComponent<VibrationManager>();
        SceneObject& brickObject = scene.CreateObject("NewBrickManager");
        brickObject.SetPosition({0.0f, -50.0f, 0.0f});
        bricks = &brickObject.AddComponent<NewBrickManager>();
        bricks->newBrickPrefab = BrickTemplates::LooseBrick();
        upgrades = &scene.CreateObject("UpgradeManager").AddComponent<UpgradeManager>();
        coins = &scene.CreateObject("CoinManager").AddComponent<CoinManager>();
        keys = &scene.CreateObject("ChestKeyManager").AddComponent<ChestKeyManager>();
        adManager = &scene.CreateObject("AdManager").AddComponent<AdManager>();
        settings = &scene.CreateObject("Settings").AddComponent<Settings>();

        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        joystick = &scene.CreateObject("Joystick", &canvasObject).AddComponent<Joystick>();

        RacerFactory factory(scene, RacerConfig{});
        for (int slot = 0; slot < 4; ++slot) {
            SceneObject& start = scene.CreateObject("Start" + std::to_string(slot));
            start.SetPosition(kRacerStartPoints[static_cast<std::size_t>(slot)]);
            racers[static_cast<std::size_t>(slot)] =
                slot == 0 ? factory.BuildPlayer(start, joystick, nullptr) : factory.BuildOpponent(start, slot);
        }

        levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
        levelManager->testLevelNumber = _options.testLevel;
        game->levelManager = levelManager;
        flow = FlowBuilder(scene, flowConfig, library).Build(canvasObject);
        FlowBuilder::Wire(*levelManager, flow);

        SceneObject& reward = scene.CreateObject("LevelReward", flow.levelWonPanel);
        levelCoins = &reward.AddComponent<LevelCoinManager>();
        levelCoins->coinButton = &scene.CreateObject("CoinButton", &reward).AddComponent<UiButton>();
        levelCoins->multiplyCoinButton = &scene.CreateObject("MultiplyButton", &reward).AddComponent<UiButton>();

        SceneObject& roulette = scene.CreateObject("Roulette", &canvasObject);
        booster = &roulette.AddComponent<RandomBoosterManager>();
        booster->boosterTypes = {BoosterType::Magnet, BoosterType::Shield, BoosterType::Fist, BoosterType::Brick,
                                 BoosterType::Coin};
        booster->randomBoosterPanel = &scene.CreateObject("Panel", &roulette);
        booster->randomBoosterPanel->SetActive(false);
        booster->rewardButtonObject = &scene.CreateObject("Take", booster->randomBoosterPanel);
        booster->rewardButton = &booster->rewardButtonObject->AddComponent<UiButton>();
        booster->loseItButtonObject = &scene.CreateObject("Refuse", booster->randomBoosterPanel);
        booster->loseItButton = &booster->loseItButtonObject->AddComponent<UiButton>();
        booster->joystick = joystick;

        levelManager->player = racers[0].character;
        levelManager->nonPlayer1 = racers[1].nonPlayer;
        levelManager->nonPlayer2 = racers[2].nonPlayer;
        levelManager->nonPlayer3 = racers[3].nonPlayer;
        levelManager->levelCoinManager = levelCoins;
        levelManager->randomBoosterManager = booster;

        if (_options.autoplay) {
            bot = &scene.CreateObject("AutoplayBot").AddComponent<AutoplayBot>();
            bot->joystick = joystick;
            bot->character = racers[0].character;
            bot->levelManager = levelManager;
            bot->panelManager = flow.panelManager;
            bot->playButton = flow.playButton;
            bot->loadLevelButton = flow.loadLevelButton;
            bot->roulettePanel = booster->randomBoosterPanel;
            bot->rouletteRewardButton = booster->rewardButton;
            bot->rouletteLoseItButton = booster->loseItButton;
            bot->coinButton = levelCoins->coinButton;
            bot->continueAfterRace = false;
        }
    }

    ~RaceWorld() {
        // The scene first: its components reach the services while they go.
        _ownedScene.reset();
        Services::SetVibration(nullptr);
        Services::SetAds(nullptr);
        AudioBackend::Set(nullptr);
        Paths::ResetDataDirectory();
    }

    RaceWorld(const RaceWorld&) = delete;
    RaceWorld& operator=(const RaceWorld&) = delete;

    // Creation handlers, the first frame (Reset and LoadLevel) and the next (racers set up);
    // a large layout's navigation mesh takes a few frames more.
    void Start() {
        scene.FinishAssembly();
        Frames(2);
        for (int i = 0; i < kLoadFrames && !levelManager->charactersReady(); ++i) Frames(1);
        ASSERT_TRUE(levelManager->charactersReady());
    }
    static constexpr int kLoadFrames = 30;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(Time::kHeadlessFrame);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    CharacterController& Racer(int slot) { return *racers[static_cast<std::size_t>(slot)].character; }
    Level& CurrentLevel() { return *levelManager->currentLevel(); }
    GameData Saved() const { return FileDataHandler<GameData>(dir.Path(), "data.json").Load().value_or(GameData{}); }

    // Puts a racer somewhere at once (object, body and agent).
    void Place(int slot, Vec3 position) {
        RacerParts& r = racers[static_cast<std::size_t>(slot)];
        r.root->SetPosition(position);
        r.body->SetPosition(position);
        r.body->SetVelocity(Vec3(0.0f));
        if (r.agent && r.agent->Enabled()) r.agent->Warp(position);
    }

    // Active loose bricks of a colour under the level in play, per stage (-1: elsewhere).
    int LooseBricks(int colour, int stage) const {
        int n = 0;
        Level* level = levelManager->currentLevel();
        if (!level) return 0;
        SceneObject* stageObject = level->stages()[static_cast<std::size_t>(stage)]
            ? &level->stages()[static_cast<std::size_t>(stage)]->Object()
            : nullptr;
        for (NewBrick* b : scene.FindComponents<NewBrick>(true))
            if (b->Object().ActiveInHierarchy() && b->brickNumber() == colour && stageObject &&
                b->Object().IsChildOf(*stageObject))
                ++n;
        return n;
    }

    TempDir dir;
    RecordingVibration vibration;
    RecordingAds ads;
    SilentAudioBackend audio;
    AudioLibrary library;
    FlowConfig flowConfig;

private:
    std::unique_ptr<Scene> _ownedScene = std::make_unique<Scene>();

public:
    Scene& scene = *_ownedScene;
    DataPersistenceManager* dpm = nullptr;
    GameManager* game = nullptr;
    DelayAction* delay = nullptr;
    SkinManager* skins = nullptr;
    SoundsManager* sounds = nullptr;
    VibrationManager* vibrations = nullptr;
    NewBrickManager* bricks = nullptr;
    UpgradeManager* upgrades = nullptr;
    CoinManager* coins = nullptr;
    ChestKeyManager* keys = nullptr;
    AdManager* adManager = nullptr;
    Settings* settings = nullptr;
    Joystick* joystick = nullptr;
    std::array<RacerParts, 4> racers{};
    LevelManager* levelManager = nullptr;
    FlowRefs flow;
    LevelCoinManager* levelCoins = nullptr;
    RandomBoosterManager* booster = nullptr;
    AutoplayBot* bot = nullptr;

private:
    Options _options;
};

// A save at a given level and layout number.
inline GameData SaveAt(int level, int layout) {
    GameData d;
    d.levelNumber = std::to_string(level);
    d.currentLevelNumber = std::to_string(layout);
    return d;
}

}   // namespace test
}   // namespace br
